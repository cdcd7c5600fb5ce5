// The program's log, seen from outside: the window says nothing on its
// standard streams unless --verbose, not even Qt's own warnings, and
// --verbose shows them.

#include "support/lumetra_test_core.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>

namespace {

const QString kProject = QStringLiteral(LUMETRA_SOURCE_DIR "/examples/boiler_house_3_sources.lumetra");

struct WindowRun {
    bool projectRemembered = false;
    QByteArray output; // standard output and standard error together
};

// Starts the window on the example project, headless, with a home of its own
// and no XDG_RUNTIME_DIR (which makes Qt warn), and ends it once the project
// is in the settings' recent list: that is written from the event loop, after
// everything the opening logs.
WindowRun runWindow(const QString& home, const QStringList& options)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Rules that would open every category do not reopen a silent log.
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*=true"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));

    const QString settings = home + QStringLiteral("/.local/share/Tarnwick/LumetraCalculator/settings.ini");
    WindowRun run;
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.setWorkingDirectory(home);
    program.start(QStringLiteral(LUMETRA_APP_BINARY), options + QStringList{kProject});
    if (!program.waitForStarted(30000))
        return run;
    const QDeadlineTimer deadline(60000);
    while (program.state() == QProcess::Running && !deadline.hasExpired()) {
        if (LumetraTest::readFile(settings).contains(QFile::encodeName(kProject))) {
            run.projectRemembered = true;
            break;
        }
        program.waitForReadyRead(50);
        run.output += program.readAll();
    }
    program.terminate();
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished(30000);
    }
    run.output += program.readAll();
    return run;
}

} // namespace

class TestProgramLog : public QObject {
    Q_OBJECT

    QString freshHome(const char* name)
    {
        const QString home = LumetraTest::isolatedHome() + QStringLiteral("/window-") + QLatin1String(name);
        QDir(home).removeRecursively();
        return QDir().mkpath(home) ? home : QString();
    }

private slots:
    void windowIsSilent()
    {
        const WindowRun run = runWindow(freshHome("silent"), {});
        QVERIFY2(run.projectRemembered, run.output.constData());
        QCOMPARE(run.output, QByteArray());
    }

    void verboseShowsQtsMessagesAndTheProgramsOwn()
    {
        const WindowRun run = runWindow(freshHome("verbose"), {QStringLiteral("--verbose")});
        QVERIFY2(run.projectRemembered, run.output.constData());
        // Qt's own warning, and the program's line about the project it opened.
        QVERIFY2(run.output.contains("XDG_RUNTIME_DIR not set"), run.output.constData());
        QVERIFY2(run.output.contains(QFile::encodeName(kProject)), run.output.constData());
    }
};

LUMETRA_CORE_TEST_MAIN(TestProgramLog)
#include "tst_program_log.moc"
