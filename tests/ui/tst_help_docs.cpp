// The help sites: unpacking each language's compiled-in pages once per help
// version, the help button that opens the page of the tab shown and the boxes
// it shows when it cannot, and the sites' own completeness. Which page each
// place of the program opens: tst_help_context.

#include "support/lumetra_test.h"

#include "storage/help_extractor.h"
#include "ui/main_window.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>

#include <memory>

namespace {

// Has no trailing slash: callers add "/" themselves, and filesBelow() skips exactly one character
// after the root it is given.
const QString kResourceRoot = QStringLiteral(":/resources/docs");
// The exact bytes a freshly written marker must hold. The tests compare the whole file with it, so
// a version written with a line break at its end would fail.
const QByteArray kVersion = QByteArrayLiteral("1.0.0.0");

// The file's mode bits. The "user" flags are left out: they say what the
// current user may do, and root may write everything.
QFile::Permissions modeOf(const QString& path)
{
    // The result is compared for equality with an expected mode, so extra group or other bits fail
    // a test just as missing owner bits do.
    return QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

const QFile::Permissions kOwnerReadWrite = QFile::ReadOwner | QFile::WriteOwner;

QString docsFolder()
{
    // Worked out at each call because this location depends on the application's name, which is
    // not settled while namespace constants are being initialised.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/docs");
}

// Where a language's site lies: on disk, and among the resources.
QString siteFolder(HelpLanguage language)
{
    // The English site is nested inside the Russian one: docs/en lies in docs. Listing the Russian
    // folder therefore also finds English files once they are unpacked.
    return docsFolder() + (language == HelpLanguage::English ? QStringLiteral("/en") : QString());
}

QString resourceFolder(HelpLanguage language)
{
    return kResourceRoot + (language == HelpLanguage::English ? QStringLiteral("/en") : QString());
}

// Each language has a marker of its own: docs/.version for Russian and docs/en/.version for
// English.
QString markerPath(HelpLanguage language = HelpLanguage::Russian)
{
    return siteFolder(language) + QStringLiteral("/.version");
}

// The page the help button opens on the 4X tab, shown first.
const QString kTabPage = QStringLiteral("4x_format_1.htm");

QString fallbackPage(HelpLanguage language = HelpLanguage::Russian)
{
    // A function rather than a constant, because applicationDirPath() needs the application object
    // to exist.
    return QCoreApplication::applicationDirPath()
        + (language == HelpLanguage::English ? QStringLiteral("/docs/en/") : QStringLiteral("/docs/")) + kTabPage;
}

// Paths of every file below root, relative to it, hidden ones included.
QStringList filesBelow(const QString& root)
{
    // The result is relative and sorted, so lists from disk and from the resources can be compared
    // directly. ":/resources/docs" has 16 characters, so mid(17) turns
    // ":/resources/docs/en/index.htm" into "en/index.htm". The Hidden flag is what makes
    // ".version" and ".fingerprint" show up on disk. A root that does not exist gives an empty
    // list.
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(root.size() + 1);
    files.sort();
    return files;
}

// Every file of both sites, relative to the resource root.
QStringList siteFiles()
{
    return filesBelow(kResourceRoot);
}

// The files of one language's site, relative to its folder: the Russian site
// is everything but the English one's folder.
QStringList siteFiles(HelpLanguage language)
{
    // English paths lose the "en/" prefix here, since the listing starts in the English folder.
    // The names of both languages can thus be joined to siteFolder() and resourceFolder() in the
    // same way.
    if (language == HelpLanguage::English)
        return filesBelow(resourceFolder(language));
    QStringList files;
    for (const QString& file : siteFiles())
        if (!file.startsWith(QLatin1String("en/")))
            files << file;
    return files;
}

HelpLanguage otherLanguage(HelpLanguage language)
{
    return language == HelpLanguage::English ? HelpLanguage::Russian : HelpLanguage::English;
}

QDateTime modified(const QString& path)
{
    return QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
}

bool setModified(const QString& path, const QDateTime& time)
{
    // A file's time can only be set while it is open. Opening for reading is enough and leaves the
    // content as it is. The result is false if either step fails, so callers wrap the call in
    // QVERIFY.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.setFileTime(time, QFileDevice::FileModificationTime);
}

// A time no unpacking during the test can produce.
const QDateTime kLongAgo(QDate(2001, 2, 3), QTime(4, 5, 6));

// What a restart finds where the marker belongs: a file with given bytes, nothing at all, or a
// folder that cannot be read as a file.
enum class MarkerState { File, Deleted, Folder };

} // namespace

// Lets these enums serve as QTest::addColumn and QFETCH types. The macro has to stand at global
// scope, hence outside the unnamed namespace.
Q_DECLARE_METATYPE(MarkerState)
Q_DECLARE_METATYPE(HelpLanguage)

class TestHelpDocs : public QObject {
    Q_OBJECT

