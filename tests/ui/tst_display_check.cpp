// Whether the program may open its window, from the environment and the
// command line it was started with.

#include "ui/display_check.h"
#include "support/lumetra_test.h"

class TestDisplayCheck : public QObject {
    Q_OBJECT

private slots:
    void missingDisplayHint_data()
    {
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("canOpenWindow");

        QTest::newRow("nothing set") << QStringList() << QStringList() << false;
        QTest::newRow("X display") << QStringList{"DISPLAY=:0"} << QStringList() << true;
        QTest::newRow("Wayland display") << QStringList{"WAYLAND_DISPLAY=wayland-0"} << QStringList() << true;
        QTest::newRow("platform chosen") << QStringList{"QT_QPA_PLATFORM=offscreen"} << QStringList() << true;
        QTest::newRow("empty values count as unset")
            << QStringList{"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="} << QStringList() << false;
        QTest::newRow("unrelated variables") << QStringList{"HOME=/root", "TERM=xterm", "XDG_SESSION_TYPE=tty"}
                                            << QStringList() << false;
        QTest::newRow("-platform argument") << QStringList() << QStringList{"-platform", "offscreen"} << true;
        QTest::newRow("--platform argument") << QStringList() << QStringList{"--platform", "vnc"} << true;
        QTest::newRow("platform only as a value") << QStringList() << QStringList{"--lang", "platform"} << false;
    }

    void missingDisplayHint()
    {
        QFETCH(QStringList, variables);
        QFETCH(QStringList, arguments);
        QFETCH(bool, canOpenWindow);

        QProcessEnvironment environment;
        for (const QString& variable : variables)
            environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));

        const QString hint = DisplayCheck::missingDisplayHint(environment, arguments);
        if (canOpenWindow) {
            QVERIFY2(hint.isEmpty(), qPrintable(hint));
            return;
        }
        // One line that names both ways out.
        QVERIFY(!hint.contains(QLatin1Char('\n')));
        QVERIFY(hint.contains(QStringLiteral("графического сеанса")));
        QVERIFY(hint.contains(QStringLiteral("xvfb-run LumetraCalculator")));
    }

    // The program itself, started without any display, says the hint instead
    // of letting Qt abort.
    void programWithoutDisplay()
    {
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../LumetraCalculator");
        if (!QFileInfo(program).isExecutable())
            QSKIP("the program is not built next to the tests");

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QLatin1String(name));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, QStringList());
        QVERIFY(process.waitForFinished(60000));

        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
                 DisplayCheck::missingDisplayHint(QProcessEnvironment(), QStringList()) + QLatin1Char('\n'));
        QVERIFY(process.readAllStandardOutput().isEmpty());
    }
};

LUMETRA_TEST_MAIN(TestDisplayCheck)
#include "tst_display_check.moc"
