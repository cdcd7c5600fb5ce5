// The program's arguments: every mode and option, Qt's own options left to
// Qt, and every usage error (a conflict, an option outside its mode, what
// one project only can have) refused with a reason.

#include "cli/command_line.h"
#include "support/lumetra_test_core.h"

// Table-driven Qt Test checks of how a list of arguments becomes a CommandLineRequest. One table
// feeds accepted lines to CommandLine::parse() and compares the mode and chosen parts of the
// result as text; a second feeds it refused lines and looks for a telling piece in the error. A
// third table covers the step that takes Qt's options out of the list, and a last test compares
// the options with the help text and two documents on disk. The metatype declaration lets
// CommandLineMode be a column of a test table.
Q_DECLARE_METATYPE(CommandLineMode)

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs slots by name: parse_data() fills a table, then parse() runs once for each
    // row. Renaming one of a pair without the other breaks the link, and QFETCH then finds no
    // data.
    void parse_data();
    void parse();
    void usageErrors_data();
    void usageErrors();
    void qtOptionsAreTakenOut_data();
    void qtOptionsAreTakenOut();
    void helpNamesEveryOption();
};

namespace {

// The parts of a request a row may name, as text.
QMap<QString, QString> described(const CommandLineRequest& request)
{
    QStringList assignments;
    for (const InputAssignment& assignment : request.assignments)
        assignments.append(assignment.path + QLatin1Char('=') + assignment.value);
    QStringList capacities;
    for (const InputAssignment& capacity : request.capacities)
        capacities.append(capacity.path + QLatin1Char('=') + capacity.value);
    // Both name tables are indexed by the integer value of an enumerator, so their order must
    // follow the enums. A new enumerator needs its text here too, or the index runs past the end
    // of the array.
    const char* settings[] = {"stored", "defaults", "file"};
    const char* outputs[] = {"text", "json", "csv"};
    // Lists are flattened with "|" between items, so one string comparison checks content, count
    // and order together. An unset format becomes an empty string.
    return {
        {"window", request.projectFile},
        {"files", request.projectFiles.join(QLatin1Char('|'))},
        {"format", request.format ? storageFormatName(*request.format) : QString()},
        {"output", QLatin1String(outputs[static_cast<int>(request.output)])},
        {"steps", request.steps ? "yes" : "no"},
        {"strict", request.strict ? "yes" : "no"},
        {"report", request.reportPath},
        {"save", request.saveProjectPath},
        {"settings", QLatin1String(settings[static_cast<int>(request.settings)])},
        {"settingsFile", request.settingsFile},
        {"set", assignments.join(QLatin1Char('|'))},
        {"checkCapacity", request.checkCapacity ? "yes" : "no"},
        {"capacities", capacities.join(QLatin1Char('|'))},
        {"language", request.language},
    };
}

} // namespace

