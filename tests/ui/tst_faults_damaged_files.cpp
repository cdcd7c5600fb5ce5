// Files the program reads at every start and writes on the way, damaged or
// replaced by something that is not a file: "@Variant(...)" values in the
// settings, FIFOs where settings, the help marker or a report belong, help
// pages cut short by a full disk or left from another build of the site,
// and part files of a print that was killed. The settings cases run through
// the real event loop, in this process and in the started program.

#include "support/lumetra_test.h"

#include "storage/help_extractor.h"
#include "ui/main_window.h"
#include "report/report_pdf_writer.h"
#include "storage/settings_file_guard.h"
#include "storage/settings_manager.h"
#include "ui/widgets/report_failure_box.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <memory>

#include <sys/stat.h>

namespace {

const QString kResourceRoot = QStringLiteral(":/resources/docs");

// The 63-byte file fuzzing found: a list claiming about two billion entries.
QByteArray hugeListFile()
{
    return QByteArray::fromBase64(
        "W1NldHRpbmdzNFhdCnN0cmluZz1AVmFyaWFudChcMFwwXDBceDl/AAAAAAAANlx4N2ZceGY4AAAAADDcMCk=");
}

QByteArray hugeListValue()
{
    const QByteArray file = hugeListFile();
    return file.mid(file.indexOf('=') + 1);
}

// Good keys around two damaged ones, one of them a key the program fills in.
QByteArray damagedCompleteFile()
{
    return "[Custom]\ncolour=blue\n\n[Settings]\navgItemIdSize=48\nkeySectionSize=" + hugeListValue()
        + "\n\n[Settings4X]\nint8=20\nstring=@ByteArray(abc)\n";
}

QString appDataFolder(const QString& home = QString())
{
    if (home.isEmpty())
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return home + QStringLiteral("/.local/share/Tarnwick/LumetraCalculator");
}

QString settingsPath(const QString& home = QString())
{
    return appDataFolder(home) + QStringLiteral("/settings.ini");
}

QString docsFolder(const QString& home = QString())
{
    return appDataFolder(home) + QStringLiteral("/docs");
}

QStringList damagedCopies(const QString& home = QString())
{
    return QDir(appDataFolder(home)).entryList({QStringLiteral("settings.ini.damaged-*")}, QDir::Files);
}

bool makeFifo(const QString& path)
{
    return QDir().mkpath(QFileInfo(path).absolutePath()) && ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

bool isFifo(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

QStringList filesBelow(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(root.size() + 1);
    files.sort();
    return files;
}

bool setModified(const QString& path, const QDateTime& time)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.setFileTime(time, QFileDevice::FileModificationTime);
}

// Lets the event loop deliver what is posted now, QSettings' deferred write
// among it, and returns.
void runEventLoopOnce()
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}

const QByteArray kLoopReached = QByteArrayLiteral("Deferred settings write handled");

struct ProgramRun {
    bool reachedEventLoop = false;
    bool stillRunning = false;
    QByteArray output;
};

// Starts the built program on a home folder of its own and ends it once its
// event loop has handed over QSettings' deferred write, which the program
// reports on its log when asked to. The deadline only bounds a failure.
ProgramRun runProgram(const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/.runtime"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("lumetra.settings.file.debug=true"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    QDir().mkpath(home + QStringLiteral("/.runtime"));
    QFile::setPermissions(home + QStringLiteral("/.runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    ProgramRun run;
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.setWorkingDirectory(home);
    program.start(QStringLiteral(LUMETRA_APP_BINARY), QStringList());
    if (!program.waitForStarted(30000))
        return run;
    const QDeadlineTimer deadline(60000);
    while (!run.output.contains(kLoopReached) && program.state() == QProcess::Running && !deadline.hasExpired()) {
        program.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
        run.output += program.readAll();
    }
    run.reachedEventLoop = run.output.contains(kLoopReached);
    run.stillRunning = program.state() == QProcess::Running;
    program.terminate();
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished(30000);
    }
    run.output += program.readAll();
    return run;
}

} // namespace

class TestFaultsDamagedFiles : public QObject {
    Q_OBJECT

    std::unique_ptr<LumetraTest::TmpfsMount> mount;
    QList<QUrl> openedUrls;

    QString freshHome(const char* name)
    {
        const QString home = LumetraTest::isolatedHome() + QStringLiteral("/program-") + QLatin1String(name);
        QDir(home).removeRecursively();
        return QDir().mkpath(home) ? home : QString();
    }

