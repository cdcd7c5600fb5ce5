// Whether the program may open its window: the platform Qt will choose, its
// display tried for real, and the one line said when there is none.

#include "ui/display_check.h"
#include "support/lumetra_test.h"

#include <QTemporaryDir>
#include <QTranslator>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

// A display number nothing listens on: no X socket of that number exists.
const QString kDeadDisplay = QStringLiteral(":987");

// Only the listed variables are present, so a row's outcome does not depend on the session the
// tests run in. Each string is split at its first equals sign: "A=b=c" gives name A and value
// "b=c", and "QT_QPA_PLATFORM=" gives a variable that is set but empty.
QProcessEnvironment environmentOf(const QStringList& variables)
{
    QProcessEnvironment environment;
    for (const QString& variable : variables)
        environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    return environment;
}

// A Unix socket that takes connections, as a compositor's does, while it lives.
class ListeningSocket {
public:
    // Binding creates the socket file at the given path. No accept call is needed: once listen
    // succeeds, the kernel completes incoming connections and holds them in the backlog.
    explicit ListeningSocket(const QString& path)
    {
        const QByteArray encoded = QFile::encodeName(path);
        // Zeroing the structure supplies the null that ends the path, since memcpy copies only the
        // encoded characters.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, encoded.constData(), static_cast<std::size_t>(encoded.size()));
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // The steps run in order and stop at the first failure, leaving listening_ false. The
        // constructor reports nothing itself, so a test has to check listening() before relying on
        // the socket.
        listening_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0
            && ::listen(fd_, 4) == 0;
    }
    // Closing ends the listening but does not unlink the path. waylandSocket() depends on that
    // leftover file.
    ~ListeningSocket()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // The object owns its descriptor; a copy would close the same number a second time.
    ListeningSocket(const ListeningSocket&) = delete;
    ListeningSocket& operator=(const ListeningSocket&) = delete;
    bool listening() const { return listening_; }

private:
    int fd_ = -1;
    bool listening_ = false;
};

// The defaults describe a failed run, so a result returned before the fields are filled cannot
// match the normal exit with code 1 that the test expects.
struct ProgramRun {
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QString standardError;
    QByteArray standardOutput;
};