    QList<QUrl> openedUrls;
    // Owned here and destroyed in cleanup(), so a window never lives on into the next test, even
    // when a check ends the test early.
    std::unique_ptr<MainWindow> window;

    // The returned pointer is borrowed: it is valid until cleanup() or the next call. Tests that
    // need certain files or a certain opener set those up before calling this.
    MainWindow* createWindow()
    {
        window = std::make_unique<MainWindow>();
        window->show();
        return window.get();
    }

    void clickHelp()
    {
        // A failed QVERIFY returns from this helper only. The test that called it runs on, with
        // the failure already recorded.
        QPushButton* help = window->findChild<QPushButton*>(QStringLiteral("btnHelp"));
        QVERIFY(help);
        help->click();
    }

    // Unpacks the site and checks that it is there; the caller goes on only
    // when it is.
    static void unpackSite()
    {
        // QVERIFY leaves only this function, so a caller must ask QTest::currentTestFailed()
        // before it goes on. Only the Russian site is unpacked here; tests that need the English
        // one ask for it themselves.
        QVERIFY2(!siteFiles().isEmpty(), "the help site is not among the compiled-in resources");
        extractDocsIfNeeded();
        QVERIFY(QFileInfo(markerPath()).isFile());
    }

    // Stands in for the desktop's browser and file manager: records every
    // address and answers as `opens` says.
    void recordOpenedUrls(bool opens)
    {
        // Calling this again in the middle of a test replaces the opener but keeps the addresses
        // recorded so far. The lambda holds a pointer to this test object, which is why cleanup()
        // takes it out again.
        MainWindow::setUrlOpener([this, opens](const QUrl& url) {
            openedUrls << url;
            return opens;
        });
    }

private slots:
    void init()
    {
        // Expected boxes and records from an earlier test are dropped first, so the record counts
        // checked below belong to one test alone.
        LumetraTest::ModalAnswerer::instance().reset();
        openedUrls.clear();
        recordOpenedUrls(true);
        // Both removals are needed because tests leave either kind of thing at this path.
        // removeRecursively() deals with a real folder, and QFile::remove() with the plain file
        // that some tests put in its place. Whichever does not apply does nothing.
        QDir(docsFolder()).removeRecursively();
        QFile::remove(docsFolder());
    }

    void cleanup()
    {
        // The window goes before the opener is cleared, so the recorder stays in place for as long
        // as a window exists.
        window.reset();
        MainWindow::setUrlOpener({});
    }

    void firstStartUnpacksEveryFile_data()
    {
        QTest::addColumn<HelpLanguage>("language");
        QTest::newRow("Russian") << HelpLanguage::Russian;
        QTest::newRow("English") << HelpLanguage::English;
    }