    static void verifyRun(const ProgramRun& run)
    {
        QVERIFY2(run.reachedEventLoop, run.output.constData());
        QVERIFY2(run.stillRunning, run.output.constData());
        QVERIFY2(!run.output.contains("terminate called"), run.output.constData());
    }

private slots:
    void init()
    {
        LumetraTest::ModalAnswerer::instance().reset();
        mount.reset();
        SettingsFileGuard::forgetRun();
        QDir(docsFolder()).removeRecursively();
        QFile::remove(settingsPath());
        for (const QString& copy : damagedCopies())
            QFile::remove(appDataFolder() + QLatin1Char('/') + copy);
        openedUrls.clear();
        MainWindow::setUrlOpener([this](const QUrl& url) {
            openedUrls << url;
            return true;
        });
    }

    void cleanup()
    {
        mount.reset();
        MainWindow::setUrlOpener(nullptr);
        QFile::remove(settingsPath());
    }

    // The exact text Qt would decode, and what it leaves alone.
    void encodedValuesAreFound_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QByteArray>("cleaned");

        QTest::newRow("plain values") << QByteArray("[Settings]\na=1\nb=@@Variant(x)\nc=/home/@Variant(\n")
                                      << QStringList() << QByteArray("[Settings]\na=1\nb=@@Variant(x)\nc=/home/@Variant(\n");
        QTest::newRow("general section") << QByteArray("x=@Variant(\\0)\ny=2\n") << QStringList{"x"}
                                         << QByteArray("y=2\n");
        QTest::newRow("quoted, escaped and in a list")
            << QByteArray("[S]\na=\"@ByteArray(q)\"\nb=\\x40Variant(\\0)\nc=1, @Variant(\\0)\nd=\\100Variant(\\0)\ne=3")
            << QStringList{"S/a", "S/b", "S/c", "S/d"} << QByteArray("[S]\ne=3");
        QTest::newRow("continued line") << QByteArray("[S]\na=@Var\\\niant(\\0)\nb=1\r\n") << QStringList{"S/a"}
                                        << QByteArray("[S]\nb=1\r\n");
    }