// Runs the real binary in the inherited environment, with the display settings of the tester's own
// session taken out and the row's variables put in.
ProgramRun runProgram(const QStringList& variables, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without this, a tester's working display would let the program open its window and the call
    // would wait until the timeout.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        environment.remove(QLatin1String(name));
    // Set before the row's variables are inserted, so a row that names LC_ALL itself would win.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    for (const QString& variable : variables)
        environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QStringLiteral(LUMETRA_SOURCE_DIR));
    process.start(QStringLiteral(LUMETRA_APP_BINARY), arguments);
    ProgramRun run;
    // False means the program did not start or was still running after 60 seconds. The defaults go
    // back to the caller, and the QProcess destructor kills whatever still runs.
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitCode();
    run.exitStatus = process.exitStatus();
    run.standardError = QString::fromUtf8(process.readAllStandardError());
    run.standardOutput = process.readAllStandardOutput();
    return run;
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to fill its table. The early tests call DisplayCheck directly with made-up environments,
// liveXDisplay() and waylandSocket() give it real listeners, and the last two start the program
// and the start script and compare their error output with the hint DisplayCheck builds in this
// process.
class TestDisplayCheck : public QObject {
    Q_OBJECT

private slots:
    void platformsToTry_data()
    {
        // The column names and types must match the QFETCH and QTEST calls in the test slot; a
        // mismatch shows up only when the test runs.
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("platforms");

        const QStringList xcb{QStringLiteral("xcb")};
        QTest::newRow("nothing set: xcb") << QStringList() << QStringList() << xcb;
        QTest::newRow("X11 session") << QStringList{"XDG_SESSION_TYPE=x11"} << QStringList() << xcb;
        // The order is part of the expectation: wayland comes first and xcb is the fallback.
        QTest::newRow("Wayland session tries Wayland first")
            << QStringList{"XDG_SESSION_TYPE=wayland"} << QStringList() << QStringList{"wayland", "xcb"};
        QTest::newRow("a text console") << QStringList{"XDG_SESSION_TYPE=tty"} << QStringList() << xcb;
        QTest::newRow("WAYLAND_DISPLAY alone chooses nothing")
            << QStringList{"WAYLAND_DISPLAY=wayland-0"} << QStringList() << xcb;
        QTest::newRow("QT_QPA_PLATFORM over the session")
            << QStringList{"XDG_SESSION_TYPE=wayland", "QT_QPA_PLATFORM=offscreen"} << QStringList()
            << QStringList{"offscreen"};
        QTest::newRow("empty QT_QPA_PLATFORM counts as unset")
            << QStringList{"QT_QPA_PLATFORM="} << QStringList() << xcb;
        // The value splits at the semicolon into "Wayland-EGL:fullscreen" and " XCB". Dropping the
        // part after the colon, the space and the capitals leaves wayland-egl and xcb, in the
        // order given.
        QTest::newRow("a list, names in any case, arguments dropped")
            << QStringList{"QT_QPA_PLATFORM=Wayland-EGL:fullscreen; XCB"} << QStringList()
            << QStringList{"wayland-egl", "xcb"};
        QTest::newRow("-platform over QT_QPA_PLATFORM")
            << QStringList{"QT_QPA_PLATFORM=offscreen"} << QStringList{"-platform", "xcb"} << xcb;
        QTest::newRow("--platform, the last one counts")
            << QStringList() << QStringList{"--platform", "vnc", "--platform", "minimal"} << QStringList{"minimal"};
        // Here "platform" is the value of --language and has no dash, so it must not be read as
        // the option.
        QTest::newRow("platform only as a value")
            << QStringList() << QStringList{"--language", "platform"} << xcb;
        QTest::newRow("-platform without a value") << QStringList() << QStringList{"-platform"} << xcb;
    }

    void platformsToTry()
    {
        QFETCH(QStringList, variables);
        QFETCH(QStringList, arguments);
        QTEST(DisplayCheck::platformsToTry(environmentOf(variables), arguments), "platforms");
    }

    // Each row lists fragments that the reason must contain, in that order, rather than its full
    // wording.
    void unreachableDisplays_data()
    {
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("reasonParts"); // empty: the window can open

        QTest::newRow("no display at all") << QStringList() << QStringList() << QStringList{"DISPLAY"};
        QTest::newRow("a display nothing listens on")
            << QStringList{"DISPLAY=" + kDeadDisplay} << QStringList() << QStringList{kDeadDisplay};
        // DISPLAY and the argument name different displays, so finding :987 in the reason shows
        // that the argument was the one tried.
        QTest::newRow("-display is what the xcb plugin opens")
            << QStringList{"DISPLAY=:0"} << QStringList{"-display", kDeadDisplay} << QStringList{kDeadDisplay};
        QTest::newRow("WAYLAND_DISPLAY does not open an X window")
            << QStringList{"WAYLAND_DISPLAY=wayland-0"} << QStringList() << QStringList{"DISPLAY"};
        // Both failures have to be reported, in the order the platforms were tried: first the
        // plugin's name, then the X display.
        QTest::newRow("a missing plugin, then X")
            << QStringList{"QT_QPA_PLATFORM=no-such-platform;xcb", "DISPLAY=" + kDeadDisplay} << QStringList()
            << QStringList{"«no-such-platform»", kDeadDisplay};
        QTest::newRow("a platform without a display") << QStringList{"QT_QPA_PLATFORM=offscreen"} << QStringList()
                                                      << QStringList();
        QTest::newRow("chosen by argument") << QStringList() << QStringList{"-platform", "offscreen"}
                                            << QStringList();
    }

    void unreachableDisplays()
    {
        QFETCH(QStringList, variables);
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, reasonParts);