    // Each site by itself: the other language's pages stay packed until
    // that language is first asked for.
    void firstStartUnpacksEveryFile()
    {
        QFETCH(HelpLanguage, language);
        const QStringList files = siteFiles(language);
        // Guards the loop below: with an empty list it would check nothing and the test would
        // pass.
        QVERIFY2(files.size() > 100, "the help site is not among the compiled-in resources");
        // init() has removed the folder, so whatever is found after the call was written by that
        // call.
        QVERIFY(!QFileInfo::exists(docsFolder()));

        HelpExtractor::extractSiteIfNeeded(language);

        for (const QString& file : files) {
            const QString target = siteFolder(language) + "/" + file;
            QVERIFY2(QFileInfo(target).isFile(), qPrintable(target));
            QVERIFY2(LumetraTest::readFile(target) == LumetraTest::readFile(resourceFolder(language) + "/" + file),
                     qPrintable(target));
            // Files among Qt's resources are read-only, so a copy that kept their mode could not
            // be written by its owner. The expected mode is exactly read and write for the owner,
            // and nothing for anybody else.
            QCOMPARE(modeOf(target), kOwnerReadWrite);
        }
        QCOMPARE(LumetraTest::readFile(markerPath(language)), kVersion);
        // Beside the version, the site records a fingerprint of its content.
        // sitesKeepTheirOwnMarkers() relies on it to simulate a new build under an unchanged
        // version.
        QCOMPARE(QString::fromUtf8(LumetraTest::readFile(siteFolder(language) + "/.fingerprint")),
                 HelpExtractor::siteFingerprint(language));
        // Comparing whole lists also catches surplus files, such as leftovers of the unpacking.
        // For Russian it would also show English pages, as they would lie below the same folder.
        QStringList expected = QStringList(files) << QStringLiteral(".version") << QStringLiteral(".fingerprint");
        expected.sort();
        QCOMPARE(filesBelow(siteFolder(language)), expected);
        // The nesting makes the two cases differ. After Russian, docs/en must not exist; after
        // English, docs does exist but may hold nothing except "en".
        if (language == HelpLanguage::Russian)
            QVERIFY(!QFileInfo::exists(siteFolder(HelpLanguage::English)));
        else
            QCOMPARE(QDir(docsFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList{QStringLiteral("en")});

        // The other one joins it whole, and the start-up call unpacks the Russian one.
        if (language == HelpLanguage::English)
            extractDocsIfNeeded();
        else
            HelpExtractor::extractSiteIfNeeded(HelpLanguage::English);
        // The resource list already carries the "en/" prefix for English files, so it matches the
        // disk listing from docs down once the two marker files of each site are added.
        QStringList both = siteFiles() << QStringLiteral(".version") << QStringLiteral(".fingerprint")
                                       << QStringLiteral("en/.version") << QStringLiteral("en/.fingerprint");
        both.sort();
        QCOMPARE(filesBelow(docsFolder()), both);
        // If both sites had the same fingerprint, a mix-up between the languages would go
        // unnoticed in the comparisons above.
        QVERIFY(HelpExtractor::siteFingerprint(HelpLanguage::Russian)
                != HelpExtractor::siteFingerprint(HelpLanguage::English));
    }

    // A new build of one site replaces that site only.
    void sitesKeepTheirOwnMarkers()
    {
        extractDocsIfNeeded();
        HelpExtractor::extractSiteIfNeeded(HelpLanguage::English);
        // The second round needs both sites to be current again, which the fingerprint check at
        // the end of the first round confirms.
        for (const HelpLanguage changed : {HelpLanguage::English, HelpLanguage::Russian}) {
            // Every file of both sites gets the old time, so a file that is rewritten later can be
            // told from one that was left alone.
            for (const HelpLanguage language : {HelpLanguage::Russian, HelpLanguage::English})
                for (const QString& file : siteFiles(language))
                    QVERIFY(setModified(siteFolder(language) + "/" + file, kLongAgo));
            // Only the fingerprint is spoilt; the version marker still holds the current version.
            // The site must therefore be unpacked again on the fingerprint alone.
            QVERIFY(LumetraTest::writeFile(siteFolder(changed) + "/.fingerprint", "an older build"));

            // Both languages are asked for each time, although only one is out of date, so the
            // test also sees whether the current one is left alone.
            extractDocsIfNeeded();
            HelpExtractor::extractSiteIfNeeded(HelpLanguage::English);

            for (const HelpLanguage language : {HelpLanguage::Russian, HelpLanguage::English}) {
                for (const QString& file : siteFiles(language)) {
                    const QString target = siteFolder(language) + "/" + file;
                    // Compares two truth values: files of the changed site must be newer than
                    // kLongAgo, and files of the other must not. With English changed, a Russian
                    // page that was rewritten gives true == false and fails.
                    QVERIFY2((modified(target) > kLongAgo) == (language == changed), qPrintable(target));
                }
                QCOMPARE(QString::fromUtf8(LumetraTest::readFile(siteFolder(language) + "/.fingerprint")),
                         HelpExtractor::siteFingerprint(language));
            }
        }
    }

    void restart_data()
    {
        QTest::addColumn<HelpLanguage>("language");
        QTest::addColumn<MarkerState>("state");
        QTest::addColumn<QByteArray>("marker");
        QTest::addColumn<bool>("unpacksAgain");

        for (const HelpLanguage language : {HelpLanguage::Russian, HelpLanguage::English}) {
            const char* site = language == HelpLanguage::English ? "en: " : "ru: ";
            // Puts the site in front of the row's name, as in "en: older version", which keeps the
            // names of the two languages apart. It returns the row so that the caller can stream
            // the columns into it.
            const auto row = [site](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(site + QString::fromLatin1(name)));
            };
            row("same version") << language << MarkerState::File << kVersion << false;
            // White space around the version does not count: this marker and the next one still
            // mean the current version, so nothing is unpacked.
            row("version with line break") << language << MarkerState::File << QByteArray("1.0.0.0\n") << false;
            row("version with blanks and CRLF")
                << language << MarkerState::File << QByteArray(" 1.0.0.0 \r\n") << false;
            row("older version") << language << MarkerState::File << QByteArray("0.9.0.0") << true;
            // Begins with the current version but is longer, so a comparison that looked only at
            // the start would wrongly take it for current.
            row("longer version") << language << MarkerState::File << QByteArray("1.0.0.01") << true;
            row("empty marker") << language << MarkerState::File << QByteArray() << true;
            row("marker deleted") << language << MarkerState::Deleted << QByteArray() << true;
            // A folder in the marker's place can be neither read nor overwritten as a file. The
            // site is unpacked, but the version cannot be recorded.
            row("marker unreadable") << language << MarkerState::Folder << QByteArray() << true;
        }
    }

