// The program's arguments: every mode and option, Qt's own options left to
// Qt, and every usage error refused with a reason.

#include "cli/command_line.h"
#include "support/lumetra_test.h"

Q_DECLARE_METATYPE(CommandLineMode)
Q_DECLARE_METATYPE(OutputKind)

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void usageErrors_data();
    void usageErrors();
    void qtOptionsAreTakenOut_data();
    void qtOptionsAreTakenOut();
    void helpNamesEveryOption();
};

void CommandLineTest::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLineMode>("mode");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("format"); // empty: every format
    QTest::addColumn<OutputKind>("output");
    QTest::addColumn<bool>("steps");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("language");

    const auto row = [](const char* name, const QStringList& arguments, CommandLineMode mode, const QString& file,
                        const QString& format = QString(), OutputKind output = OutputKind::Text, bool steps = false,
                        const QString& report = QString(), const QString& language = QStringLiteral("ru")) {
        QTest::newRow(name) << arguments << mode << file << format << output << steps << report << language;
    };
    using M = CommandLineMode;
    row("nothing: the window", {}, M::Window, QString());
    row("a project: the window", {"plant.lumetra"}, M::Window, "plant.lumetra");
    row("help", {"--help"}, M::Help, QString());
    row("short help", {"-h"}, M::Help, QString());
    row("help wins over calculate", {"--calculate", "x.lumetra", "--help"}, M::Help, QString());
    row("version", {"--version"}, M::Version, QString());
    row("calculate", {"--calculate", "a.lumetra"}, M::Calculate, "a.lumetra");
    row("calculate with =", {"--calculate=a b.lumetra"}, M::Calculate, "a b.lumetra");
    row("standard input", {"--calculate", "-"}, M::Calculate, "-");
    row("one format, json", {"--calculate", "a", "--format", "3x", "--output", "json"}, M::Calculate, "a", "3X",
        OutputKind::Json);
    row("csv with steps", {"--output=csv", "--steps", "--calculate", "a"}, M::Calculate, "a", QString(),
        OutputKind::Csv, true);
    row("report in English", {"--calculate", "a", "--report", "out.pdf", "--language", "en"}, M::Calculate, "a",
        QString(), OutputKind::Text, false, "out.pdf", "en");
    row("the window in English", {"--language", "en", "plant.lumetra"}, M::Window, "plant.lumetra", QString(),
        OutputKind::Text, false, QString(), "en");
    row("after Qt's options", {"-platform", "offscreen", "-style=fusion", "--calculate", "a", "-reverse"},
        M::Calculate, "a");
}

void CommandLineTest::parse()
{
    QFETCH(QStringList, arguments);
    arguments.prepend(QStringLiteral("LumetraCalculator"));
    const CommandLineRequest request = CommandLine::parse(arguments);
    QVERIFY2(request.error.isEmpty(), qPrintable(request.error));
    QTEST(request.mode, "mode");
    QTEST(request.projectFile, "file");
    QFETCH(QString, format);
    QCOMPARE(request.format ? storageFormatName(*request.format) : QString(), format);
    QTEST(request.output, "output");
    QTEST(request.steps, "steps");
    QTEST(request.reportPath, "report");
    QTEST(request.language, "language");
    // Only a named language overrides the one the window remembers.
    QCOMPARE(request.languageGiven, arguments.contains(QStringLiteral("--language")));
}

void CommandLineTest::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named"); // a piece of the message

    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << "frobnicate";
    QTest::newRow("calculate without a file") << QStringList{"--calculate"} << "calculate";
    QTest::newRow("two projects for the window") << QStringList{"a.lumetra", "b.lumetra"} << "";
    QTest::newRow("a second file to calculate") << QStringList{"--calculate", "a", "b"} << "b";
    QTest::newRow("unknown format") << QStringList{"--calculate", "a", "--format", "5X"} << "5X";
    QTest::newRow("unknown output") << QStringList{"--calculate", "a", "--output", "xml"} << "xml";
    QTest::newRow("unknown language") << QStringList{"--language", "de", "--version"} << "de";
    QTest::newRow("report without calculate") << QStringList{"--report", "x.pdf"} << "--report";
    QTest::newRow("format without calculate") << QStringList{"a.lumetra", "--format", "4X"} << "--format";
    QTest::newRow("steps without calculate") << QStringList{"--steps"} << "--steps";
    QTest::newRow("empty report path") << QStringList{"--calculate", "a", "--report="} << "--report";
}

void CommandLineTest::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    arguments.prepend(QStringLiteral("LumetraCalculator"));
    const CommandLineRequest request = CommandLine::parse(arguments);
    QCOMPARE(request.mode, CommandLineMode::UsageError);
    QVERIFY(!request.error.isEmpty());
    QVERIFY2(request.error.contains(named), qPrintable(request.error));
}

void CommandLineTest::qtOptionsAreTakenOut_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<bool>("platform");

    QTest::newRow("platform and its value") << QStringList{"p", "-platform", "offscreen", "a"} << QStringList{"p", "a"}
                                            << true;
    QTest::newRow("two dashes") << QStringList{"p", "--platform", "xcb", "--version"}
                                << QStringList{"p", "--version"} << true;
    QTest::newRow("value after =") << QStringList{"p", "-style=fusion", "-qmljsdebugger=port:1"} << QStringList{"p"}
                                   << false;
    QTest::newRow("flags") << QStringList{"p", "-reverse", "-nograb", "a"} << QStringList{"p", "a"} << false;
    QTest::newRow("our own options stay") << QStringList{"p", "--calculate", "-", "--format", "4X"}
                                          << QStringList{"p", "--calculate", "-", "--format", "4X"} << false;
    QTest::newRow("nothing after --") << QStringList{"p", "--", "-platform"} << QStringList{"p", "--", "-platform"}
                                      << false;
}

void CommandLineTest::qtOptionsAreTakenOut()
{
    QFETCH(QStringList, arguments);
    bool platform = false;
    QTEST(CommandLine::withoutQtOptions(arguments, &platform), "kept");
    QTEST(platform, "platform");
}

void CommandLineTest::helpNamesEveryOption()
{
    // The usage text, the manual page (where a dash is written "\-") and the reference all name every option.
    const QString help = CommandLine::helpText();
    const QString manual = QString::fromUtf8(
        LumetraTest::readFile(QStringLiteral(LUMETRA_SOURCE_DIR "/resources/linux/LumetraCalculator.1")));
    const QString reference =
        QString::fromUtf8(LumetraTest::readFile(QStringLiteral(LUMETRA_SOURCE_DIR "/docs/command-line.md")));
    for (const char* option : {"--help", "--version", "--calculate", "--format", "--output", "--steps", "--report",
                               "--language", "--verbose"}) {
        QVERIFY2(help.contains(QLatin1String(option)), option);
        QVERIFY2(manual.contains(QString::fromLatin1(option).replace(QLatin1String("-"), QLatin1String("\\-"))),
                 option);
        QVERIFY2(reference.contains(QLatin1Char('`') + QLatin1String(option)), option);
    }
    QCOMPARE(CommandLine::versionText(), QStringLiteral("LumetraCalculator 1.0.0.0"));
}

LUMETRA_TEST_MAIN(CommandLineTest)
#include "tst_command_line.moc"