        const QString reasons = DisplayCheck::unreachableDisplays(environmentOf(variables), arguments);
        if (reasonParts.isEmpty()) {
            QVERIFY2(reasons.isEmpty(), qPrintable(reasons));
            return;
        }
        // The reason has to fit into a message of one line.
        QVERIFY(!reasons.contains(QLatin1Char('\n')));
        // Each search starts just after the previous match, so the fragments must appear in order
        // and cannot overlap. With "«no-such-platform»" and ":987", a text that names the display
        // only before the plugin fails.
        int from = 0;
        for (const QString& part : reasonParts) {
            const int at = reasons.indexOf(part, from);
            QVERIFY2(at >= 0, qPrintable(reasons));
            from = at + part.size();
        }
    }

    // A display that answers must never be taken for a dead one: the window would not open at all.
    void liveXDisplay()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            QSKIP("Xvfb (package xvfb) is not installed");
        // If a check below fails and leaves the function early, the destructor of this object
        // kills the server.
        QProcess server;
        // -displayfd 1: the server takes a free number and writes it on its standard output.
        server.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "64x64x24"});
        QVERIFY(server.waitForStarted(10000));
        QByteArray number;
        // The number may arrive in pieces, such as "1" and then "2\n", so only the newline shows
        // that it is complete. The loop also ends when the server exits or stays silent for 20
        // seconds.
        while (!number.contains('\n') && server.waitForReadyRead(20000))
            number += server.readAllStandardOutput();
        QVERIFY2(!number.trimmed().isEmpty(), server.readAllStandardError().constData());
        const QString display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());

        // An empty string is the answer for a display that can be reached.
        QCOMPARE(DisplayCheck::unreachableDisplays(environmentOf({"DISPLAY=" + display}), {}), QString());
        // A Wayland session whose Qt lacks the Wayland plugin, or whose compositor is gone, still has X.
        QCOMPARE(DisplayCheck::unreachableDisplays(environmentOf({"DISPLAY=" + display, "XDG_SESSION_TYPE=wayland",
                                                                  "XDG_RUNTIME_DIR=/nonexistent"}),
                                                   {}),
                 QString());
        // The reverse of the -display row above: DISPLAY is dead, but the argument names the live
        // server, so nothing may be reported.
        QCOMPARE(DisplayCheck::unreachableDisplays(environmentOf({"DISPLAY=" + kDeadDisplay}), {"-display", display}),
                 QString());
        server.terminate();
        QVERIFY(server.waitForFinished(10000));
    }

    void waylandSocket()
    {
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        const QString socket = runtime.filePath(QStringLiteral("wayland-7"));

        // The same environment is checked three times: before the socket exists, while it listens
        // and after it has closed. Only the state of the socket changes the answer.
        const QProcessEnvironment named =
            environmentOf({"XDG_RUNTIME_DIR=" + runtime.path(), "WAYLAND_DISPLAY=wayland-7"});
        QVERIFY(DisplayCheck::waylandUnreachable(named).contains(socket));
        {
            // The inner block limits the listener's life; its destructor closes the socket at the
            // closing brace.
            const ListeningSocket compositor(socket);
            QVERIFY(compositor.listening());
            QCOMPARE(DisplayCheck::waylandUnreachable(named), QString());
            // An absolute WAYLAND_DISPLAY needs no runtime folder.
            QCOMPARE(DisplayCheck::waylandUnreachable(environmentOf({"WAYLAND_DISPLAY=" + socket})), QString());
        }
        // The socket file outlives its compositor: still nobody answers.
        QVERIFY(QFileInfo::exists(socket));
        // A check that looked only for the file would pass here; an actual connection attempt is
        // refused.
        QVERIFY(DisplayCheck::waylandUnreachable(named).contains(socket));

        // wayland-0 is the name when none is given.
        const ListeningSocket defaultCompositor(runtime.filePath(QStringLiteral("wayland-0")));
        QVERIFY(defaultCompositor.listening());
        QCOMPARE(DisplayCheck::waylandUnreachable(environmentOf({"XDG_RUNTIME_DIR=" + runtime.path()})), QString());
        // wayland-0 is listening at this point, yet a bare name cannot be turned into a path
        // without the runtime folder, so the reason has to name that variable.
        QVERIFY(DisplayCheck::waylandUnreachable(environmentOf({"WAYLAND_DISPLAY=wayland-0"}))
                    .contains(QStringLiteral("XDG_RUNTIME_DIR")));
        // A connection handed over by the starter is taken on trust.
        QCOMPARE(DisplayCheck::waylandUnreachable(environmentOf({"WAYLAND_SOCKET=5"})), QString());
    }

    void virtualDisplayCommand()
    {
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        // The space in the folder name is what makes the quotes in the expected command necessary.
        const QString checkout = scratch.filePath(QStringLiteral("my sources"));
        for (const char* file : {"CMakeLists.txt", "scripts/start.sh", "build/LumetraCalculator"}) {
            const QString path = checkout + QLatin1Char('/') + QLatin1String(file);
            // mkpath creates the missing parent folders and also succeeds when they already exist.
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QVERIFY(LumetraTest::writeFile(path, QByteArray()));
        }
        const QString built = checkout + QStringLiteral("/build/LumetraCalculator");

        // From the checkout the start script builds first; elsewhere its full path, quoted for the shell.
        QCOMPARE(DisplayCheck::virtualDisplayCommand(built, checkout), QStringLiteral("xvfb-run ./scripts/start.sh"));
        // The expected path is canonical because the temporary folder may itself be reached
        // through a symbolic link.
        QCOMPARE(DisplayCheck::virtualDisplayCommand(built, scratch.path()),
                 QStringLiteral("xvfb-run '%1/scripts/start.sh'").arg(QDir(checkout).canonicalPath()));
        // For a program in /usr/bin the bare name is enough; the /opt/tools case below keeps the
        // full path, unquoted because it has no special characters.
        QCOMPARE(DisplayCheck::virtualDisplayCommand(QStringLiteral("/usr/bin/LumetraCalculator"), scratch.path()),
                 QStringLiteral("xvfb-run LumetraCalculator"));
        QCOMPARE(DisplayCheck::virtualDisplayCommand(QStringLiteral("/opt/tools/LumetraCalculator"), scratch.path()),
                 QStringLiteral("xvfb-run /opt/tools/LumetraCalculator"));
    }

    // The program itself, with a display that does not answer or none at
    // all, says the hint in the language asked for instead of letting Qt abort.
    void programWithoutDisplay_data()
    {
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<QStringList>("arguments");
        // "ru" stands for the untranslated text, for which the test loads no translator; "en"
        // makes it load the English one.
        QTest::addColumn<QString>("language");

        QTest::newRow("dead DISPLAY") << QStringList{"DISPLAY=" + kDeadDisplay} << QStringList() << "ru";
        QTest::newRow("no display") << QStringList() << QStringList() << "ru";
        QTest::newRow("Wayland session, dead DISPLAY")
            << QStringList{"XDG_SESSION_TYPE=wayland", "DISPLAY=" + kDeadDisplay} << QStringList() << "ru";
        QTest::newRow("in English, with a project")
            << QStringList{"DISPLAY=" + kDeadDisplay}
            << QStringList{"--language", "en",
                           QStringLiteral(LUMETRA_SOURCE_DIR "/examples/boiler_house_3_sources.lumetra")}
            << "en";
    }

    void programWithoutDisplay()
    {
        QFETCH(QStringList, variables);
        QFETCH(QStringList, arguments);
        QFETCH(QString, language);

        const ProgramRun run = runProgram(variables, arguments);
        // An abort inside Qt ends the process by a signal, which QProcess reports as CrashExit, so
        // this separates a deliberate exit from an abort.
        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.standardOutput.isEmpty());

        // The expected hint is built in this process, so the translator has to be installed here
        // before missingDisplayHint() is called.
        QTranslator english;
        if (language == QLatin1String("en")) {
            QVERIFY(english.load(QStringLiteral(":/resources/translations/memory_calculator_en.qm")));
            QCoreApplication::installTranslator(&english);
        }
        QProcessEnvironment environment = environmentOf(variables);
        const QString expected = DisplayCheck::missingDisplayHint(
            environment, arguments, QStringLiteral(LUMETRA_APP_BINARY), QStringLiteral(LUMETRA_SOURCE_DIR));
        // Taken out again so that later tests see untranslated text; when none was installed, the
        // call does nothing.
        QCoreApplication::removeTranslator(&english);
        // The match is exact, so one extra line on standard error, such as a Qt warning, fails the
        // test.
        QCOMPARE(run.standardError, expected + QLatin1Char('\n'));
        // From the checkout, the command that builds and starts it.
        QVERIFY2(run.standardError.endsWith(QStringLiteral(": xvfb-run ./scripts/start.sh\n")),
                 qPrintable(run.standardError));
        // Checks both directions: the English words must appear for "en" and must be absent for
        // "ru". The comparison above could not notice a translation missing on both sides.
        QCOMPARE(run.standardError.contains(QStringLiteral("Start the program")), language == QLatin1String("en"));
    }

    // The start script says the program's own line before it spends a minute building.
    void startScriptWithoutDisplay_data()
    {
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("language");

        // The two English rows pass the language in different forms, as a separate argument and
        // joined by an equals sign; the script must understand both.
        QTest::newRow("dead DISPLAY") << QStringList{"DISPLAY=" + kDeadDisplay} << QStringList() << "ru";
        QTest::newRow("no display, in English") << QStringList() << QStringList{"--language", "en"} << "en";
        QTest::newRow("Wayland session without a compositor")
            << QStringList{"XDG_SESSION_TYPE=wayland", "XDG_RUNTIME_DIR=/nonexistent", "DISPLAY=" + kDeadDisplay}
            << QStringList{"--language=en"} << "en";
    }

    void startScriptWithoutDisplay()
    {
        QFETCH(QStringList, variables);
        QFETCH(QStringList, arguments);
        QFETCH(QString, language);

        // Stand-ins that fail loudly, should the script get as far as installing or building.
        QTemporaryDir stubs;
        QVERIFY(stubs.isValid());
        for (const char* tool : {"cmake", "apt-get", "sudo"}) {
            const QString path = stubs.filePath(QLatin1String(tool));
            QVERIFY(LumetraTest::writeFile(path, "#!/bin/sh\nexit 99\n"));
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        // Starts empty, unlike runProgram(), so the script sees only PATH, HOME and the row's
        // variables.
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"), stubs.path() + QStringLiteral(":/usr/bin:/bin"));
        environment.insert(QStringLiteral("HOME"), LumetraTest::isolatedHome());
        for (const QString& variable : variables)
            environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
        QProcess script;
        script.setProcessEnvironment(environment);
        script.setWorkingDirectory(QStringLiteral(LUMETRA_SOURCE_DIR));
        script.start(QStringLiteral("bash"), QStringList{QStringLiteral("scripts/start.sh")} + arguments);
        QVERIFY(script.waitForFinished(60000));
        QCOMPARE(script.exitStatus(), QProcess::NormalExit);
        QCOMPARE(script.exitCode(), 1);

        // Word for word what the built program would say, in the same language.
        QTranslator english;
        if (language == QLatin1String("en")) {
            QVERIFY(english.load(QStringLiteral(":/resources/translations/memory_calculator_en.qm")));
            QCoreApplication::installTranslator(&english);
        }
        const QString expected = DisplayCheck::missingDisplayHint(
            environmentOf(variables), arguments, QStringLiteral(LUMETRA_SOURCE_DIR "/build/LumetraCalculator"),
            QStringLiteral(LUMETRA_SOURCE_DIR));
        QCoreApplication::removeTranslator(&english);
        QCOMPARE(QString::fromUtf8(script.readAllStandardError()), expected + QLatin1Char('\n'));
        QVERIFY(script.readAllStandardOutput().isEmpty());
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file;
// without it the class's meta-object code would be missing at link time.
LUMETRA_TEST_MAIN(TestDisplayCheck)
#include "tst_display_check.moc"