    void encodedValuesAreFound()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, keys);
        QFETCH(QByteArray, cleaned);
        QByteArray result;
        QCOMPARE(SettingsFileGuard::findEncodedValues(text, &result), keys);
        QCOMPARE(result, cleaned);
    }

    // The damaged values go, the rest stays, a copy of the damaged file is
    // kept once, and nothing the event loop does afterwards can throw.
    void damagedSettingsSurviveTheEventLoop_data()
    {
        QTest::addColumn<bool>("editedWhileRunning");
        QTest::newRow("damaged at the start") << false;
        QTest::newRow("damaged while running, then saved") << true;
    }

    void damagedSettingsSurviveTheEventLoop()
    {
        QFETCH(bool, editedWhileRunning);
        const QByteArray damaged = damagedCompleteFile();
        if (!editedWhileRunning)
            QVERIFY(LumetraTest::writeFile(settingsPath(), damaged));

        {
            SettingsManager manager;
            manager.initializeReportPath();
            manager.initializeDefaults();
            runEventLoopOnce();
            if (editedWhileRunning) {
                QVERIFY(LumetraTest::writeFile(settingsPath(), damaged));
                QVERIFY(setModified(settingsPath(), QDateTime::currentDateTime().addSecs(5)));
                manager.setCoefString4x(2);
                runEventLoopOnce();
            }
            QCOMPARE(manager.getKeySectionSize(), 32768);
            QCOMPARE(manager.getAvgItemIdSize(), 48);
            QCOMPARE(manager.getValue(QStringLiteral("Custom/colour")).toString(), QStringLiteral("blue"));
        }

        const QStringList copies = damagedCopies();
        QCOMPARE(copies.size(), 1);
        QCOMPARE(LumetraTest::readFile(appDataFolder() + QLatin1Char('/') + copies.front()), damaged);
        const QByteArray rewritten = LumetraTest::readFile(settingsPath());
        QVERIFY2(!rewritten.contains("@Variant(") && !rewritten.contains("@ByteArray("), rewritten.constData());
        QVERIFY(rewritten.contains("colour=blue"));
        QVERIFY(rewritten.contains("int8=20"));

        // The next start finds nothing to repair.
        SettingsManager next;
        runEventLoopOnce();
        QCOMPARE(damagedCopies().size(), 1);
    }

    // On a read-only file system nothing can be repaired: the file stays as
    // it was, the store runs on its defaults, and no write is attempted.
    void damagedSettingsThatCannotBeRepaired()
    {
        const QByteArray damaged = damagedCompleteFile();
        mount = std::make_unique<LumetraTest::TmpfsMount>();
        if (!mount->mount(appDataFolder(), "1m"))
            QSKIP(qPrintable("cannot mount a tmpfs here: " + mount->error()));
        QVERIFY(LumetraTest::writeFile(settingsPath(), damaged));
        QVERIFY2(mount->makeReadOnly(), qPrintable(mount->error()));

        {
            SettingsManager manager;
            manager.initializeDefaults();
            manager.setKeySectionSize(1024);
            runEventLoopOnce();
            QCOMPARE(manager.getAvgItemIdSize(), 40);
        }
        QCOMPARE(LumetraTest::readFile(settingsPath()), damaged);
        QVERIFY(damagedCopies().isEmpty());
    }

    // The real program: it shows its window and runs its loop with the
    // damaged file, repairs it once, and starts cleanly the next time.
    void programStartsWithDamagedSettings()
    {
        const QString home = freshHome("damaged");
        QVERIFY(!home.isEmpty());
        const QByteArray damaged = damagedCompleteFile();
        QVERIFY(LumetraTest::writeFile(settingsPath(home), damaged));

        verifyRun(runProgram(home));
        const QStringList copies = damagedCopies(home);
        QCOMPARE(copies.size(), 1);
        QCOMPARE(LumetraTest::readFile(appDataFolder(home) + QLatin1Char('/') + copies.front()), damaged);
        const QByteArray rewritten = LumetraTest::readFile(settingsPath(home));
        QVERIFY(!rewritten.contains("@Variant("));
        QVERIFY(rewritten.contains("keySectionSize=32768"));
        QVERIFY(rewritten.contains("avgItemIdSize=48"));

        // A key to fill in again gives the next start a deferred write to report.
        QVERIFY(LumetraTest::writeFile(settingsPath(home), QByteArray(rewritten).replace("coefString3X=1\n", "")));
        verifyRun(runProgram(home));
        QCOMPARE(damagedCopies(home).size(), 1);
        QVERIFY(LumetraTest::readFile(settingsPath(home)).contains("coefString3X=1"));
    }

    // A FIFO opened for reading would wait for a writer that never comes.
    void programStartsWithFifos_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("settings.ini") << QStringLiteral("settings.ini");
        QTest::newRow("help marker") << QStringLiteral("docs/.version");
    }

    void programStartsWithFifos()
    {
        QFETCH(QString, where);
        const QString home = freshHome(where == QLatin1String("settings.ini") ? "fifo-settings" : "fifo-marker");
        QVERIFY(!home.isEmpty());
        const QString fifo = appDataFolder(home) + QLatin1Char('/') + where;
        QVERIFY(makeFifo(fifo));

        const ProgramRun run = runProgram(home);
        verifyRun(run);
        if (where == QLatin1String("settings.ini")) {
            // Left as it is; this run kept its settings in memory.
            QVERIFY(isFifo(fifo));
            QVERIFY(run.output.contains("Settings file is not a regular file, using the defaults:"));
            QVERIFY(QFileInfo(docsFolder(home) + QStringLiteral("/lumetra.htm")).size() > 0);
        } else {
            QCOMPARE(LumetraTest::readFile(fifo), QByteArray("1.0.0.0"));
            QVERIFY(QFileInfo(settingsPath(home)).isFile());
        }
    }

    void reportOntoAFifoFailsAtOnce()
    {
        const QString folder = LumetraTest::isolatedHome() + QStringLiteral("/fifo-report");
        const QString target = folder + QStringLiteral("/report.pdf");
        QVERIFY(makeFifo(target));

        LumetraTest::ModalAnswerer::instance().expectMessageBox();
        // The box the window shows for a failure.
        ReportPdfWriter writer;
        writer.setFailureHandler([](const ReportFailure& failure) { showReportFailureBox(nullptr, failure); });
        QVERIFY(!writer.writeHtml(QStringLiteral("<html><body><p>x</p></body></html>"), target));

        const auto& records = LumetraTest::ModalAnswerer::instance().records();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.front().title, QStringLiteral("Критическая ошибка"));
        QCOMPARE(records.front().text, QStringLiteral("Ошибка при генерации PDF отчета."));
        QVERIFY(isFifo(target));
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("report.pdf")});
    }

    // A disk that fills up during the first start: no page is left partly
    // written, no marker claims the copy complete, and the next start with
    // space finishes it.
    void fullDiskAtFirstStart()
    {
        mount = std::make_unique<LumetraTest::TmpfsMount>();
        if (!mount->mount(docsFolder(), "256k"))
            QSKIP(qPrintable("cannot mount a tmpfs here: " + mount->error()));

        extractDocsIfNeeded();
        HelpExtractor::extractSiteIfNeeded(HelpLanguage::English);
        const QStringList written = filesBelow(docsFolder());
        QVERIFY(!written.isEmpty());
        QVERIFY(!written.contains(QStringLiteral(".version")));
        QVERIFY(!written.contains(QStringLiteral("en/.version")));
        for (const QString& file : written) {
            QVERIFY2(LumetraTest::readFile(docsFolder() + QLatin1Char('/') + file)
                         == LumetraTest::readFile(kResourceRoot + QLatin1Char('/') + file),
                     qPrintable(file));
        }

        mount.reset();
        QDir(docsFolder()).removeRecursively();
        extractDocsIfNeeded();
        QCOMPARE(LumetraTest::readFile(docsFolder() + QStringLiteral("/.version")), QByteArray("1.0.0.0"));
        // The English site waits for the English interface; then it is whole too.
        const int englishFiles = filesBelow(kResourceRoot + QStringLiteral("/en")).size();
        QCOMPARE(filesBelow(docsFolder()).size(), filesBelow(kResourceRoot).size() - englishFiles + 2);
        HelpExtractor::extractSiteIfNeeded(HelpLanguage::English);
        QCOMPARE(LumetraTest::readFile(docsFolder() + QStringLiteral("/en/.version")), QByteArray("1.0.0.0"));
        QCOMPARE(filesBelow(docsFolder()).size(), filesBelow(kResourceRoot).size() + 4);
    }

    void emptyPageIsNeverOpened()
    {
        // The page of the 4X tab, which the help button opens.
        QVERIFY(LumetraTest::writeFile(docsFolder() + QStringLiteral("/4x_format_1.htm"), QByteArray()));
        MainWindow window;
        window.show();
        LumetraTest::ModalAnswerer::instance().expectMessageBox();
        window.findChild<QPushButton*>(QStringLiteral("btnHelp"))->click();

        const auto& records = LumetraTest::ModalAnswerer::instance().records();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.front().text,
                 QStringLiteral("Файл справки не найден по пути: ") + docsFolder() + QStringLiteral("/4x_format_1.htm"));
        QVERIFY(openedUrls.isEmpty());
    }

    // Pages of another build under the same version number are replaced.
    void otherBuildOfTheSiteIsReplaced()
    {
        extractDocsIfNeeded();
        const QString fingerprintFile = docsFolder() + QStringLiteral("/.fingerprint");
        QCOMPARE(QString::fromUtf8(LumetraTest::readFile(fingerprintFile)), HelpExtractor::siteFingerprint());
        QCOMPARE(HelpExtractor::siteFingerprint().size(), 64);

        const QString page = docsFolder() + QStringLiteral("/lumetra.htm");
        QVERIFY(LumetraTest::writeFile(page, "<html>older build</html>"));
        QVERIFY(LumetraTest::writeFile(fingerprintFile, "fingerprint of an older build"));
        extractDocsIfNeeded();
        QCOMPARE(LumetraTest::readFile(page), LumetraTest::readFile(kResourceRoot + QStringLiteral("/lumetra.htm")));
        QCOMPARE(QString::fromUtf8(LumetraTest::readFile(fingerprintFile)), HelpExtractor::siteFingerprint());

        // The same build leaves the copy alone.
        QVERIFY(LumetraTest::writeFile(page, "<html>changed by the user</html>"));
        extractDocsIfNeeded();
        QCOMPARE(LumetraTest::readFile(page), QByteArray("<html>changed by the user</html>"));
    }

    // Part files of a print that was killed go before the next report; one
    // that may belong to a print running right now stays.
    void staleReportPartsAreRemoved()
    {
        const QString folder = LumetraTest::isolatedHome() + QStringLiteral("/parts");
        const QString stale = folder + QStringLiteral("/.LumetraCalcReport-AbCdEf.part");
        const QString fresh = folder + QStringLiteral("/.LumetraCalcReport-GhIjKl.part");
        const QString other = folder + QStringLiteral("/.other.part");
        for (const QString& path : {stale, fresh, other})
            QVERIFY(LumetraTest::writeFile(path, "partial"));
        const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
        QVERIFY(setModified(stale, hourAgo));
        QVERIFY(setModified(other, hourAgo));

        QVERIFY(ReportPdfWriter().writeHtml(QStringLiteral("<html><body><p>x</p></body></html>"),
                                            folder + QStringLiteral("/report.pdf")));
        QVERIFY(!QFileInfo::exists(stale));
        QVERIFY(QFileInfo::exists(fresh));
        QVERIFY(QFileInfo::exists(other));
        QVERIFY(QFileInfo(folder + QStringLiteral("/report.pdf")).size() > 0);
    }
};

LUMETRA_TEST_MAIN(TestFaultsDamagedFiles)
#include "tst_faults_damaged_files.moc"