    void restart()
    {
        QFETCH(HelpLanguage, language);
        QFETCH(MarkerState, state);
        QFETCH(QByteArray, marker);
        QFETCH(bool, unpacksAgain);

        unpackSite();
        if (QTest::currentTestFailed())
            return;
        // Both sites are unpacked for every row, so that the call for the other language further
        // down finds a current site.
        HelpExtractor::extractSiteIfNeeded(HelpLanguage::English);
        const QStringList files = siteFiles(language);
        const QString folder = siteFolder(language);

        // Make every copy old and read-only, and let the user have changed one.
        const QString changedFile = folder + "/" + files.first();
        QVERIFY(LumetraTest::writeFile(changedFile, "changed by the user"));
        const QString ownFile = folder + "/only-on-disk.txt";
        QVERIFY(LumetraTest::writeFile(ownFile, "mine"));
        // This comes after the edit above, because writing a file renews its time. Each file's
        // time is set before its mode is narrowed. The read-only mode makes the unpacking cope
        // with copies that cannot simply be opened for writing.
        for (const QString& file : files) {
            const QString target = folder + "/" + file;
            QVERIFY(setModified(target, kLongAgo));
            QVERIFY(QFile::setPermissions(target, QFile::ReadOwner));
        }

        // Clears the place for all three states: Deleted needs nothing more, and a folder could
        // not be created while the file was there. The fingerprint stays as it was unpacked, so
        // only the marker decides.
        QVERIFY(QFile::remove(markerPath(language)));
        if (state == MarkerState::File)
            QVERIFY(LumetraTest::writeFile(markerPath(language), marker));
        else if (state == MarkerState::Folder)
            QVERIFY(QDir().mkpath(markerPath(language) + "/inside"));

        // The other language's site is current: asking for it changes nothing here.
        HelpExtractor::extractSiteIfNeeded(otherLanguage(language));
        // Shows that the pages are still old at this point, so any new time found below comes from
        // the call for this language.
        for (const QString& file : files)
            QCOMPARE(modified(folder + "/" + file), kLongAgo);

        HelpExtractor::extractSiteIfNeeded(language);

        for (const QString& file : files) {
            const QString target = folder + "/" + file;
            // A new time proves that a page was written again. Otherwise both the old time and the
            // read-only mode must have survived, which shows that the page was not touched at all.
            if (unpacksAgain) {
                QVERIFY2(modified(target) > kLongAgo, qPrintable(target));
                QCOMPARE(modeOf(target), kOwnerReadWrite);
                QVERIFY2(LumetraTest::readFile(target) == LumetraTest::readFile(resourceFolder(language) + "/" + file),
                         qPrintable(target));
            } else {
                QCOMPARE(modified(target), kLongAgo);
                QCOMPARE(modeOf(target), QFile::Permissions(QFile::ReadOwner));
            }
        }
        // The user's edit survives exactly when nothing is unpacked. With unpacksAgain true, the
        // page must hold its compiled-in text again, so the left side has to be false.
        QCOMPARE(LumetraTest::readFile(changedFile) == "changed by the user", !unpacksAgain);
        // A file that does not belong to the site is kept in either case: unpacking overwrites
        // pages but does not empty the folder.
        QCOMPARE(LumetraTest::readFile(ownFile), QByteArray("mine"));

        if (state == MarkerState::Folder) {
            // Nothing could record the version, so the next start unpacks again.
            QVERIFY(QFileInfo(markerPath(language)).isDir());
            // The first call has renewed the times. They are set back once more, as otherwise a
            // second unpacking could not be told from the first.
            for (const QString& file : files)
                QVERIFY(setModified(folder + "/" + file, kLongAgo));
            HelpExtractor::extractSiteIfNeeded(language);
            for (const QString& file : files)
                QVERIFY2(modified(folder + "/" + file) > kLongAgo, qPrintable(file));
        } else if (unpacksAgain) {
            QCOMPARE(LumetraTest::readFile(markerPath(language)), kVersion);
        } else {
            QCOMPARE(LumetraTest::readFile(markerPath(language)), marker);
        }
    }