void CommandLineTest::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLineMode>("mode");
    QTest::addColumn<QStringList>("expected"); // "part=value" of described(); the others as by default

    using M = CommandLineMode;
    // Without an expected list a row checks only that parse() gives no error and the right mode,
    // as the help and version rows do.
    const auto row = [](const char* name, const QStringList& arguments, CommandLineMode mode,
                        const QStringList& expected = {}) {
        QTest::newRow(name) << arguments << mode << expected;
    };
    // "window=" with nothing after it is a real expectation: the part must be empty.
    row("nothing: the window", {}, M::Window, {"window=", "language="});
    row("a project: the window", {"plant.lumetra"}, M::Window, {"window=plant.lumetra"});
    row("help", {"--help"}, M::Help);
    row("short help", {"-h"}, M::Help);
    row("help wins over calculate", {"--calculate", "x.lumetra", "--help"}, M::Help);
    row("version", {"--version"}, M::Version);
    row("version in a language", {"-v", "--language", "en"}, M::Version);
    row("calculate", {"--calculate", "a.lumetra"}, M::Calculate,
        {"files=a.lumetra", "output=text", "settings=stored", "set=", "checkCapacity=no", "language="});
    // The space belongs to the path, as the whole text is a single argument; it must not split
    // into two projects.
    row("calculate with =", {"--calculate=a b.lumetra"}, M::Calculate, {"files=a b.lumetra"});
    row("standard input", {"--calculate", "-"}, M::Calculate, {"files=-"});
    // Arguments without an option after the first file are further projects. The expected
    // "a|b|-|c" also fixes their order and shows that "-" counts as a file, not as an option.
    row("several projects", {"--calculate", "a", "b", "-", "c"}, M::Calculate, {"files=a|b|-|c"});
    // The format is accepted in lower case: "3x" is read as the format whose name
    // storageFormatName() gives as "3X".
    row("one format, json", {"--calculate", "a", "--format", "3x", "--output", "json"}, M::Calculate,
        {"format=3X", "output=json"});
    row("csv", {"--output=csv", "--calculate", "a"}, M::Calculate, {"output=csv", "steps=no"});
    row("text with steps", {"--steps", "--calculate", "a"}, M::Calculate, {"steps=yes"});
    row("report in English", {"--calculate", "a", "--report", "out.pdf", "--language", "en"}, M::Calculate,
        {"report=out.pdf", "language=en"});
    // Were "-platform" removed without its value, "offscreen" would stay behind as a second
    // project. Only "a" may remain, wherever Qt's options stand.
    row("after Qt's options", {"-platform", "offscreen", "-style=fusion", "--calculate", "a", "-reverse"},
        M::Calculate, {"files=a"});
    row("the built-in settings", {"--calculate", "a", "--settings", "defaults"}, M::Calculate, {"settings=defaults"});
    // The text after "file:" is the path, kept with its space; the prefix itself selects the
    // "file" setting.
    row("a settings file", {"--calculate", "a", "--settings=file:ref erence.ini"}, M::Calculate,
        {"settings=file", "settingsFile=ref erence.ini"});
    row("what-if, in order", {"--calculate", "a", "--set", "formats.4X.database.storageDepth=365", "--set",
                              "formats.4X.sources[*].alarms.enabled=true", "--set", "name=a=b"},
        M::Calculate,
        {"set=formats.4X.database.storageDepth=365|formats.4X.sources[*].alarms.enabled=true|name=a=b"});
    row("what-if saved", {"--calculate", "a", "--set", "plan.keepFreePercent=10", "--save-project", "b.lumetra"},
        M::Calculate, {"save=b.lumetra"});
    // The check may be asked for without numbers; the list of capacities is then empty.
    row("capacity from the project", {"--calculate", "a", "--check-capacity"}, M::Calculate,
        {"checkCapacity=yes", "capacities="});
    // The three capacity options come back as assignments to plan.* paths, in the same form as
    // --set. Their values stay text, so "1,5" keeps its decimal comma here.
    row("capacity given", {"--calculate", "a", "b", "--check-capacity", "--disk-capacity", "1,5", "--ram-capacity",
                           "64", "--keep-free", "10"},
        M::Calculate,
        {"checkCapacity=yes",
         "capacities=plan.diskCapacityGB=1,5|plan.ramCapacityGB=64|plan.keepFreePercent=10"});
    row("check", {"--check", "a", "b", "--output", "json", "--settings", "defaults"}, M::Check,
        {"files=a|b", "output=json", "settings=defaults"});
    row("strict", {"--compare", "a", "b", "--strict"}, M::Compare, {"strict=yes"});
    row("check one project with a change", {"--check", "a", "--set", "plan.keepFreePercent=1"}, M::Check,
        {"files=a", "set=plan.keepFreePercent=1"});
    row("compare", {"--compare", "a", "b", "--format", "4X", "--output", "csv", "--settings", "defaults"},
        M::Compare, {"files=a|b", "format=4X", "output=csv", "settings=defaults"});
}

void CommandLineTest::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expected);
    // The rows leave out the program name, which stands first in a real argument list, so it is
    // added before the call.
    arguments.prepend(QStringLiteral("LumetraCalculator"));
    const CommandLineRequest request = CommandLine::parse(arguments);
    // The error is tested before the mode, so that a row refused by mistake reports the parser's
    // own message and not just a differing mode.
    QVERIFY2(request.error.isEmpty(), qPrintable(request.error));
    QTEST(request.mode, "mode");
    const QMap<QString, QString> parts = described(request);
    for (const QString& item : expected) {
        const QString part = item.section(QLatin1Char('='), 0, 0);
        // A misspelled part must fail here: value() returns an empty string for an unknown key,
        // and an expectation such as "widnow=" would then pass.
        QVERIFY2(parts.contains(part), qPrintable(part));
        // Everything after the first "=" is the expected value. From "set=name=a=b" the part is
        // "set" and the value "name=a=b".
        QCOMPARE(parts.value(part), item.section(QLatin1Char('='), 1));
    }
}

