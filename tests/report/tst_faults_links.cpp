// Links planted where the program writes (help pages, the help marker, its
// sub-folders, the settings file, the report) and a umask that would open
// every new folder to everyone. Nothing is written through a link, no
// permission changes on a link's target, and the program's folders are 0700.

#include "support/lumetra_test_core.h"

#include "storage/help_extractor.h"
#include "report/report_pdf_writer.h"
#include "storage/settings_manager.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Asked for at each call and not kept in a constant, because QStandardPaths answers from the
// environment and application name in force at that moment. init() deletes this folder, so it has
// to lie in a home that belongs to the test.
QString appDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString docsFolder()
{
    return appDataFolder() + QStringLiteral("/docs");
}

// Stands for the user's other data. The links planted by the tests point in here, so an unexpected
// entry or a changed file shows that something was written through a link.
QString outside()
{
    return LumetraTest::isolatedHome() + QStringLiteral("/outside");
}

// Creates the link's parent folder first. The target need not exist, but the link's own place has
// to be free: symlink() fails on an existing entry, and the result is then false.
bool makeLink(const QString& target, const QString& link)
{
    return QDir().mkpath(QFileInfo(link).absolutePath())
        && ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

mode_t modeOf(const QString& path)
{
    struct stat info {};
    // lstat() describes the link itself, where stat() would describe its target and S_ISLNK could
    // never be true. A missing path gives 0, which matches none of the permissions expected below.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

// Lists paths relative to root, which must not end in a slash: for "/h/outside" the entry
// "/h/outside/a" becomes "a". Hidden and System are needed to see dotfiles, FIFOs and dangling
// links, which would otherwise be left out.
QStringList entriesBelow(const QString& root)
{
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << it.next().mid(root.size() + 1);
    entries.sort();
    return entries;
}

const QByteArray kUsersText = QByteArrayLiteral("the user's own text");

// Restores the umask however the test ends.
class UmaskScope {
public:
    // umask() sets the new mask and returns the old one. The mask belongs to the whole process, so
    // without the destructor it would leak into later tests.
    explicit UmaskScope(mode_t mask)
        : previous(::umask(mask))
    {
    }
    ~UmaskScope() { ::umask(previous); }
    // A copy would restore the mask a second time, possibly after another scope had changed it.
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

private:
    mode_t previous;
};

} // namespace

class TestFaultsLinks : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row, so a link planted by one row
    // is gone before the next. The outside folder is made again, while the application's own
    // folder is left for the program to create.
    void init()
    {
        QDir(appDataFolder()).removeRecursively();
        QDir(outside()).removeRecursively();
        QVERIFY(QDir().mkpath(outside()));
    }

    void docsLinks_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("linkName");
        QTest::addColumn<QString>("targetName");
        QTest::addColumn<bool>("targetExists");

        QTest::newRow("start page to a user's file") << false << "lumetra.htm" << "mine.txt" << true;
        // The link dangles: a write that followed it would create planted.htm, so the test checks
        // that the file is still missing.
        QTest::newRow("page to a missing file") << false << "lumetra.htm" << "planted.htm" << false;
        QTest::newRow("marker to a user's file") << false << ".version" << "mine.txt" << true;
        QTest::newRow("sub-folder to a folder elsewhere") << false << "css" << "folder" << true;
        // An empty link name puts the link in place of the docs folder itself.
        QTest::newRow("docs folder itself") << false << "" << "folder" << true;
        QTest::newRow("English start page to a user's file") << true << "en/lumetra.htm" << "mine.txt" << true;
        QTest::newRow("English marker to a user's file") << true << "en/.version" << "mine.txt" << true;
        QTest::newRow("English site to a folder elsewhere") << true << "en" << "folder" << true;
        QTest::newRow("docs folder itself, English asked for") << true << "" << "folder" << true;
    }

    void docsLinks()
    {
        QFETCH(bool, english);
        QFETCH(QString, linkName);
        QFETCH(QString, targetName);
        QFETCH(bool, targetExists);
        const HelpLanguage language = english ? HelpLanguage::English : HelpLanguage::Russian;
        // The same suffix is used for the folder on disk and for the built-in resources.
        const QString site = english ? QStringLiteral("/en") : QString();

        const QString target = outside() + QLatin1Char('/') + targetName;
        const bool targetIsFolder = targetName == QLatin1String("folder");
        if (targetExists && targetIsFolder)
            QVERIFY(QDir().mkpath(target));
        else if (targetExists)
            QVERIFY(LumetraTest::writeFile(target, kUsersText));
        // 0640 differs from the 0600 that the program gives its own files, so a permission change
        // made through the link would show.
        if (targetExists && !targetIsFolder)
            QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));

        const QString link = linkName.isEmpty() ? docsFolder() : docsFolder() + QLatin1Char('/') + linkName;
        if (!linkName.isEmpty()) {
            // Extracts a complete site first, so that the link replaces one entry among real ones.
            // Removing the marker makes the second call do the work again instead of finding the
            // site up to date.
            HelpExtractor::extractSiteIfNeeded(language);
            QVERIFY(QFile::remove(docsFolder() + site + QStringLiteral("/.version")));
            QDir(link).removeRecursively();
            // The entry may be a folder or a file, so both removals are tried. In the marker rows
            // it is already gone, which is why the results are not checked.
            QFile::remove(link);
        }
        QVERIFY(makeLink(target, link));

        // The call under test; the earlier one just prepared the folder.
        HelpExtractor::extractSiteIfNeeded(language);

        // The link itself was replaced; its target is as it was.
        QVERIFY(!S_ISLNK(modeOf(link)));
        if (!targetExists)
            QVERIFY(!QFileInfo::exists(target));
        else if (targetIsFolder)
            QVERIFY(entriesBelow(target).isEmpty());
        else {
            QCOMPARE(LumetraTest::readFile(target), kUsersText);
            // The mask 07777 drops the file type and keeps the permission and special bits.
            QCOMPARE(modeOf(target) & 07777, mode_t(0640));
        }
        // Leaving the target alone is not enough: the marker and the start page must also have
        // been written in their proper place, the page identical to the built-in one.
        QCOMPARE(LumetraTest::readFile(docsFolder() + site + QStringLiteral("/.version")), QByteArray("1.0.0.0"));
        QCOMPARE(LumetraTest::readFile(docsFolder() + site + QStringLiteral("/lumetra.htm")),
                 LumetraTest::readFile(QStringLiteral(":/resources/docs") + site + QStringLiteral("/lumetra.htm")));
    }

    // The page that leads the browser to a section is written like the
    // pages: a link in its place is replaced, never followed.
    void jumpPageReplacesALink()
    {
        extractDocsIfNeeded();
        const QString target = outside() + QStringLiteral("/mine.txt");
        QVERIFY(LumetraTest::writeFile(target, kUsersText));
        // Planted under the exact name that writeJumpPage() uses, after the docs folder has been
        // extracted.
        QVERIFY(makeLink(target, docsFolder() + QStringLiteral("/.context.htm")));

        const QString jump
            = HelpExtractor::writeJumpPage(docsFolder() + QStringLiteral("/4x_format_1.htm"), QStringLiteral("depth"));

        QCOMPARE(jump, docsFolder() + QStringLiteral("/.context.htm"));
        QVERIFY(!S_ISLNK(modeOf(jump)));
        QCOMPARE(modeOf(jump) & 07777, mode_t(0600));
        // The address is relative to the jump page, which lies in the same folder as the pages,
        // and the section follows '#'.
        QVERIFY(LumetraTest::readFile(jump).contains("url=4x_format_1.htm#depth"));
        QCOMPARE(LumetraTest::readFile(target), kUsersText);
    }

    // Dotfile managers keep settings.ini as a link to a regular file; a link
    // to anything else leaves the store on its defaults.
    void settingsLinks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("to a regular file") << "file";
        // Opening a FIFO for reading waits until a writer appears, so a store that simply opened
        // the link would hang.
        QTest::newRow("to a FIFO") << "fifo";
        QTest::newRow("to nothing") << "missing";
    }

    void settingsLinks()
    {
        QFETCH(QString, kind);
        const QString target = outside() + QStringLiteral("/dotfiles/settings.ini");
        // The target's folder exists in all three cases. With a missing target, a write through
        // the link could therefore succeed, which makes the last check meaningful.
        QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
        if (kind == QLatin1String("file"))
            QVERIFY(LumetraTest::writeFile(target, "[Settings]\nkeySectionSize=65536\n"));
        else if (kind == QLatin1String("fifo"))
            QVERIFY(::mkfifo(QFile::encodeName(target).constData(), 0600) == 0);
        const QString link = appDataFolder() + QStringLiteral("/settings.ini");
        QVERIFY(makeLink(target, link));

        {
            // The manager lives in its own block, so it is destroyed, with its chance to write
            // gone, before the files are examined.
            SettingsManager manager;
            manager.initializeReportPath();
            manager.initializeDefaults();
            manager.setAvgItemIdSize(44);
            // 65536 can come only from the linked file; 32768 is the default that remains when the
            // link is refused.
            QCOMPARE(manager.getKeySectionSize(), kind == QLatin1String("file") ? 65536 : 32768);
            // The new value holds in memory in all three cases, even when it cannot be stored.
            QCOMPARE(manager.getAvgItemIdSize(), 44);
        }

        // Unlike the help pages, the settings link is kept, since the user may have put it there.
        QVERIFY(S_ISLNK(modeOf(link)));
        if (kind == QLatin1String("file")) {
            const QByteArray text = LumetraTest::readFile(target);
            // The new value went through the link, and the key that was already in the file
            // survived.
            QVERIFY2(text.contains("keySectionSize=65536") && text.contains("avgItemIdSize=44"), text.constData());
        } else if (kind == QLatin1String("fifo")) {
            QVERIFY(S_ISFIFO(modeOf(target)));
        } else {
            QVERIFY(!QFileInfo::exists(target));
        }
    }

    void reportThroughADanglingLink()
    {
        const QString folder = LumetraTest::isolatedHome() + QStringLiteral("/link-report");
        const QString target = outside() + QStringLiteral("/planted.pdf");
        const QString link = folder + QStringLiteral("/report.pdf");
        QVERIFY(makeLink(target, link));

        ReportPdfWriter writer;
        QList<ReportFailure> failures;
        writer.setFailureHandler([&failures](const ReportFailure& failure) { failures << failure; });
        // A report path that is a dangling link is refused, neither followed nor replaced.
        QVERIFY(!writer.writeHtml(QStringLiteral("<html><body><p>x</p></body></html>"), link));

        // The failure is reported to the handler exactly once.
        QCOMPARE(failures.size(), 1);
        QCOMPARE(failures.front().text, QStringLiteral("Ошибка при генерации PDF отчета."));
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(entriesBelow(outside()).isEmpty());
        QVERIFY(S_ISLNK(modeOf(link)));
    }

    // Under umask 000 every folder the program makes would be 0777.
    void foldersAreOwnerOnlyWhateverTheUmask()
    {
        const QString reportsBase = SettingsManager::getDefaultReportPath();
        // Both "new" and "reports" are missing, so the folder and its parent have to be created,
        // and both are checked below.
        const QString ownFolder = LumetraTest::isolatedHome() + QStringLiteral("/umask/new/reports");
        // init() does not clear these two places. A folder left from an earlier run would keep its
        // old permissions and say nothing about this one.
        QDir(reportsBase + QStringLiteral("/Reports")).removeRecursively();
        QDir(LumetraTest::isolatedHome() + QStringLiteral("/umask")).removeRecursively();
        {
            // The mask is 0 just for the work in this block and is restored before the checks.
            UmaskScope scope(0);
            extractDocsIfNeeded();
            SettingsManager manager;
            manager.initializeReportPath();
            manager.initializeDefaults();
            QVERIFY(ReportPdfWriter().writeHtml(QStringLiteral("<html><body><p>x</p></body></html>"),
                                                ownFolder + QStringLiteral("/report.pdf")));
        }

        QStringList folders{appDataFolder(), docsFolder(), reportsBase + QStringLiteral("/Reports"), ownFolder,
                            QFileInfo(ownFolder).absolutePath()};
        // Adds the sub-folders of the extracted site, however many there are.
        QDirIterator it(docsFolder(), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            folders << it.next();
        // Five folders are listed by hand, so more than five proves that at least one sub-folder
        // was found and checked.
        QVERIFY(folders.size() > 5);
        for (const QString& folder : folders)
            QVERIFY2((modeOf(folder) & 07777) == S_IRWXU, qPrintable(folder));
        // With a mask of 0 an ordinary new file would usually be 0666, so 0600 must have been
        // asked for explicitly.
        QCOMPARE(modeOf(docsFolder() + QStringLiteral("/lumetra.htm")) & 07777, mode_t(0600));
    }
};

// Uses the GUI variant of the test's main, because laying out text for the PDF reports needs a
// QGuiApplication.
LUMETRA_GUI_TEST_MAIN(TestFaultsLinks)
#include "tst_faults_links.moc"