    void fileThatCannotBeReplacedIsSkipped()
    {
        unpackSite();
        if (QTest::currentTestFailed())
            return;
        const QStringList files = siteFiles(HelpLanguage::Russian);
        // At least one page must remain after the blocked one, or the checks on files.mid(1) would
        // check nothing.
        QVERIFY(files.size() > 1);

        // A folder where a page belongs can be neither removed nor opened.
        const QString blocked = docsFolder() + "/" + files.first();
        QVERIFY(QFile::remove(blocked));
        // The folder inside keeps the blocking folder from being empty, so a plain removal of it
        // fails as well.
        QVERIFY(QDir().mkpath(blocked + "/inside"));
        for (const QString& file : files.mid(1))
            QVERIFY(setModified(docsFolder() + "/" + file, kLongAgo));
        // Without its marker the site counts as out of date, which forces the attempt to unpack.
        QVERIFY(QFile::remove(markerPath()));

        extractDocsIfNeeded();

        QVERIFY(QFileInfo(blocked + "/inside").isDir());
        // One page that fails must not stop the rest: the blocked page comes first in the sorted
        // list, yet every page after it is renewed.
        for (const QString& file : files.mid(1)) {
            const QString target = docsFolder() + "/" + file;
            QVERIFY2(modified(target) > kLongAgo, qPrintable(target));
            QCOMPARE(modeOf(target), kOwnerReadWrite);
        }
        // The copy is incomplete, so no marker says otherwise: the next start tries again.
        QVERIFY(!QFileInfo::exists(markerPath()));
    }

    void docsFolderThatCannotBeCreatedIsLeftAlone()
    {
        // A file where the folder belongs.
        QVERIFY(LumetraTest::writeFile(docsFolder(), "not a folder"));

        extractDocsIfNeeded();
        HelpExtractor::extractSiteIfNeeded(HelpLanguage::English);

        QVERIFY(QFileInfo(docsFolder()).isFile());
        QCOMPARE(LumetraTest::readFile(docsFolder()), QByteArray("not a folder"));
        // A failed unpacking stays silent: no message box may appear for either language.
        QVERIFY(LumetraTest::ModalAnswerer::instance().records().isEmpty());
    }

    void helpOpensThePageOfTheTab_data()
    {
        QTest::addColumn<bool>("unpack");

        QTest::newRow("unpacked site") << true;
        QTest::newRow("page written by hand") << false;
    }

    void helpOpensThePageOfTheTab()
    {
        QFETCH(bool, unpack);

        // Both rows expect the same address. The second has just this one page on disk, which
        // shows that the button needs the page itself and not a complete site.
        const QString page = docsFolder() + "/" + kTabPage;
        if (unpack) {
            unpackSite();
            if (QTest::currentTestFailed())
                return;
        } else {
            QVERIFY(LumetraTest::writeFile(page, "<html><body>4X</body></html>"));
        }
        createWindow();
        clickHelp();

        // The whole list is compared, so a second address opened by the same click would fail too.
        QCOMPARE(openedUrls, QList<QUrl>{QUrl::fromLocalFile(page)});
        QVERIFY(LumetraTest::ModalAnswerer::instance().records().isEmpty());
    }

    void missingPage_data()
    {
        QTest::addColumn<bool>("docsFolderExists");
        QTest::addColumn<QString>("expectedPath");

        // Which path the box names depends on the docs folder: without it, the page next to the
        // program; with it, the page inside it, even though that page is absent.
        QTest::newRow("no docs folder: next to the program") << false << fallbackPage();
        QTest::newRow("docs folder without the page") << true << docsFolder() + "/" + kTabPage;
    }

    void missingPage()
    {
        QFETCH(bool, docsFolderExists);
        QFETCH(QString, expectedPath);

        // If that page existed, the button would have something to open and no box would appear.
        if (QFileInfo::exists(fallbackPage()))
            QSKIP("a help site lies next to the test program");
        // Writing some other page makes the docs folder exist while the page of the tab is still
        // missing.
        if (docsFolderExists)
            QVERIFY(LumetraTest::writeFile(docsFolder() + "/lumetra.htm", "<html></html>"));
        createWindow();

        // Has to be set before the click, because the modal box opens and is answered inside
        // click().
        LumetraTest::ModalAnswerer::instance().expectMessageBox();
        clickHelp();

        const auto& records = LumetraTest::ModalAnswerer::instance().records();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.front().title, QStringLiteral("Ошибка"));
        QCOMPARE(records.front().text, QStringLiteral("Файл справки не найден по пути: ") + expectedPath);
        QCOMPARE(records.front().icon, QMessageBox::Warning);
        QCOMPARE(records.front().buttons.size(), 1);
        QVERIFY(records.front().hadParent);
        QVERIFY(openedUrls.isEmpty());
    }