void CommandLineTest::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named"); // a piece of the message

    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << "frobnicate";
    QTest::newRow("calculate without a file") << QStringList{"--calculate"} << "calculate";
    QTest::newRow("two projects for the window") << QStringList{"a.lumetra", "b.lumetra"} << "";
    QTest::newRow("unknown format") << QStringList{"--calculate", "a", "--format", "5X"} << "5X";
    QTest::newRow("unknown output") << QStringList{"--calculate", "a", "--output", "xml"} << "xml";
    // The language is checked even when only the version is asked for; a wrong one is not passed
    // over.
    QTest::newRow("unknown language") << QStringList{"--language", "de", "--version"} << "de";
    QTest::newRow("report without calculate") << QStringList{"--report", "x.pdf"} << "--report";
    QTest::newRow("format without a mode") << QStringList{"a.lumetra", "--format", "4X"} << "--format";
    QTest::newRow("steps without a mode") << QStringList{"--steps"} << "--steps";
    QTest::newRow("settings without a mode") << QStringList{"--settings", "defaults"} << "--settings";
    QTest::newRow("strict without a mode") << QStringList{"a.lumetra", "--strict"} << "--strict";
    // An option given with an empty value differs from an option left out: it is refused, not
    // ignored.
    QTest::newRow("empty report path") << QStringList{"--calculate", "a", "--report="} << "--report";
    // "-v" is read as "verbose" by many programs: a version in place of a run would pass for done.
    QTest::newRow("version with calculate") << QStringList{"-v", "--calculate", "a"} << "--calculate";
    QTest::newRow("version with a project") << QStringList{"--version", "a.lumetra"} << "a.lumetra";
    QTest::newRow("version with verbose") << QStringList{"-v", "--verbose"} << "--verbose";
    QTest::newRow("calculate and check") << QStringList{"--calculate", "a", "--check", "b"} << "--check";
    QTest::newRow("calculate and compare") << QStringList{"--compare", "a", "b", "--calculate", "c"} << "--compare";
    // Compare takes exactly two projects, so one too few and one too many are both refused.
    QTest::newRow("compare one project") << QStringList{"--compare", "a"} << "--compare";
    QTest::newRow("compare three projects") << QStringList{"--compare", "a", "b", "c"} << "--compare";
    // The message lists the arguments that mean standard input, joined by a comma, and leaves out
    // "a". A stream can be read to its end only once, so a second use would find nothing.
    QTest::newRow("standard input twice") << QStringList{"--calculate", "-", "a", "-"} << "-, -";
    // The device path and "-" mean the same input and count together; the message keeps each as it
    // was typed.
    QTest::newRow("standard input under two names")
        << QStringList{"--calculate", "/dev/stdin", "-"} << "/dev/stdin, -";
    QTest::newRow("report of several projects") << QStringList{"--calculate", "a", "b", "--report", "r.pdf"}
                                                << "--report";
    QTest::newRow("changes to several projects") << QStringList{"--calculate", "a", "b", "--set", "name=x"} << "--set";
    QTest::newRow("several projects saved") << QStringList{"--check", "a", "b", "--save-project", "c"}
                                            << "--save-project";
    // There is only one project here, so the refusal comes from the mode, not from the number of
    // files.
    QTest::newRow("save with check") << QStringList{"--check", "a", "--save-project", "c"} << "--save-project";
    QTest::newRow("report with compare") << QStringList{"--compare", "a", "b", "--report", "r.pdf"} << "--report";
    QTest::newRow("changes with compare") << QStringList{"--compare", "a", "b", "--set", "name=x"} << "--set";
    QTest::newRow("steps with check") << QStringList{"--check", "a", "--steps"} << "--steps";
    QTest::newRow("steps in csv") << QStringList{"--calculate", "a", "--steps", "--output", "csv"} << "--steps";
    // CSV is accepted for calculate and compare, but not for check.
    QTest::newRow("a check as csv") << QStringList{"--check", "a", "--output", "csv"} << "--check";
    QTest::newRow("capacity with check") << QStringList{"--check", "a", "--check-capacity"} << "--check-capacity";
    // A capacity figure needs --check-capacity beside it, and the message has to name that absent
    // option, not only the one given.
    QTest::newRow("disk capacity alone") << QStringList{"--calculate", "a", "--disk-capacity", "500"}
                                         << "--check-capacity";
    QTest::newRow("keep-free alone") << QStringList{"--calculate", "a", "--keep-free", "5"} << "--keep-free";
    // Though capacities are handed on as text, parse() already refuses one that is no number, and
    // quotes it.
    QTest::newRow("capacity not a number")
        << QStringList{"--calculate", "a", "--check-capacity", "--ram-capacity", "lots"} << "lots";
    QTest::newRow("unknown settings") << QStringList{"--calculate", "a", "--settings", "mine"} << "mine";
    QTest::newRow("settings file without a path") << QStringList{"--calculate", "a", "--settings", "file:"}
                                                  << "file:";
    QTest::newRow("a change without a value") << QStringList{"--calculate", "a", "--set", "storageDepth"}
                                              << "storageDepth";
    QTest::newRow("a change without a key") << QStringList{"--calculate", "a", "--set", "=5"} << "=5";
    QTest::newRow("empty save path") << QStringList{"--calculate", "a", "--save-project="} << "--save-project";
}

