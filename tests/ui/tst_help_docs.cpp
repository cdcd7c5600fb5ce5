// The help site: unpacking the compiled-in pages once per help version, the
// help button that opens the start page, and the site's own completeness.

#include "support/lumetra_test.h"

#include "ui/main_window.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>

#include <memory>

namespace {

const QString kResourceRoot = QStringLiteral(":/resources/docs");
const QByteArray kVersion = QByteArrayLiteral("1.0.0.0");

// The file's mode bits. The "user" flags are left out: they say what the
// current user may do, and root may write everything.
QFile::Permissions modeOf(const QString& path)
{
    return QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

const QFile::Permissions kOwnerReadWrite = QFile::ReadOwner | QFile::WriteOwner;

QString docsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/docs");
}

QString markerPath()
{
    return docsFolder() + QStringLiteral("/.version");
}

QString fallbackStartPage()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/docs/lumetra.htm");
}

// Paths of every file below root, relative to it, hidden ones included.
QStringList filesBelow(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(root.size() + 1);
    files.sort();
    return files;
}

QStringList siteFiles()
{
    return filesBelow(kResourceRoot);
}

QDateTime modified(const QString& path)
{
    return QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
}

bool setModified(const QString& path, const QDateTime& time)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.setFileTime(time, QFileDevice::FileModificationTime);
}

// A time no unpacking during the test can produce.
const QDateTime kLongAgo(QDate(2001, 2, 3), QTime(4, 5, 6));

enum class MarkerState { File, Deleted, Folder };

} // namespace

Q_DECLARE_METATYPE(MarkerState)

class TestHelpDocs : public QObject {
    Q_OBJECT

    QList<QUrl> openedUrls;
    std::unique_ptr<MainWindow> window;

    MainWindow* createWindow()
    {
        window = std::make_unique<MainWindow>();
        window->show();
        return window.get();
    }

    void clickHelp()
    {
        QPushButton* help = window->findChild<QPushButton*>(QStringLiteral("btnHelp"));
        QVERIFY(help);
        help->click();
    }