    // The first switch to English unpacks the English site; the boxes speak
    // the interface's language.
    void englishInterfaceGetsTheEnglishSite()
    {
        unpackSite();
        if (QTest::currentTestFailed())
            return;
        createWindow();
        QPushButton* language = window->findChild<QPushButton*>(QStringLiteral("btnChangeLanguage"));
        QVERIFY(language);
        // Checked before the switch, so that the English pages found later can only have been
        // unpacked after it.
        QVERIFY(!QFileInfo::exists(siteFolder(HelpLanguage::English)));
        language->click();
        // The button names the language that the next click leads to, so it reads "РУС" while the
        // interface is English.
        QCOMPARE(language->text(), QStringLiteral("РУС"));

        clickHelp();
        const QString englishPage = siteFolder(HelpLanguage::English) + "/" + kTabPage;
        QCOMPARE(openedUrls, QList<QUrl>{QUrl::fromLocalFile(englishPage)});
        QCOMPARE(LumetraTest::readFile(englishPage),
                 LumetraTest::readFile(resourceFolder(HelpLanguage::English) + "/" + kTabPage));
        QCOMPARE(LumetraTest::readFile(markerPath(HelpLanguage::English)), kVersion);

        // From here on the opener reports failure, so the same click that just opened the page now
        // leads to the error box.
        recordOpenedUrls(false);
        LumetraTest::ModalAnswerer::instance().expectMessageBox(QStringLiteral("Ok"));
        clickHelp();
        // Switches back to Russian, the language in which the other tests expect their boxes. It
        // comes before the checks, since a failed check would leave the test without switching
        // back.
        language->click();

        const auto& records = LumetraTest::ModalAnswerer::instance().records();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.at(0).title, QStringLiteral("Error"));
        QCOMPARE(records.at(0).text, QStringLiteral("Failed to open help file in browser."));
        QCOMPARE(records.at(0).informativeText,
                 QStringLiteral("Help page:\n%1\n\nYou can open it in a browser yourself: copy the path or open the "
                                "help folder.")
                     .arg(englishPage));
        // The parentheses are needed: the preprocessor would take the comma inside the braces for
        // one between macro arguments.
        QCOMPARE(records.at(0).buttons, (QStringList{QStringLiteral("Ok"), QStringLiteral("Open folder")}));
    }

    // A site that cannot be unpacked: the English box names the page next to the program.
    void englishPageMissing()
    {
        if (QFileInfo::exists(fallbackPage(HelpLanguage::English)))
            QSKIP("a help site lies next to the test program");
        // A file where the folder belongs keeps the English site from being unpacked, so the
        // search ends at docs/en next to the program.
        QVERIFY(LumetraTest::writeFile(docsFolder(), "not a folder"));
        createWindow();
        QPushButton* language = window->findChild<QPushButton*>(QStringLiteral("btnChangeLanguage"));
        language->click();

        LumetraTest::ModalAnswerer::instance().expectMessageBox();
        clickHelp();
        // Back to Russian before any check can end the test early.
        language->click();

        const auto& records = LumetraTest::ModalAnswerer::instance().records();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.front().title, QStringLiteral("Error"));
        QCOMPARE(records.front().text,
                 QStringLiteral("Help file not found at path: ") + fallbackPage(HelpLanguage::English));
        QCOMPARE(LumetraTest::readFile(docsFolder()), QByteArray("not a folder"));
    }

    void fallbackNextToTheProgram()
    {
        // The test looks for the whole folder and not just the page, because it deletes that
        // folder recursively afterwards and must not take away one it did not create.
        const QString fallbackFolder = QFileInfo(fallbackPage()).absolutePath();
        if (QFileInfo::exists(fallbackFolder))
            QSKIP("a docs folder lies next to the test program already");
        QVERIFY(LumetraTest::writeFile(fallbackPage(), "<html><body>4X</body></html>"));
        createWindow();
        clickHelp();
        // The addresses are copied and the folder is removed before the first check. A failed
        // check would otherwise leave the folder behind, and missingPage() would then skip itself.
        const QList<QUrl> opened = openedUrls;
        QDir(fallbackFolder).removeRecursively();

        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(fallbackPage())});
        QVERIFY(LumetraTest::ModalAnswerer::instance().records().isEmpty());
    }

    // The box names the page, offers its folder, and says why the folder
    // did not open either.
    void browserThatFailsIsReported()
    {
        const QString page = docsFolder() + "/" + kTabPage;
        QVERIFY(LumetraTest::writeFile(page, "<html></html>"));
        recordOpenedUrls(false);
        createWindow();

        // Two boxes are expected from one click. The first is answered with the button that opens
        // the folder; the opener refuses that as well, which brings up the second.
        LumetraTest::ModalAnswerer::instance().expectMessageBox(QStringLiteral("Открыть каталог"));
        LumetraTest::ModalAnswerer::instance().expectMessageBox();
        clickHelp();

        // The order matters: first the page, then its folder, each tried once.
        QCOMPARE(openedUrls, (QList<QUrl>{QUrl::fromLocalFile(page), QUrl::fromLocalFile(docsFolder())}));
        const auto& records = LumetraTest::ModalAnswerer::instance().records();
        QCOMPARE(records.size(), 2);
        QCOMPARE(records.at(0).title, QStringLiteral("Ошибка"));
        QCOMPARE(records.at(0).text, QStringLiteral("Не удалось открыть файл справки в браузере."));
        QCOMPARE(records.at(0).informativeText,
                 QStringLiteral("Страница справки:\n%1\n\nЕё можно открыть в браузере вручную: скопируйте путь или "
                                "откройте каталог справки.")
                     .arg(page));
        QCOMPARE(records.at(0).icon, QMessageBox::Critical);
        QCOMPARE(records.at(0).buttons, (QStringList{QStringLiteral("Ок"), QStringLiteral("Открыть каталог")}));
        QVERIFY(records.at(0).hadParent);
        QCOMPARE(records.at(1).text, QStringLiteral("Не удалось открыть каталог справки."));
        QCOMPARE(records.at(1).informativeText, QStringLiteral("Каталог:\n") + docsFolder());
        QCOMPARE(records.at(1).buttons, QStringList{QStringLiteral("Ок")});

        // The path can be copied out of the box.
        LumetraTest::ModalAnswerer::instance().expect(QStringLiteral("help box"), [](QWidget* modal) {
            for (QLabel* label : modal->findChildren<QLabel*>()) {
                // Only labels whose text contains a slash are checked, which picks out the one
                // showing the path.
                if (label->text().contains(QLatin1Char('/')))
                    QVERIFY(label->textInteractionFlags() & Qt::TextSelectableByMouse);
            }
            // Closes the box without choosing the folder, so no second box follows this time.
            qobject_cast<QDialog*>(modal)->reject();
        });
        clickHelp();
        // Proves that the box did appear: had it not, the expectation would still be pending and
        // the checks inside it would never have run.
        QCOMPARE(LumetraTest::ModalAnswerer::instance().pendingCount(), 0);
    }

    void siteHoldsTheOutline()
    {
        const QStringList files = siteFiles();
        // The site lists its own files; nothing listed may be missing from
        // the resources and nothing compiled in may be unlisted.
        QFile listing(QStringLiteral(":/resources/docs/filelist"));
        QVERIFY(listing.open(QIODevice::ReadOnly | QIODevice::Text));
        // Dropping empty parts removes the one that a line break at the end of the file would
        // produce. The listing may be in any order, as both lists are sorted before they are
        // compared.
        QStringList listed = QString::fromUtf8(listing.readAll()).split('\n', Qt::SkipEmptyParts);
        QStringList compiled = files;
        listed.sort();
        compiled.sort();
        // The listing is itself a file below the resource root, so it must contain its own name,
        // "filelist".
        QCOMPARE(compiled, listed);
        QVERIFY(files.size() > 100);

        const QStringList outline = {
            "lumetra.htm", "index.htm", "oglavlenie.htm", "opisanie_interfejsa.htm", "4x_format_1.htm",
            "3x_format_1.htm", "okno_nastroek.htm", "4x_format_2.htm", "3x_format_2.htm", "otchety.htm",
            "bazy_dannykh_formata_4x__rekomendovannyj_format_.htm",
            "bazy_dannykh_formata_3x__ustarevshij_format_.htm"};
        for (const QString& page : outline) {
            QVERIFY2(files.contains(page), qPrintable(page));
            // Cuts off ".htm", so "otchety.htm" becomes "otchety_print.htm".
            const QString twin = page.chopped(4) + "_print.htm";
            QVERIFY2(files.contains(twin), qPrintable(twin));
        }

        // Both sites, the Russian one at the top and the English one under
        // "en/", hold the same topics: each as a screen page and a printable
        // page that leads back to it, every topic in the whole manual, and
        // each page linked to its twin in the other language.
        const QString manual = QStringLiteral("vsya_spravka_print.htm");
        const QString english = QStringLiteral("en/");
        QStringList topics;
        for (const QString& site : {QString(), english}) {
            QStringList screenPages;
            QStringList printPages;
            for (const QString& file : files) {
                // In the Russian pass the prefix is empty and every file starts with it. It is the
                // test for a slash that keeps out the English pages and anything in subfolders.
                // The whole manual is left out because its name also ends in "_print.htm" and
                // would be counted as a topic.
                if (!file.startsWith(site) || file.mid(site.size()).contains('/')
                    || !file.endsWith(QLatin1String(".htm")) || file == site + manual)
                    continue;
                const QString page = file.mid(site.size());
                (page.endsWith(QLatin1String("_print.htm")) ? printPages : screenPages) << page;
            }
            QVERIFY2(files.contains(site + manual), qPrintable(site + manual));
            QCOMPARE(screenPages.size(), 38);
            QCOMPARE(printPages.size(), 38);
            // The Russian pass comes first and sets the topics; the English pass must then match
            // them name by name. The order agrees because the files are sorted and removing a
            // common prefix does not change it.
            if (topics.isEmpty())
                topics = screenPages;
            QCOMPARE(screenPages, topics);
            const QString manualText = QString::fromUtf8(LumetraTest::readFile(kResourceRoot + "/" + site + manual));
            for (const QString& page : screenPages) {
                const QString twin = page.chopped(4) + "_print.htm";
                QVERIFY2(printPages.contains(twin), qPrintable(site + page));
                const QString twinText = QString::fromUtf8(LumetraTest::readFile(kResourceRoot + "/" + site + twin));
                QVERIFY2(twinText.contains(QStringLiteral("href=\"%1\"").arg(page)), qPrintable(site + twin));
                // These two pages are exempt from the manual. Every other topic must appear there
                // as an id without the extension, for instance id="otchety".
                if (page != QLatin1String("index.htm") && page != QLatin1String("oglavlenie.htm"))
                    QVERIFY2(manualText.contains(QStringLiteral("id=\"%1\"").arg(page.chopped(4))),
                             qPrintable(site + page));
                // The link is relative to the page that holds it: "otchety.htm" points to
                // "en/otchety.htm" from the Russian site and to "../otchety.htm" from the English
                // one.
                const QString otherLanguage = site.isEmpty() ? english + page : QStringLiteral("../") + page;
                const QString pageText = QString::fromUtf8(LumetraTest::readFile(kResourceRoot + "/" + site + page));
                QVERIFY2(pageText.contains(QStringLiteral("href=\"%1\"").arg(otherLanguage)), qPrintable(site + page));
            }
        }
    }

    void siteLinksStayInside()
    {
        const QStringList files = siteFiles();
        QVERIFY2(!files.isEmpty(), "the help site is not among the compiled-in resources");

        // The value lands in the first group when it stands in double quotes and in the second
        // when it stands in single ones. The group not used is empty, so joining both below gives
        // the value either way.
        const QRegularExpression reference(QStringLiteral("\\b(?:href|src)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')"),
                                           QRegularExpression::CaseInsensitiveOption);
        const QRegularExpression scheme(QStringLiteral("^[a-z][a-z0-9+.-]*:"),
                                        QRegularExpression::CaseInsensitiveOption);
        QStringList broken;
        int pages = 0;
        for (const QString& file : files) {
            if (!file.endsWith(QLatin1String(".htm")))
                continue;
            ++pages;
            const QString html = QString::fromUtf8(LumetraTest::readFile(kResourceRoot + "/" + file));
            const QString pageFolder = QFileInfo(kResourceRoot + "/" + file).path();
            auto matches = reference.globalMatch(html);
            while (matches.hasNext()) {
                const QRegularExpressionMatch match = matches.next();
                QString target = match.captured(1) + match.captured(2);
                target = target.trimmed().replace(QLatin1String("&amp;"), QLatin1String("&"));
                // Anchors within the page, scripts and inline data do not point to a file, so
                // there is nothing to look up.
                if (target.isEmpty() || target.startsWith('#')
                    || target.startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive)
                    || target.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
                    continue;
                // Addresses with a scheme or a leading "//" lead out of the site and count as
                // broken, whether or not they would work.
                if (target.startsWith(QLatin1String("//")) || scheme.match(target).hasMatch()) {
                    broken << file + ": " + target;
                    continue;
                }
                // Drops the query and the anchor: "a.htm?x#y" becomes "a.htm". Without either,
                // indexOf() gives -1 and left(-1) returns the whole string.
                QString path = target.left(target.indexOf(QRegularExpression(QStringLiteral("[?#]"))));
                // Decoded only after the cut, so an encoded "%23" in a file name is not mistaken
                // for the start of an anchor.
                path = QUrl::fromPercentEncoding(path.toUtf8());
                // Resolves "..", so "../otchety.htm" in the English folder becomes
                // ":/resources/docs/otchety.htm". A link that climbs above the root no longer
                // starts with it and is reported.
                const QString resolved = QDir::cleanPath(pageFolder + "/" + path);
                if (!resolved.startsWith(kResourceRoot + "/") || !QFileInfo(resolved).isFile())
                    broken << file + ": " + target;
            }
        }
        // Without any page the list of broken links would be empty and the test would pass for
        // nothing.
        QVERIFY(pages > 0);
        // All broken links are collected before failing, and the message shows at most the first
        // 40.
        QVERIFY2(broken.isEmpty(), qPrintable(broken.mid(0, 40).join('\n')));
    }
};

// The class with Q_OBJECT is defined in this source file rather than in a header, so the generated
// .moc file has to be included after it.
LUMETRA_TEST_MAIN(TestHelpDocs)
#include "tst_help_docs.moc"