void CommandLineTest::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    arguments.prepend(QStringLiteral("LumetraCalculator"));
    const CommandLineRequest request = CommandLine::parse(arguments);
    // A refusal is reported through the returned request, by its mode and its message together.
    QCOMPARE(request.mode, CommandLineMode::UsageError);
    QVERIFY(!request.error.isEmpty());
    QVERIFY2(request.error.contains(named), qPrintable(request.error));
}

void CommandLineTest::qtOptionsAreTakenOut_data()
{
    // These rows carry a program name of their own, "p", because the function is called directly
    // and nothing is prepended.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<bool>("platform");

    QTest::newRow("platform and its value") << QStringList{"p", "-platform", "offscreen", "a"} << QStringList{"p", "a"}
                                            << true;
    QTest::newRow("two dashes") << QStringList{"p", "--platform", "xcb", "--version"}
                                << QStringList{"p", "--version"} << true;
    // With "=" the value is part of the same argument, so the one after it must not be swallowed.
    // The flag stays false, as no platform was named.
    QTest::newRow("value after =") << QStringList{"p", "-style=fusion", "-qmljsdebugger=port:1"} << QStringList{"p"}
                                   << false;
    // These options take no value; treating them like "-platform" would lose the project "a".
    QTest::newRow("flags") << QStringList{"p", "-reverse", "-nograb", "a"} << QStringList{"p", "a"} << false;
    QTest::newRow("our own options stay") << QStringList{"p", "--calculate", "-", "--format", "4X"}
                                          << QStringList{"p", "--calculate", "-", "--format", "4X"} << false;
    // "--" ends the options by convention: what follows is plain text even if it looks like one of
    // Qt's, and it does not set the flag.
    QTest::newRow("nothing after --") << QStringList{"p", "--", "-platform"} << QStringList{"p", "--", "-platform"}
                                      << false;
}

void CommandLineTest::qtOptionsAreTakenOut()
{
    QFETCH(QStringList, arguments);
    bool platform = false;
    // This call also fills platform, so it has to come before the check of the flag.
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
    // The list is kept by hand: a new option is covered only once it is added here, and it then
    // needs an entry in all three texts.
    for (const char* option :
         {"--help", "--version", "--calculate", "--check", "--compare", "--format", "--output", "--steps", "--settings",
          "--set", "--save-project", "--report", "--check-capacity", "--disk-capacity", "--ram-capacity",
          "--keep-free", "--strict", "--language", "--verbose"}) {
        QVERIFY2(help.contains(QLatin1String(option)), option);
        // Each dash is escaped, the inner ones too: "--save-project" is looked up as
        // "\-\-save\-project".
        QVERIFY2(manual.contains(QString::fromLatin1(option).replace(QLatin1String("-"), QLatin1String("\\-"))),
                 option);
        // Only the opening backtick is required, since a value may follow the option inside the
        // same code span.
        QVERIFY2(reference.contains(QLatin1Char('`') + QLatin1String(option)), option);
    }
    // The whole text is compared, so a change of version number has to be made here as well.
    QCOMPARE(CommandLine::versionText(), QStringLiteral("LumetraCalculator 1.0.0.0"));
}

// The class with Q_OBJECT is defined in a .cpp file, so its moc output is included at the end,
// where the class is already known.
LUMETRA_CORE_TEST_MAIN(CommandLineTest)
#include "tst_command_line.moc"