    // Unpacks the site and checks that it is there; the caller goes on only
    // when it is.
    static void unpackSite()
    {
        QVERIFY2(!siteFiles().isEmpty(), "the help site is not among the compiled-in resources");
        extractDocsIfNeeded();
        QVERIFY(QFileInfo(markerPath()).isFile());
    }

public slots:
    // Stands in for the desktop's browser and file manager.
    void receiveUrl(const QUrl& url) { openedUrls << url; }

private slots:
    void initTestCase()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "receiveUrl");
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }

    void init()
    {
        LumetraTest::ModalAnswerer::instance().reset();
        openedUrls.clear();
        MainWindow::setUrlOpener({});
        QDir(docsFolder()).removeRecursively();
        QFile::remove(docsFolder());
    }

    void cleanup()
    {
        window.reset();
        MainWindow::setUrlOpener({});
    }

    void firstStartUnpacksEveryFile()
    {
        const QStringList files = siteFiles();
        QVERIFY2(!files.isEmpty(), "the help site is not among the compiled-in resources");
        QVERIFY(!QFileInfo::exists(docsFolder()));

        extractDocsIfNeeded();

        for (const QString& file : files) {
            const QString target = docsFolder() + "/" + file;
            QVERIFY2(QFileInfo(target).isFile(), qPrintable(target));
            QVERIFY2(LumetraTest::readFile(target) == LumetraTest::readFile(kResourceRoot + "/" + file), qPrintable(target));
            QCOMPARE(modeOf(target), kOwnerReadWrite);
        }
        QCOMPARE(LumetraTest::readFile(markerPath()), kVersion);
        QStringList expected = QStringList(files) << QStringLiteral(".version") << QStringLiteral(".fingerprint");
        expected.sort();
        QCOMPARE(filesBelow(docsFolder()), expected);
    }

    void restart_data()
    {
        QTest::addColumn<MarkerState>("state");
        QTest::addColumn<QByteArray>("marker");
        QTest::addColumn<bool>("unpacksAgain");

        QTest::newRow("same version") << MarkerState::File << kVersion << false;
        QTest::newRow("version with line break") << MarkerState::File << QByteArray("1.0.0.0\n") << false;
        QTest::newRow("version with blanks and CRLF") << MarkerState::File << QByteArray(" 1.0.0.0 \r\n") << false;
        QTest::newRow("older version") << MarkerState::File << QByteArray("0.9.0.0") << true;
        QTest::newRow("longer version") << MarkerState::File << QByteArray("1.0.0.01") << true;
        QTest::newRow("empty marker") << MarkerState::File << QByteArray() << true;
        QTest::newRow("marker deleted") << MarkerState::Deleted << QByteArray() << true;
        QTest::newRow("marker unreadable") << MarkerState::Folder << QByteArray() << true;
    }

    void restart()
    {
        QFETCH(MarkerState, state);
        QFETCH(QByteArray, marker);
        QFETCH(bool, unpacksAgain);

        unpackSite();
        if (QTest::currentTestFailed())
            return;
        const QStringList files = siteFiles();

        // Make every copy old and read-only, and let the user have changed one.
        const QString changedFile = docsFolder() + "/" + files.first();
        QVERIFY(LumetraTest::writeFile(changedFile, "changed by the user"));
        const QString ownFile = docsFolder() + "/only-on-disk.txt";
        QVERIFY(LumetraTest::writeFile(ownFile, "mine"));
        for (const QString& file : files) {
            const QString target = docsFolder() + "/" + file;
            QVERIFY(setModified(target, kLongAgo));
            QVERIFY(QFile::setPermissions(target, QFile::ReadOwner));
        }

        QVERIFY(QFile::remove(markerPath()));
        if (state == MarkerState::File)
            QVERIFY(LumetraTest::writeFile(markerPath(), marker));
        else if (state == MarkerState::Folder)
            QVERIFY(QDir().mkpath(markerPath() + "/inside"));

        extractDocsIfNeeded();

        for (const QString& file : files) {
            const QString target = docsFolder() + "/" + file;
            if (unpacksAgain) {
                QVERIFY2(modified(target) > kLongAgo, qPrintable(target));
                QCOMPARE(modeOf(target), kOwnerReadWrite);
                QVERIFY2(LumetraTest::readFile(target) == LumetraTest::readFile(kResourceRoot + "/" + file), qPrintable(target));
            } else {
                QCOMPARE(modified(target), kLongAgo);
                QCOMPARE(modeOf(target), QFile::Permissions(QFile::ReadOwner));
            }
        }
        QCOMPARE(LumetraTest::readFile(changedFile) == "changed by the user", !unpacksAgain);
        QCOMPARE(LumetraTest::readFile(ownFile), QByteArray("mine"));

        if (state == MarkerState::Folder) {
            // Nothing could record the version, so the next start unpacks again.
            QVERIFY(QFileInfo(markerPath()).isDir());
            for (const QString& file : files)
                QVERIFY(setModified(docsFolder() + "/" + file, kLongAgo));
            extractDocsIfNeeded();
            for (const QString& file : files)
                QVERIFY2(modified(docsFolder() + "/" + file) > kLongAgo, qPrintable(file));
        } else if (unpacksAgain) {
            QCOMPARE(LumetraTest::readFile(markerPath()), kVersion);
        } else {
            QCOMPARE(LumetraTest::readFile(markerPath()), marker);
        }
    }

    void fileThatCannotBeReplacedIsSkipped()
    {
        unpackSite();
        if (QTest::currentTestFailed())
            return;
        const QStringList files = siteFiles();
        QVERIFY(files.size() > 1);

        // A folder where a page belongs can be neither removed nor opened.
        const QString blocked = docsFolder() + "/" + files.first();
        QVERIFY(QFile::remove(blocked));
        QVERIFY(QDir().mkpath(blocked + "/inside"));
        for (const QString& file : files.mid(1))
            QVERIFY(setModified(docsFolder() + "/" + file, kLongAgo));
        QVERIFY(QFile::remove(markerPath()));

        extractDocsIfNeeded();

        QVERIFY(QFileInfo(blocked + "/inside").isDir());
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

        QVERIFY(QFileInfo(docsFolder()).isFile());
        QCOMPARE(LumetraTest::readFile(docsFolder()), QByteArray("not a folder"));
        QVERIFY(LumetraTest::ModalAnswerer::instance().records().isEmpty());
    }

    void helpOpensStartPage_data()
    {
        QTest::addColumn<bool>("unpack");

        QTest::newRow("unpacked site") << true;
        QTest::newRow("start page written by hand") << false;
    }

    void helpOpensStartPage()
    {
        QFETCH(bool, unpack);

        const QString startPage = docsFolder() + "/lumetra.htm";
        if (unpack) {
            unpackSite();
            if (QTest::currentTestFailed())
                return;
        } else {
            QVERIFY(LumetraTest::writeFile(startPage, "<html><body>start</body></html>"));
        }
        createWindow();
        clickHelp();

        QCOMPARE(openedUrls, QList<QUrl>{QUrl::fromLocalFile(startPage)});
        QVERIFY(openedUrls.front().isLocalFile());
        QVERIFY(LumetraTest::ModalAnswerer::instance().records().isEmpty());
    }

    void missingStartPage_data()
    {
        QTest::addColumn<bool>("docsFolderExists");
        QTest::addColumn<QString>("expectedPath");

        QTest::newRow("no docs folder: next to the program") << false << fallbackStartPage();
        QTest::newRow("docs folder without start page") << true << docsFolder() + "/lumetra.htm";
    }

    void missingStartPage()
    {
        QFETCH(bool, docsFolderExists);
        QFETCH(QString, expectedPath);

        if (QFileInfo::exists(fallbackStartPage()))
            QSKIP("a help site lies next to the test program");
        if (docsFolderExists)
            QVERIFY(LumetraTest::writeFile(docsFolder() + "/other.htm", "<html></html>"));
        createWindow();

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

    void messagesFollowTheLanguage()
    {
        createWindow();
        QPushButton* language = window->findChild<QPushButton*>(QStringLiteral("btnChangeLanguage"));
        QVERIFY(language);
        language->click();
        QCOMPARE(language->text(), QStringLiteral("РУС"));

        LumetraTest::ModalAnswerer::instance().expectMessageBox();
        clickHelp();
        QVERIFY(LumetraTest::writeFile(docsFolder() + "/lumetra.htm", "<html></html>"));
        MainWindow::setUrlOpener([](const QUrl&) { return false; });
        LumetraTest::ModalAnswerer::instance().expectMessageBox();
        clickHelp();
        language->click();

        const auto& records = LumetraTest::ModalAnswerer::instance().records();
        QCOMPARE(records.size(), 2);
        QCOMPARE(records.at(0).title, QStringLiteral("Error"));
        QCOMPARE(records.at(0).text, QStringLiteral("Help file not found at path: ") + fallbackStartPage());
        QCOMPARE(records.at(1).title, QStringLiteral("Error"));
        QCOMPARE(records.at(1).text, QStringLiteral("Failed to open help file in browser."));
    }

    void fallbackNextToTheProgram()
    {
        const QString fallbackFolder = QFileInfo(fallbackStartPage()).absolutePath();
        if (QFileInfo::exists(fallbackFolder))
            QSKIP("a docs folder lies next to the test program already");
        QVERIFY(LumetraTest::writeFile(fallbackStartPage(), "<html><body>start</body></html>"));
        createWindow();
        clickHelp();
        const QList<QUrl> opened = openedUrls;
        QDir(fallbackFolder).removeRecursively();

        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(fallbackStartPage())});
        QVERIFY(LumetraTest::ModalAnswerer::instance().records().isEmpty());
    }

    void browserThatFailsIsReported()
    {
        const QString startPage = docsFolder() + "/lumetra.htm";
        QVERIFY(LumetraTest::writeFile(startPage, "<html></html>"));
        QList<QUrl> attempted;
        MainWindow::setUrlOpener([&attempted](const QUrl& url) {
            attempted << url;
            return false;
        });
        createWindow();

        LumetraTest::ModalAnswerer::instance().expectMessageBox();
        clickHelp();

        QCOMPARE(attempted, QList<QUrl>{QUrl::fromLocalFile(startPage)});
        const auto& records = LumetraTest::ModalAnswerer::instance().records();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.front().title, QStringLiteral("Ошибка"));
        QCOMPARE(records.front().text, QStringLiteral("Не удалось открыть файл справки в браузере."));
        QCOMPARE(records.front().icon, QMessageBox::Critical);
        QCOMPARE(records.front().buttons.size(), 1);
        QVERIFY(openedUrls.isEmpty());
    }

    void siteHoldsTheOutline()
    {
        const QStringList files = siteFiles();
        // The site lists its own files; nothing listed may be missing from
        // the resources and nothing compiled in may be unlisted.
        QFile listing(QStringLiteral(":/resources/docs/filelist"));
        QVERIFY(listing.open(QIODevice::ReadOnly | QIODevice::Text));
        QStringList listed = QString::fromUtf8(listing.readAll()).split('\n', Qt::SkipEmptyParts);
        QStringList compiled = files;
        listed.sort();
        compiled.sort();
        QCOMPARE(compiled, listed);
        QVERIFY(files.size() > 100);

        const QStringList outline = {
            "lumetra.htm", "index.htm", "oglavlenie.htm", "opisanie_interfejsa.htm", "4x_format_1.htm",
            "3x_format_1.htm", "okno_nastroek.htm", "4x_format_2.htm", "3x_format_2.htm", "otchety.htm",
            "bazy_dannykh_formata_4x__rekomendovannyj_format_.htm",
            "bazy_dannykh_formata_3x__ustarevshij_format_.htm"};
        for (const QString& page : outline) {
            QVERIFY2(files.contains(page), qPrintable(page));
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
                if (!file.startsWith(site) || file.mid(site.size()).contains('/')
                    || !file.endsWith(QLatin1String(".htm")) || file == site + manual)
                    continue;
                const QString page = file.mid(site.size());
                (page.endsWith(QLatin1String("_print.htm")) ? printPages : screenPages) << page;
            }
            QVERIFY2(files.contains(site + manual), qPrintable(site + manual));
            QCOMPARE(screenPages.size(), 38);
            QCOMPARE(printPages.size(), 38);
            if (topics.isEmpty())
                topics = screenPages;
            QCOMPARE(screenPages, topics);
            const QString manualText = QString::fromUtf8(LumetraTest::readFile(kResourceRoot + "/" + site + manual));
            for (const QString& page : screenPages) {
                const QString twin = page.chopped(4) + "_print.htm";
                QVERIFY2(printPages.contains(twin), qPrintable(site + page));
                const QString twinText = QString::fromUtf8(LumetraTest::readFile(kResourceRoot + "/" + site + twin));
                QVERIFY2(twinText.contains(QStringLiteral("href=\"%1\"").arg(page)), qPrintable(site + twin));
                if (page != QLatin1String("index.htm") && page != QLatin1String("oglavlenie.htm"))
                    QVERIFY2(manualText.contains(QStringLiteral("id=\"%1\"").arg(page.chopped(4))),
                             qPrintable(site + page));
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
                if (target.isEmpty() || target.startsWith('#')
                    || target.startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive)
                    || target.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
                    continue;
                if (target.startsWith(QLatin1String("//")) || scheme.match(target).hasMatch()) {
                    broken << file + ": " + target;
                    continue;
                }
                QString path = target.left(target.indexOf(QRegularExpression(QStringLiteral("[?#]"))));
                path = QUrl::fromPercentEncoding(path.toUtf8());
                const QString resolved = QDir::cleanPath(pageFolder + "/" + path);
                if (!resolved.startsWith(kResourceRoot + "/") || !QFileInfo(resolved).isFile())
                    broken << file + ": " + target;
            }
        }
        QVERIFY(pages > 0);
        QVERIFY2(broken.isEmpty(), qPrintable(broken.mid(0, 40).join('\n')));
    }
};

LUMETRA_TEST_MAIN(TestHelpDocs)
#include "tst_help_docs.moc"
