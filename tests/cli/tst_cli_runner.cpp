// The command line as a script sees it: the real program started without a
// display, its output parsed and compared with the engine's own figures and
// the plan view's verdicts, every option, mend and exit status, the PDF
// report read back, nothing written where the window keeps its files, and
// every example the documentation shows run as written.

#include "core/figure_ids.h"
#include "core/plan_figures.h"
#include "core/project_file.h"
#include "core/sizing_inputs.h"
#include "core/sizing_model.h"
#include "core/sizing_summary.h"
#include "report/report_document.h"
#include "report/report_numbers.h"
#include "support/lumetra_test_core.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <sys/stat.h>

namespace {

// Starts the built program as a child process, feeds it project files, and compares what it
// prints, writes and returns with figures the engine calculates inside the test process. Tests
// make their files with projectJson, writeProject or writeFixtures, call run() and get an Outcome
// with the exit status and both output streams. Qt Test calls init() before each test row; it
// replaces home_ and work_, which run() needs as the program's home and working folder. The
// commands shown in the documentation go through bash instead, and their folders in
// examplesFolders_ outlive the rows.
struct Outcome {
    // Stays -1 when the program could not be started, and run() sets -1 after a crash as well. A
    // normal exit gives 0 or more, so the two cannot be confused.
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// A project file with every key, written the way the format describes it.
QJsonObject sourceJson(const SourceInputs& source, StorageFormat format)
{
    QJsonObject types;
    // Each data type is written under its own key, such as int4 or bool, with its count and
    // frequency. Only the string type has a length, so the third number in the other types'
    // initialisers does not reach the file.
    for (auto it = source.dataTypes.cbegin(); it != source.dataTypes.cend(); ++it) {
        QJsonObject type{{"count", it->count}, {"frequency", it->frequency}};
        if (it.key() == QLatin1String("string"))
            type.insert("length", it->stringLength);
        types.insert(it.key(), type);
    }
    QJsonObject json{{"number", source.number},
                     {"dataTypes", types},
                     {"alarms", QJsonObject{{"enabled", source.alarmsEnabled},
                                            {"frequency", source.alarmFrequency},
                                            {"size", source.alarmSize}}}};
    // A 4X source is written without this key, whatever its struct holds.
    if (format == StorageFormat::Format3X)
        json.insert("redundancy", source.redundancy);
    return json;
}

// Builds the JSON directly, without the program's own writer, so the reader is held to the format
// as it is described. An empty name or tab leaves its key out, which is how a test gets a project
// without a name. With withSettings false the settings of all formats are left out and the program
// has to take them from elsewhere, as storedSettingsAreReadNotWritten needs.
QByteArray projectJson(const QVector<FormatInputs>& formats, const QString& name = QString(), bool withSettings = true,
                       const QString& tab = QString())
{
    QJsonObject formatsJson;
    QJsonObject settingsJson;
    for (const FormatInputs& inputs : formats) {
        QJsonArray sources;
        for (const SourceInputs& source : inputs.sources)
            sources.append(sourceJson(source, inputs.format));
        QJsonObject database;
        // Settings are gathered in the same loop as the database and the sources but go into a
        // section of their own: formats.4X holds what is to be sized, settings.4X the sizes and
        // coefficients used for it.
        QJsonObject settings{{"coefString", inputs.settings.coefString}};
        QJsonObject sizes;
        for (auto it = inputs.settings.recordSizes.cbegin(); it != inputs.settings.recordSizes.cend(); ++it)
            sizes.insert(it.key(), it.value());
        settings.insert("recordSizes", sizes);
        // The formats share storageDepth and differ in the other database keys. Of the settings,
        // keySectionSize is written for 4X and avgItemIdSize for 3X, while coefString and
        // recordSizes go into both.
        if (inputs.format == StorageFormat::Format4X) {
            database = {{"chunkSize", inputs.database4X.chunkSize},
                        {"storageDepth", inputs.database4X.storageDepth},
                        {"recordInterval", recordIntervalName(inputs.database4X.recordInterval)},
                        {"maxCacheSize", inputs.database4X.maxCacheSize}};
            settings.insert("keySectionSize", inputs.settings.keySectionSize);
        } else {
            database = {{"storageDepth", inputs.database3X.storageDepth},
                        {"activeStorageDepth", inputs.database3X.activeStorageDepth},
                        {"compressRatio", inputs.database3X.compressRatio},
                        {"storageTime", inputs.database3X.storageTime},
                        {"duration", inputs.database3X.duration}};
            settings.insert("avgItemIdSize", inputs.settings.avgItemIdSize);
        }
        formatsJson.insert(storageFormatName(inputs.format), QJsonObject{{"database", database}, {"sources", sources}});
        settingsJson.insert(storageFormatName(inputs.format), settings);
    }
    // QJsonObject keeps its keys sorted, so "formats" comes out first whatever the order here.
    // Tests that edit the finished bytes by replacing "formats": or "type": count on each of these
    // keys standing there once.
    QJsonObject project{{"type", "lumetra-calculator-project"}, {"version", 1}, {"formats", formatsJson}};
    if (withSettings)
        project.insert("settings", settingsJson);
    if (!name.isEmpty())
        project.insert("name", name);
    if (!tab.isEmpty())
        project.insert("view", QJsonObject{{"tab", tab}});
    return QJsonDocument(project).toJson();
}

// A small plant: three 4X sources, alarms on one, every type used somewhere.
FormatInputs plant4X()
{
    FormatInputs inputs = FormatInputs::defaults(StorageFormat::Format4X);
    inputs.database4X.storageDepth = 365;
    inputs.database4X.recordInterval = RecordInterval::Below250ms;
    // The initialisers are count, frequency and string length: 120 string signals at a frequency
    // of 2.5 with length 32.
    inputs.sources[0].dataTypes["string"] = {120, 2.5, 32};
    inputs.sources[0].dataTypes["bool"] = {4000, 1.5, 0};
    SourceInputs second = SourceInputs::withDefaults(StorageFormat::Format4X, 2);
    second.dataTypes["int4"] = {25000, 1.0, 0};
    second.alarmsEnabled = true;
    second.alarmFrequency = 3.0;
    second.alarmSize = 250.0;
    // Number 5 stands third in the list, so output that shows the place instead of the number is
    // caught: textShowsEveryFigure looks for Source 5, and comparisonIsTheDifferenceOfTheRuns
    // pairs sources by number.
    SourceInputs fifth = SourceInputs::withDefaults(StorageFormat::Format4X, 5); // a number left after removals
    fifth.dataTypes["int8"] = {7, 999.99, 0};
    inputs.sources << second << fifth;
    return inputs;
}

// Two 3X sources, the first with redundancy and alarms, the second with strings added.
// exitStatuses_data and writeFixtures set all counts of sources[1] to zero to get a project the
// calculation rejects, and their expected messages name that place, so the second source has to
// stay where it is.
FormatInputs plant3X()
{
    FormatInputs inputs = FormatInputs::defaults(StorageFormat::Format3X);
    inputs.database3X.compressRatio = 2.5;
    inputs.database3X.duration = 60;
    inputs.sources[0].redundancy = 2;
    inputs.sources[0].alarmsEnabled = true;
    inputs.sources.append(SourceInputs::withDefaults(StorageFormat::Format3X, 2));
    inputs.sources[1].dataTypes["string"] = {300, 2.0, 64};
    return inputs;
}

// Minimal RFC 4180: quoted fields with doubled quotes and line breaks, CRLF rows.
QVector<QStringList> readCsv(const QString& text, bool* wellFormed)
{
    // Walks the text once with a flag for being inside quotes. Inside, commas and line breaks are
    // data and only a quote matters; outside, a comma ends the field and CR LF the row. A breach
    // of the rules clears ok but does not stop the walk, so the rows read are returned all the
    // same.
    QVector<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    bool ok = true;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // Two quotes in a row inside a quoted field stand for one: "a""b" yields a"b. The
                // extra ++i skips the second, which would otherwise be taken for the closing
                // quote.
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            // A quote may open a field only at its start, so a"b is not well formed.
            ok = ok && field.isEmpty();
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row.append(field);
            field.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
            row.append(field);
            field.clear();
            rows.append(row);
            row.clear();
            ++i;
        } else {
            // Outside quotes a lone CR or LF breaks the format, which catches rows that end with a
            // bare newline.
            ok = ok && c != QLatin1Char('\n') && c != QLatin1Char('\r');
            field += c;
        }
    }
    // The text has to end with CR LF. A last row without it leaves row or field filled, is not
    // added to rows and makes the text ill-formed. An empty text passes here with no rows at all,
    // so the content has to be checked separately.
    ok = ok && !quoted && field.isEmpty() && row.isEmpty();
    if (wellFormed)
        *wellFormed = ok;
    return rows;
}

QStringList filesUnder(const QString& folder)
{
    // Paths come back relative to the folder with a leading slash. Folders are listed too, so even
    // an empty one the program made shows up, and hidden entries count because the settings lie
    // under .local. The iterator promises no order, hence the sort before two lists are compared.
    QStringList files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next().mid(folder.size()));
    files.sort();
    return files;
}

// A command the documentation shows, and the exit status it says the command ends with.
struct DocumentedExample {
    QString command;
    // Stays 0 for a command whose line names no exit status.
    int status = 0;
};

// The examples of docs/command-line.md (the indented lines of its last
// section, "# exit status N" at a line's end) and of the manual page (the
// ".B" lines of EXAMPLES, roff's escapes undone, '\" exit status N' at the end).
std::vector<std::pair<QString, DocumentedExample>> documentedExamples()
{
    std::vector<std::pair<QString, DocumentedExample>> examples;
    // Cuts the status note off the end of the command and keeps its digit: a line ending in
    // "--strict  # exit status 2" gives the command up to --strict and the status 2.
    const auto add = [&examples](const QString& document, QString command, const QRegularExpression& status) {
        DocumentedExample example;
        const QRegularExpressionMatch match = status.match(command);
        if (match.hasMatch()) {
            example.status = match.captured(1).toInt();
            command.truncate(match.capturedStart());
        }
        example.command = command.trimmed();
        examples.emplace_back(document, example);
    };
    const QString markdown =
        QString::fromUtf8(LumetraTest::readFile(QStringLiteral(LUMETRA_SOURCE_DIR "/docs/command-line.md")));
    const QRegularExpression markdownStatus(QStringLiteral("\\s+#\\s*exit status (\\d)\\s*$"));
    for (const QString& line : markdown.mid(markdown.indexOf(QStringLiteral("\n## Examples\n"))).split('\n')) {
        // A command is a line indented by four spaces. An indented line that begins with # is a
        // remark between commands and is passed over.
        if (line.startsWith(QStringLiteral("    ")) && !line.trimmed().startsWith(QLatin1Char('#')))
            add(QStringLiteral("command-line.md"), line, markdownStatus);
    }
    const QString manual =
        QString::fromUtf8(LumetraTest::readFile(QStringLiteral(LUMETRA_SOURCE_DIR "/resources/linux/LumetraCalculator.1")));
    // The text between the EXAMPLES heading and the next one. If no heading follows, the second
    // section() call keeps the whole remainder.
    const QString section = manual.section(QStringLiteral(".SH EXAMPLES\n"), 1).section(QStringLiteral("\n.SH "), 0, 0);
    const QRegularExpression manualStatus(QStringLiteral("\\s*\\\\\" exit status (\\d)\\s*$"));
    for (const QString& line : section.split('\n')) {
        if (!line.startsWith(QStringLiteral(".B ")))
            continue;
        QString command = line.mid(3);
        // The note is cut off before the escapes are undone and put back in the form the Markdown
        // page uses, so add() can take it off again with the same pattern for both documents.
        const QRegularExpressionMatch match = manualStatus.match(command);
        QString status;
        if (match.hasMatch()) {
            status = QStringLiteral(" # exit status ") + match.captured(1);
            command.truncate(match.capturedStart());
        }
        // The backslash escape \e is undone last. Done first, its backslash would join what
        // follows: \e- would become \- and then a bare dash.
        command.replace(QStringLiteral("\\(aq"), QStringLiteral("'"))
            .replace(QStringLiteral("\\-"), QStringLiteral("-"))
            .replace(QStringLiteral("\\e"), QStringLiteral("\\"));
        add(QStringLiteral("LumetraCalculator.1"), command + status, markdownStatus);
    }
    return examples;
}

} // namespace

// Lets PlanSettings be a column of the table in capacityVerdictIsThePlanViews_data.
Q_DECLARE_METATYPE(PlanSettings)

class CliRunnerTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    // Qt Test takes the rows of a test from the slot of the same name plus _data and runs the
    // tests in the order they are declared here.
    void outputsMatchTheEngine_data();
    void outputsMatchTheEngine();
    void textShowsEveryFigure();
    void userTextsAreShownNotObeyed_data();
    void userTextsAreShownNotObeyed();
    void exitStatuses_data();
    void exitStatuses();
    void helpAndVersionNeedNoDisplay_data();
    void helpAndVersionNeedNoDisplay();
    void storedSettingsAreReadNotWritten_data();
    void storedSettingsAreReadNotWritten();
    void reportIsTheWindowsPdf_data();
    void reportIsTheWindowsPdf();
    void reportFailureGoesToStandardError();
    void fullStandardOutputIsAFailure_data();
    void fullStandardOutputIsAFailure();
    void optionsAndMends_data();
    void optionsAndMends();
    void approximateSignIsUtf8_data();
    void approximateSignIsUtf8();
    void sameJsonOnEveryMachine();
    void whatIfIsTheEngineWithTheChange_data();
    void whatIfIsTheEngineWithTheChange();
    void severalProjects_data();
    void severalProjects();
    void comparisonIsTheDifferenceOfTheRuns();
    void capacityVerdictIsThePlanViews_data();
    void capacityVerdictIsThePlanViews();
    void documentedExamplesRun_data();
    void documentedExamplesRun();
    void everyOptionHasADocumentedExample();

private:
    // Runs the program in a home of its own (kept in home_), with no display.
    Outcome run(const QStringList& arguments, const QByteArray& input = QByteArray(),
                const QProcessEnvironment* environment = nullptr);
    // The same with "NAME=value" entries added to that environment.
    Outcome run(const QStringList& arguments, const QByteArray& input, const QStringList& environment);
    // Returns the full path, or an empty string when the file could not be written.
    QString writeProject(const QString& name, const QByteArray& bytes);
    // The projects and files the tables below name, in the work folder.
    void writeFixtures();
    // The folder each document's examples run in, kept from one example to the next.
    QString examplesFolder(const QString& document);

    // One folder per document, made on first use by examplesFolder(). init() does not touch it, so
    // a file that one example writes is still there for a later example of the same document.
    std::map<QString, std::unique_ptr<QTemporaryDir>> examplesFolders_;

    // Held as optionals so that init() can replace them: emplace() destroys the old QTemporaryDir,
    // which removes its folder with everything in it, and makes an empty one. No row sees the
    // files of another.
    std::optional<QTemporaryDir> home_;
    std::optional<QTemporaryDir> work_;
};

void CliRunnerTest::init()
{
    home_.emplace();
    work_.emplace();
    QVERIFY(home_->isValid() && work_->isValid());
}

Outcome CliRunnerTest::run(const QStringList& arguments, const QByteArray& input,
                           const QProcessEnvironment* environment)
{
    // A caller's environment is taken as it is; the clearing below happens only without one. HOME
    // moves the program's files into home_, the XDG paths would lead them away from it, the
    // display variables would let the program find a screen, and QT_LOGGING_RULES could put log
    // lines on a standard error that tests expect to be empty.
    QProcessEnvironment env = environment ? *environment : QProcessEnvironment::systemEnvironment();
    if (!environment) {
        env.insert("HOME", home_->path());
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                                 "XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                                 "QT_LOGGING_RULES"})
            env.remove(name);
    }
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(work_->path());
    process.start(QStringLiteral(LUMETRA_PROGRAM), arguments);
    Outcome outcome;
    // A program that does not start leaves the status at -1. The waits in this function have no
    // time limit, so a slow machine does not fail a test.
    if (!process.waitForStarted(-1))
        return outcome;
    // Closing the channel gives the program an end of file once the input has been sent. Without
    // it a program that reads standard input would wait for more, and waitForFinished() would not
    // return.
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(-1);
    // The exit code means nothing after a crash, so a crash becomes -1, a status no test expects.
    outcome.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.out = process.readAllStandardOutput();
    outcome.err = process.readAllStandardError();
    return outcome;
}

Outcome CliRunnerTest::run(const QStringList& arguments, const QByteArray& input, const QStringList& environment)
{
    // The same cleared environment the other run() makes for itself, repeated because that one
    // leaves a given environment alone.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home_->path());
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR",
                             "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_LOGGING_RULES"})
        env.remove(name);
    // The entries go in after the clearing, so they can bring back a variable it removed, such as
    // QT_QPA_PLATFORM=xcb, or replace HOME. Each is split at its first equals sign only: NAME=a=b
    // sets NAME to a=b.
    for (const QString& entry : environment)
        env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    return run(arguments, input, &env);
}

// The file goes into the program's working folder, so a test may pass either the returned path or
// the bare name on the command line. A file of the same name is written over.
QString CliRunnerTest::writeProject(const QString& name, const QByteArray& bytes)
{
    const QString path = work_->filePath(name);
    return LumetraTest::writeFile(path, bytes) ? path : QString();
}

Q_DECLARE_METATYPE(QVector<FormatInputs>)

void CliRunnerTest::outputsMatchTheEngine_data()
{
    QTest::addColumn<QByteArray>("project");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QVector<FormatInputs>>("expected"); // the runs the output must show, in order

    // The expected runs are listed 4X first and then 3X, the order in which the program has to
    // write them.
    const FormatInputs four = plant4X();
    const FormatInputs three = plant3X();
    // A name that needs every kind of escape in JSON, and quoting in CSV.
    const QByteArray both = projectJson({four, three}, "Plant \"North\",\tstage 2 \\ «Ю»");
    for (const char* kind : {"json", "csv"}) {
        const QStringList output{"--output", kind};
        QTest::newRow(qPrintable(QStringLiteral("%1, both formats").arg(kind)))
            << both << output << QVector<FormatInputs>{four, three};
        QTest::newRow(qPrintable(QStringLiteral("%1, --format 3x").arg(kind)))
            << both << (output + QStringList{"--format", "3x"}) << QVector<FormatInputs>{three};
        // projectJson writes the default settings out in full, so even in this row the settings
        // come from the project and not from the program's own defaults.
        QTest::newRow(qPrintable(QStringLiteral("%1, a project of defaults").arg(kind)))
            << projectJson({FormatInputs::defaults(StorageFormat::Format4X)}) << output
            << QVector<FormatInputs>{FormatInputs::defaults(StorageFormat::Format4X)};
    }
    // The examples, read by the program's own reader for the figures to expect.
    for (const char* example : {"boiler_house_3_sources", "power_station_40_sources"}) {
        const QByteArray bytes =
            LumetraTest::readFile(QStringLiteral(LUMETRA_SOURCE_DIR "/examples/%1.lumetra").arg(example));
        const ProjectFile::ReadResult read = ProjectFile::read(
            bytes, {RunSettings::defaults(StorageFormat::Format4X), RunSettings::defaults(StorageFormat::Format3X)});
        QVERIFY2(read.ok(), qPrintable(read.error.text()));
        // Only the formats the file holds are expected: the boiler house has 4X alone, the power
        // station both.
        QVector<FormatInputs> held;
        for (const StorageFormat format : kStorageFormats) {
            if (read.document->format(format).present)
                held.append(read.document->inputs(format));
        }
        for (const char* kind : {"json", "csv"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(kind, example)))
                << bytes << QStringList{"--output", kind} << held;
    }
    // Forty sources at the top of the ranges: figures far from round numbers.
    FormatInputs large = FormatInputs::defaults(StorageFormat::Format4X);
    // The source that comes with the defaults is removed first, so the numbers 1 to 40 are each
    // used once.
    large.sources.clear();
    for (int number = 1; number <= 40; ++number) {
        SourceInputs source = SourceInputs::withDefaults(StorageFormat::Format4X, number);
        // Every source has a count of its own, from 1007919 for the first to 1316760 for the
        // fortieth, so figures put under the wrong source do not match.
        source.dataTypes["int8"] = {1000000 + number * 7919, 7.77, 0};
        source.dataTypes["string"] = {number, 7.0, 10000};
        large.sources.append(source);
    }
    // 10000 is the greatest storage depth the format allows; optionsAndMends_data shows the range,
    // 3 to 10000, in a message.
    large.database4X.storageDepth = 10000;
    QTest::newRow("json, forty large sources") << projectJson({large}) << QStringList{"--output", "json"}
                                              << QVector<FormatInputs>{large};
}

void CliRunnerTest::outputsMatchTheEngine()
{
    QFETCH(QByteArray, project);
    QFETCH(QStringList, options);
    QFETCH(QVector<FormatInputs>, expected);
    const bool json = options.contains("json");

    // Once from a file, once through standard input.
    for (const bool fromStdin : {false, true}) {
        // For standard input the path is "-", and the output has to name the file that way too.
        const QString path = fromStdin ? QStringLiteral("-") : writeProject("plant.lumetra", project);
        const Outcome outcome = run(QStringList{"--calculate", path} + options, fromStdin ? project : QByteArray());
        QVERIFY2(outcome.status == 0, outcome.err.constData());
        // Status 0 alone is not enough. A rounded value or a key the format lacks would be named
        // on standard error, and then the program would not have calculated quite what the test
        // wrote.
        QVERIFY2(outcome.err.isEmpty(), outcome.err.constData());

        if (json) {
            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(outcome.out, &error);
            QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
            QCOMPARE(document.object().value("schemaVersion").toInt(), 2);
            QCOMPARE(document.object().value("unit").toString(), QStringLiteral("MiB"));
            const QJsonArray projects = document.object().value("projects").toArray();
            QCOMPARE(projects.size(), 1);
            const QJsonObject entry = projects.at(0).toObject();
            QCOMPARE(entry.value("file").toString(), path);
            QCOMPARE(entry.value("status").toInt(), 0);
            const QJsonArray formats = entry.value("formats").toArray();
            QCOMPARE(formats.size(), expected.size());
            for (int f = 0; f < expected.size(); ++f) {
                // The expected figures come from running the engine here on the inputs the file
                // was made from, so a value lost or changed between writing, reading and printing
                // shows up as a difference.
                const CalculationRun engine = SizingCalculation::calculate(expected.at(f));
                const FormatSummary summary = summarizeRun(engine);
                const QJsonObject format = formats.at(f).toObject();
                QCOMPARE(format.value("format").toString(), storageFormatName(engine.inputs.format));
                // Exact: the numbers must read back as the engine's doubles.
                QCOMPARE(format.value("total").toDouble(), summary.total);
                QCOMPARE(format.value("disk").toDouble(), summary.disk);
                QCOMPARE(format.value("ram").toDouble(), summary.ram);
                // Every project in the table has settings of its own, so the output has to name
                // the project as their source.
                QCOMPARE(format.value("settings")["source"].toString(), QStringLiteral("project"));
                const QJsonArray sources = format.value("sources").toArray();
                QCOMPARE(sources.size(), summary.sources.size());
                // The engine's results and steps are flat lists over all sources, while the JSON
                // groups them by source. The two counters run on from one source to the next, so
                // the order has to match as well. After the loop they have to stand at the ends of
                // the lists, which shows that the program left nothing out.
                int resultIndex = 0;
                int stepIndex = 0;
                for (int s = 0; s < sources.size(); ++s) {
                    const QJsonObject source = sources.at(s).toObject();
                    const SourceSummary& want = summary.sources.at(s);
                    QCOMPARE(source.value("source").toInt(), want.number);
                    QCOMPARE(source.value("total").toDouble(), want.total);
                    QCOMPARE(source.value("disk").toDouble(), want.disk);
                    QCOMPARE(source.value("ram").toDouble(), want.ram);
                    for (const QJsonValue value : source.value("results").toArray()) {
                        const MemoryResult& result = engine.report.results.at(resultIndex++);
                        QCOMPARE(result.sourceIndex, want.number);
                        QCOMPARE(value["id"].toString(), FigureIds::toString(result.id));
                        QCOMPARE(value["name"].toString(), QString::fromStdString(result.name));
                        QCOMPARE(value["value"].toDouble(), result.value);
                    }
                    for (const QJsonValue value : source.value("steps").toArray()) {
                        const CalculationStep& step = engine.report.steps.at(stepIndex++);
                        QCOMPARE(step.sourceIndex, want.number);
                        QCOMPARE(value["id"].toString(), FigureIds::toString(step.id));
                        QCOMPARE(value["description"].toString(), QString::fromStdString(step.description));
                        QCOMPARE(value["formula"].toString(), QString::fromStdString(step.formula));
                        QCOMPARE(value["value"].toDouble(), step.value);
                        QCOMPARE(value["unit"].toString(), QStringLiteral("MiB"));
                        QCOMPARE(value["approximate"].toBool(), step.isApproximate);
                    }
                }
                QCOMPARE(resultIndex, int(engine.report.results.size()));
                QCOMPARE(stepIndex, int(engine.report.steps.size()));
            }
            // A project without a name takes the file's base name, so plant.lumetra gives plant.
            // Standard input has no file name to fall back on, and there the JSON holds null.
            const QJsonValue name = entry.value("project");
            const QJsonValue given = QJsonDocument::fromJson(project).object().value("name");
            if (!given.isUndefined())
                QCOMPARE(name.toString(), given.toString());
            else if (fromStdin)
                QVERIFY(name.isNull());
            else
                QCOMPARE(name.toString(), QStringLiteral("plant"));
            continue;
        }

        bool wellFormed = false;
        const QVector<QStringList> rows = readCsv(QString::fromUtf8(outcome.out), &wellFormed);
        QVERIFY(wellFormed);
        // The source's name was appended last, so the earlier columns stay where scripts read them.
        QCOMPARE(rows.value(0), (QStringList{"проект", "формат", "источник", "код", "название", "значение", "имя источника"}));
        // One row counter runs through the whole output. Each format has first a row per result,
        // then total, disk and ram of each source, then the same three for the format with the
        // source column empty. rows.value() gives an empty list past the end, so an output that is
        // too short fails a comparison instead of reading outside the list.
        int row = 1;
        for (const FormatInputs& inputs : expected) {
            const CalculationRun engine = SizingCalculation::calculate(inputs);
            const FormatSummary summary = summarizeRun(engine);
            const QString format = storageFormatName(inputs.format);
            for (const MemoryResult& result : engine.report.results) {
                const QStringList fields = rows.value(row++);
                QCOMPARE(fields.size(), 7);
                QCOMPARE(fields.at(0), path);
                QCOMPARE(fields.at(1), format);
                QCOMPARE(fields.at(2).toInt(), result.sourceIndex);
                QCOMPARE(fields.at(3), FigureIds::toString(result.id));
                // Named as the report names the figure.
                QCOMPARE(fields.at(4), ReportDocument::displayText(result));
                QCOMPARE(fields.at(5).toDouble(), result.value);
                QCOMPARE(fields.at(6), sourceName(inputs, result.sourceIndex));
            }
            const auto checkSummary = [&](const QString& source, double total, double disk, double ram) {
                const double values[] = {total, disk, ram};
                const char* ids[] = {"total", "disk", "ram"};
                for (int i = 0; i < 3; ++i) {
                    const QStringList fields = rows.value(row++);
                    QCOMPARE(fields.value(0), path);
                    QCOMPARE(fields.value(1), format);
                    QCOMPARE(fields.value(2), source);
                    QCOMPARE(fields.value(3), QString::fromLatin1(ids[i]));
                    QCOMPARE(fields.value(5).toDouble(), values[i]);
                }
            };
            for (const SourceSummary& source : summary.sources) {
                checkSummary(QString::number(source.number), source.total, source.disk, source.ram);
                // A failed QCOMPARE inside the lambda returns from the lambda only. The failure
                // has to be looked up here to leave the test, or the loop would go on with rows
                // that no longer line up.
                if (QTest::currentTestFailed())
                    return;
            }
            checkSummary(QString(), summary.total, summary.disk, summary.ram);
            if (QTest::currentTestFailed())
                return;
        }
        // Every row has been read by now, so a row more than expected fails here.
        QCOMPARE(row, rows.size());
    }
}

void CliRunnerTest::textShowsEveryFigure()
{
    const FormatInputs four = plant4X();
    const QString path = writeProject("plant.lumetra", projectJson({four}, "Plant North"));
    const Outcome plain = run({"--calculate", path});
    QCOMPARE(plain.status, 0);
    const QString text = QString::fromUtf8(plain.out);
    const CalculationRun engine = SizingCalculation::calculate(four);
    const FormatSummary summary = summarizeRun(engine);
    QVERIFY(text.startsWith(QStringLiteral("Проект: Plant North\n")));
    // The text shows sizes rounded for reading, so the expected piece is made with FigureFormat;
    // numbers read back from the text would not equal the engine's.
    for (const double figure : {summary.total, summary.disk, summary.ram})
        QVERIFY2(text.contains(FigureFormat::size(figure)), qPrintable(text));
    // Every MB figure sits in one column, its approximation after it.
    int width = -1;
    // The first line with the unit sets the column, and each later one has to match it; lines
    // without the unit, such as headings, are passed over. The position is counted in characters
    // and not in bytes, which matters because the labels are Cyrillic.
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
        const int unit = line.indexOf(QStringLiteral(" МБ"));
        if (unit < 0)
            continue;
        QVERIFY2(width < 0 || unit == width, qPrintable(line));
        width = unit;
    }
    // Formulas are shown with --steps only, so the first one stands for all in showing that they
    // are absent here.
    QVERIFY(!text.contains(QString::fromStdString(engine.report.steps.front().formula)));

    const Outcome steps = run({"--calculate", path, "--steps", "--language", "en"});
    QCOMPARE(steps.status, 0);
    const QString english = QString::fromUtf8(steps.out);
    for (const CalculationStep& step : engine.report.steps)
        QVERIFY2(english.contains(QString::fromStdString(step.formula)), step.formula.c_str());
    // Source 5 is the third in the list; a heading made from the place would read Source 3.
    QVERIFY(english.contains(QStringLiteral("Source 5")));
    QVERIFY(english.contains(FigureFormat::megabytes(summary.total) + QStringLiteral(" MB")));
}

void CliRunnerTest::userTextsAreShownNotObeyed_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("NUL and bell") << QStringLiteral("a") + QChar(0) + QStringLiteral("b\a") << "a\\u{0}b\\u{7}";
    QTest::newRow("colour escape") << QStringLiteral("\x1b[31mred\x1b[0m") << "\\u{1B}[31mred\\u{1B}[0m";
    QTest::newRow("right-to-left override") << QStringLiteral("abc\u202Edef") << "abc\\u{202E}def";
    QTest::newRow("line breaks") << QStringLiteral("one\ntwo\rthree\u2028four\u2029five")
                                 << "one\\u{A}two\\u{D}three\\u{2028}four\\u{2029}five";
    // U+E0001 takes two UTF-16 units but has to come out as one escape, so the program has to go
    // by code points and not by single QChars.
    QTest::newRow("zero-width joiner and a tag beyond the BMP")
        << QStringLiteral("x\u200Dy") + QString::fromUcs4(U"\U000E0001") << "x\\u{200D}y\\u{E0001}";
    QTest::newRow("Cyrillic, quotes and a tab stay")
        << QStringLiteral("Цех «Б» \"2\"\tрезерв") << "Цех «Б» \"2\"\\u{9}резерв";
}

// A project name reaches the terminal as text: every control and format
// character shown as an escape, in the text output and in messages; JSON
// keeps the name exactly (its own escapes make it safe).
void CliRunnerTest::userTextsAreShownNotObeyed()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    // Not const, because the name is put into these bytes a second time further down, as a key the
    // format does not have.
    QByteArray project = projectJson({plant4X()}, name);
    const QString path = writeProject("named.lumetra", project);
    const Outcome text = run({"--calculate", path});
    QCOMPARE(text.status, 0);
    const QString first = QString::fromUtf8(text.out).section(QLatin1Char('\n'), 0, 0);
    QCOMPARE(first, QStringLiteral("Проект: ") + shown);
    // The cast is needed because char may be signed: the bytes of Cyrillic letters are 0x80 and
    // above, would then be negative and would fail the comparison. A line feed is the only control
    // byte allowed.
    for (const char byte : text.out)
        QVERIFY2(byte == '\n' || static_cast<unsigned char>(byte) >= 0x20, text.out.constData());

    const Outcome json = run({"--calculate", path, "--output", "json"});
    QCOMPARE(json.status, 0);
    QCOMPARE(QJsonDocument::fromJson(json.out).object()["projects"].toArray().at(0)["project"].toString(), name);

    // The same text as a key of the file is named on standard error, escaped.
    project.replace("\"formats\":", "\"" + QJsonDocument(QJsonArray{name}).toJson(QJsonDocument::Compact).mid(2).chopped(2)
                                         + "\": 1, \"formats\":");
    // The key was cut from the compact JSON of a one-element array: without the two characters at
    // each end, the bracket and the quote, the name is left with JSON's own escapes and fits
    // between new quotes. The reader skips the key, so the run still ends with 0.
    const Outcome warned = run({"--calculate", writeProject("key.lumetra", project)});
    QCOMPARE(warned.status, 0);
    QVERIFY2(QString::fromUtf8(warned.err).contains(shown), warned.err.constData());
    for (const char byte : warned.err)
        QVERIFY2(byte == '\n' || static_cast<unsigned char>(byte) >= 0x20, warned.err.constData());
}

// The statuses in this table are 0 for done, with or without a remark, 1 for inputs the
// calculation rejects, 2 for arguments or a project that are refused, and 3 for a report that
// could not be written. --check-capacity adds 4, which optionsAndMends and severalProjects cover.
void CliRunnerTest::exitStatuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("project"); // written to project.lumetra; also standard input
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // a piece of standard error

    const QByteArray good = projectJson({plant4X()});
    // A source whose counts are all zero has nothing to size. The file opens, but the calculation
    // rejects it, hence status 1 and not 2.
    FormatInputs silent = plant3X();
    for (DataTypeInput& type : silent.sources[1].dataTypes)
        type.count = 0;
    // An active depth of 20 against a storage depth of 10. The two values are refused for how they
    // relate and not for their type or spelling, so this ends with 1 as well.
    FormatInputs deep = plant3X();
    deep.database3X.activeStorageDepth = 20;
    deep.database3X.storageDepth = 10;

    QTest::newRow("done") << QStringList{"--calculate", "project.lumetra"} << good << 0 << QString();
    FormatInputs fine = plant4X();
    fine.sources[0].dataTypes["bool"].frequency = 2.12345; // one decimal more than the field holds
    QTest::newRow("done, a value rounded as the window rounds it")
        << QStringList{"--calculate", "project.lumetra"} << projectJson({fine}) << 0
        << "formats.4X.sources[0].dataTypes.bool.frequency";
    QByteArray misspelled = good;
    // plant4X has this key once, so a single key changes. Left to itself the program skips a key
    // it does not know and suggests the one that was probably meant; with --strict the same remark
    // becomes a refusal with status 2.
    misspelled.replace("\"storageDepth\"", "\"storageDepht\"");
    QTest::newRow("done, a misspelled key named with the key meant")
        << QStringList{"--calculate", "project.lumetra"} << misspelled << 0
        << "formats.4X.database.storageDepht — возможно, storageDepth?";
    QTest::newRow("a misspelled key refused when strict")
        << QStringList{"--calculate", "project.lumetra", "--strict"} << misspelled << 2
        << "formats.4X.database.storageDepht — возможно, storageDepth?";
    QByteArray commented = good;
    // The comment key goes in at the top level, before "type". It has to pass without a remark,
    // which the empty message in the row below asks for.
    commented.replace("\"type\":", "\"comment\": \"checked by the lead\", \"type\":");
    QTest::newRow("comments pass even when strict")
        << QStringList{"--calculate", "project.lumetra", "--strict"} << commented << 0 << QString();
    // --strict belongs to a command that reads the project on the command line. Beside a bare file
    // name it is refused, and the message has to name the option.
    QTest::newRow("strict without --calculate") << QStringList{"project.lumetra", "--strict"} << good << 2
                                                << "--strict";
    QTest::newRow("a source without signals") << QStringList{"--calculate", "project.lumetra"} << projectJson({silent})
                                              << 1 << "formats.3X.sources[1].dataTypes";
    QTest::newRow("active depth beyond the depth")
        << QStringList{"--calculate", "project.lumetra"} << projectJson({deep}) << 1
        << "formats.3X.database.activeStorageDepth";
    QTest::newRow("unknown option") << QStringList{"--calculate", "project.lumetra", "--fast"} << good << 2 << "fast";
    QTest::newRow("missing file") << QStringList{"--calculate", "absent.lumetra"} << good << 2 << "absent.lumetra";
    QTest::newRow("broken file on standard input") << QStringList{"--calculate", "-"} << QByteArray("{\"type\": ")
                                                   << 2 << QString();
    QTest::newRow("not a project") << QStringList{"--calculate", "-"} << QByteArray("{\"type\": \"other\", \"version\": 1}")
                                   << 2 << QString();
    // The smallest file the format allows calculates nothing, and says so.
    QTest::newRow("a project without formats")
        << QStringList{"--calculate", "-", "--output", "json"}
        << QByteArray(R"({"type": "lumetra-calculator-project", "version": 1})") << 0
        << "В проекте (стандартный ввод) нет ни одного формата: рассчитывать нечего.";
    // The same project ends with 0 above, where there is just nothing to show. A report that was
    // asked for and not made must not look like a success, so this ends with 2.
    QTest::newRow("a report of a project without formats")
        << QStringList{"--calculate", "-", "--report", "r.pdf"}
        << QByteArray(R"({"type": "lumetra-calculator-project", "version": 1})") << 2
        << "Отчёт не записан: в проекте (стандартный ввод) нет ни одного формата.";
    // plant4X holds 4X only. Asking for 3X is refused, since an empty result could be taken for a
    // calculated one.
    QTest::newRow("format the project lacks") << QStringList{"--calculate", "project.lumetra", "--format", "3X"}
                                              << good << 2 << "3X";
    // Three targets that cannot take a report: one in a folder that does not exist, one whose name
    // does not end in .pdf, and one that is itself a folder. The project calculates in all three
    // rows, so status 3 tells a script that only the writing failed.
    QTest::newRow("report into a missing folder")
        << QStringList{"--calculate", "project.lumetra", "--report", "absent/r.pdf"} << good << 3 << "absent";
    QTest::newRow("report not named .pdf")
        << QStringList{"--calculate", "project.lumetra", "--report", "report.txt"} << good << 3 << "report.txt";
    QTest::newRow("report onto a folder")
        << QStringList{"--calculate", "project.lumetra", "--report", "folder.pdf"} << good << 3 << "folder.pdf";
}

void CliRunnerTest::exitStatuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, project);
    QFETCH(QString, message);
    writeProject("project.lumetra", project);
    // The folder that the row "report onto a folder" names as its target.
    QDir(work_->path()).mkdir("folder.pdf");

    // The project goes in both as project.lumetra and as standard input, so a row can name either
    // the file or "-" without a column of its own for it.
    const Outcome outcome = run(arguments, project);
    QTEST(outcome.status, "status");
    if (outcome.status == 0) {
        QVERIFY(!outcome.out.isEmpty());
        QVERIFY2(QString::fromUtf8(outcome.err).contains(message), outcome.err.constData());
        // Standard error has text exactly when the row names a message, so a successful row with
        // an unexpected remark fails.
        QCOMPARE(outcome.err.isEmpty(), message.isEmpty());
        return;
    }
    // A failure prints nothing a script could take for a result.
    QVERIFY2(outcome.out.isEmpty(), outcome.out.constData());
    QVERIFY(!outcome.err.isEmpty());
    QVERIFY2(QString::fromUtf8(outcome.err).contains(message), outcome.err.constData());
}

void CliRunnerTest::helpAndVersionNeedNoDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("begins");
    QTest::newRow("version") << QStringList{"--version"} << "LumetraCalculator 1.0.0.0\n";
    QTest::newRow("help") << QStringList{"--help"} << "Использование:";
    // The xcb platform needs an X server, and run() has removed DISPLAY. The row passes only if
    // the help is printed without that platform being started.
    QTest::newRow("help in English, with Qt's platform option") << QStringList{"-platform", "xcb", "-h", "--language", "en"}
                                                              << "Usage:";
}

void CliRunnerTest::helpAndVersionNeedNoDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, begins);
    const Outcome outcome = run(arguments);
    QCOMPARE(outcome.status, 0);
    QVERIFY(QString::fromUtf8(outcome.out).startsWith(begins));
    QVERIFY(outcome.err.isEmpty());
    // Nothing at all was created in the home folder.
    QCOMPARE(filesUnder(home_->path()), QStringList());
}

void CliRunnerTest::storedSettingsAreReadNotWritten_data()
{
    QTest::addColumn<QByteArray>("stored"); // empty: a FIFO in the file's place
    QTest::addColumn<int>("keySectionSize");
    QTest::addColumn<int>("coefString");
    QTest::addColumn<double>("int8Size");

    // coefString4X in the file is the coefString of the 4X settings, and the section Settings4X
    // holds its record sizes. The three values differ from the defaults 32768, 1 and 13 that the
    // last row expects, so each one shows whether it was read.
    QTest::newRow("the window's settings")
        << QByteArray("[Settings]\nkeySectionSize=16384\ncoefString4X=2\n\n[Settings4X]\nint8=20\n") << 16384 << 2
        << 20.0;
    // The window would take the value out and keep the damaged file aside; read only, it is just left out.
    QTest::newRow("a value Qt would decode")
        << QByteArray("[Settings]\nkeySectionSize=16384\n\n[Settings4X]\nint8=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\0)\n")
        << 16384 << 1 << 13.0;
    // Opening a FIFO for reading waits until someone opens it for writing, which nobody does here.
    // The program has to notice what kind of file it is, leave it alone and use the defaults.
    QTest::newRow("a FIFO, which must not block") << QByteArray() << 32768 << 1 << 13.0;
}

void CliRunnerTest::storedSettingsAreReadNotWritten()
{
    QFETCH(QByteArray, stored);
    const QString folder = home_->filePath(".local/share/Tarnwick/LumetraCalculator");
    const QString ini = folder + "/settings.ini";
    // The folder is made before the listing is taken, so afterwards only what the program itself
    // adds can make a difference.
    QVERIFY(QDir().mkpath(folder));
    if (stored.isEmpty())
        QCOMPARE(mkfifo(QFile::encodeName(ini).constData(), 0600), 0);
    else
        QVERIFY(LumetraTest::writeFile(ini, stored));
    // Taken once the file is in place and before the run. Together with the bytes and the
    // modification time compared at the end, it reveals a file that was added, removed or
    // rewritten.
    const QStringList before = filesUnder(home_->path());
    const QDateTime modified = QFileInfo(ini).lastModified();

    const FormatInputs inputs = plant4X();
    // Written without settings, because a project's own settings would win over the stored ones.
    const QString path = writeProject("plain.lumetra", projectJson({inputs}, QString(), false));
    const Outcome outcome = run({"--calculate", path, "--output", "json"});
    QVERIFY2(outcome.status == 0, outcome.err.constData());

    // Only these three settings are replaced, and the rest stays as the project and the defaults
    // have it. The figures then agree only if the program put the same settings together from the
    // file.
    FormatInputs expected = inputs;
    QFETCH(int, keySectionSize);
    QFETCH(int, coefString);
    QFETCH(double, int8Size);
    expected.settings.keySectionSize = keySectionSize;
    expected.settings.coefString = coefString;
    expected.settings.recordSizes["int8"] = int8Size;
    const FormatSummary summary = summarizeRun(SizingCalculation::calculate(expected));
    const QJsonObject format =
        QJsonDocument::fromJson(outcome.out).object()["projects"].toArray().at(0)["formats"].toArray().at(0).toObject();
    // The source is given as "stored" in every row, even where the stored file is a FIFO and the
    // values are all defaults.
    QCOMPARE(format["settings"]["source"].toString(), QStringLiteral("stored"));
    QCOMPARE(format["settings"]["values"]["keySectionSize"].toInt(), keySectionSize);
    QCOMPARE(format["total"].toDouble(), summary.total);
    QCOMPARE(format["ram"].toDouble(), summary.ram);

    // The FIFO is not read back, as that would block the test itself.
    if (!stored.isEmpty())
        QCOMPARE(LumetraTest::readFile(ini), stored);
    QCOMPARE(QFileInfo(ini).lastModified(), modified);
    QCOMPARE(filesUnder(home_->path()), before);
}

void CliRunnerTest::reportIsTheWindowsPdf_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<bool>("logged"); // Qt's log on standard error
    // The first page says which settings entered the run.
    QTest::newRow("Russian") << QStringList{"--language", "ru"}
                             << QStringList{"Источник 2", "3X", "Настройки: из проекта: avgItemIdSize 40, coefString 1"}
                             << false;
    // -platform is Qt's own option and has to be accepted among the program's. The text expected
    // on standard error comes from --verbose.
    QTest::newRow("English, verbose, Qt's platform option")
        << QStringList{"--language", "en", "--verbose", "-platform", "offscreen"}
        << QStringList{"Source 2", "3X", "Settings: from the project: avgItemIdSize 40, coefString 1"} << true;
}

void CliRunnerTest::reportIsTheWindowsPdf()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, words);
    QFETCH(bool, logged);
    // The project was saved on the 3X tab: that is the report's format.
    const QString path = writeProject("plant.lumetra", projectJson({plant4X(), plant3X()}, "Plant", true, "3X"));
    // An older file already stands at the target. The run has to replace it: if the old text were
    // still there, the check for %PDF- below would fail.
    const QString pdf = work_->filePath("plant.pdf");
    QVERIFY(LumetraTest::writeFile(pdf, "an older report"));

    const Outcome outcome = run(QStringList{"--calculate", path, "--report", pdf} + options);
    QVERIFY2(outcome.status == 0, outcome.err.constData());
    // With --report nothing goes to standard output, and standard error has text only in the row
    // with --verbose.
    QVERIFY2(outcome.out.isEmpty(), outcome.out.constData());
    QCOMPARE(!outcome.err.isEmpty(), logged);
    QVERIFY(LumetraTest::readFile(pdf).startsWith("%PDF-"));
    // Nothing left beside it, and nothing made where the window keeps its files.
    QCOMPARE(QDir(work_->path()).entryList(QDir::Files), (QStringList{"plant.lumetra", "plant.pdf"}));
    QCOMPARE(filesUnder(home_->path()), QStringList());

    // Up to here no outside tool is needed. The words in the PDF are read with pdftotext, so where
    // it is not installed the rest is skipped and not failed. The last argument, "-", sends the
    // text to standard output.
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", pdf, "-"});
    if (!pdftotext.waitForStarted(-1))
        QSKIP("pdftotext is not installed");
    pdftotext.waitForFinished(-1);
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    for (const QString& word : words)
        QVERIFY2(text.contains(word), qPrintable(word + QStringLiteral(" in:\n") + text.left(2000)));
    // The first page and the PDF's title name the project, as the window's report does.
    QVERIFY2(text.contains(QStringLiteral(": Plant")), qPrintable(text.left(500)));
    QProcess pdfinfo;
    pdfinfo.start("pdfinfo", {pdf});
    QVERIFY(pdfinfo.waitForFinished(-1));
    QVERIFY(QString::fromUtf8(pdfinfo.readAllStandardOutput()).contains(QStringLiteral(" — Plant")));
    // Each source's total as the report rounds it: the figures are the engine's.
    const FormatSummary summary = summarizeRun(SizingCalculation::calculate(plant3X()));
    // A narrow no-break space (U+202F) in the formatted figure is looked for as a plain space, the
    // form in which the extracted text has it.
    for (const SourceSummary& source : summary.sources)
        QVERIFY2(text.contains(FigureFormat::megabytes(source.total).replace(QChar(0x202F), QLatin1Char(' '))),
                 qPrintable(text.right(2000)));
}

void CliRunnerTest::reportFailureGoesToStandardError()
{
    // A read-only folder: the generator itself refuses, and must say so on
    // standard error instead of waiting for a box nobody can see.
    const QString folder = work_->filePath("readonly");
    // The mount point has to exist before anything is mounted on it. A read-only mount refuses
    // writes even to root, which the folder's permission bits would not do. Mounting needs rights
    // that a test run may lack, and then the test is skipped.
    QVERIFY(QDir().mkpath(folder));
    LumetraTest::TmpfsMount mount;
    if (!mount.mount(folder, "1m") || !mount.makeReadOnly())
        QSKIP(qPrintable(mount.error()));
    // The project lies outside the read-only folder, so it can be written and read, and only the
    // report can fail.
    const QString path = writeProject("plant.lumetra", projectJson({plant4X()}));
    const Outcome outcome = run({"--calculate", path, "--report", folder + "/r.pdf"});
    QCOMPARE(outcome.status, 3);
    QVERIFY(outcome.out.isEmpty());
    const QString err = QString::fromUtf8(outcome.err);
    QVERIFY2(err.contains(QStringLiteral("Ошибка при генерации PDF отчета.")), qPrintable(err));
    QVERIFY2(err.contains(folder), qPrintable(err));
}

void CliRunnerTest::fullStandardOutputIsAFailure_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    // Even one short line counts: the program must not report success before it knows that its
    // output was taken.
    QTest::newRow("version") << QStringList{"--version"} << 3;
    QTest::newRow("a short text result") << QStringList{"--calculate", "project.lumetra", "--format", "4X"} << 3;
    // Several projects: a result not written is more serious than a rejection, less than a refusal.
    QTest::newRow("not written beats rejected")
        << QStringList{"--calculate", "rejected.lumetra", "project.lumetra", "--output", "json"} << 3;
    QTest::newRow("refused beats not written")
        << QStringList{"--calculate", "absent.lumetra", "project.lumetra", "--output", "json"} << 2;
}

void CliRunnerTest::fullStandardOutputIsAFailure()
{
    QFETCH(QStringList, arguments);
    writeProject("project.lumetra", projectJson({plant4X()}));
    writeFixtures();
    // Not started through run(), which collects standard output. Here it goes to /dev/full, a
    // Linux device on which every write fails as on a full disk. Short output can sit in a buffer
    // until it is flushed, so the program may learn of the failure only at its very end and still
    // has to return the right status.
    QProcess process;
    process.setWorkingDirectory(work_->path());
    process.setStandardOutputFile(QStringLiteral("/dev/full"));
    process.start(QStringLiteral(LUMETRA_PROGRAM), arguments);
    QVERIFY(process.waitForFinished(-1));
    // A script must not take a result that never arrived for one.
    QTEST(process.exitCode(), "status");
    QVERIFY(!process.readAllStandardError().isEmpty());
}

void CliRunnerTest::writeFixtures()
{
    const auto example = [](const char* name) {
        return LumetraTest::readFile(QStringLiteral(LUMETRA_SOURCE_DIR "/examples/%1.lumetra").arg(name));
    };
    // plant: 40 sources in each format, plan capacities that do not suffice;
    // boiler: three 4X sources with their own settings.
    writeProject("plant.lumetra", example("power_station_40_sources"));
    const QByteArray boiler = example("boiler_house_3_sources");
    writeProject("boiler.lumetra", boiler);
    // bare.lumetra is the boiler house without its settings, so it uses whatever --settings names.
    // partial.lumetra gets a single key back, 4096, and takes the remaining ones from elsewhere,
    // which the output calls "mixed".
    QJsonObject bare = QJsonDocument::fromJson(boiler).object();
    bare.remove("settings");
    writeProject("bare.lumetra", QJsonDocument(bare).toJson());
    QJsonObject partial = bare;
    partial.insert("settings", QJsonObject{{"4X", QJsonObject{{"keySectionSize", 4096}}}});
    writeProject("partial.lumetra", QJsonDocument(partial).toJson());
    writeProject("empty.lumetra", R"({"type": "lumetra-calculator-project", "version": 1})");
    // replace() works in place and boiler is const, so a copy is changed.
    writeProject("misspelt.lumetra", QByteArray(boiler).replace("\"storageDepth\"", "\"storageDepht\""));
    // As in exitStatuses_data, the second source has no signals: the file opens, and the
    // calculation rejects it with status 1.
    FormatInputs silent = plant3X();
    for (DataTypeInput& type : silent.sources[1].dataTypes)
        type.count = 0;
    writeProject("rejected.lumetra", projectJson({silent}));
    // Two targets for --settings file: a settings file with 8192, a value no other fixture uses,
    // and a folder, settings.d, where a file is expected.
    QVERIFY(LumetraTest::writeFile(work_->filePath("reference.ini"), "[Settings]\nkeySectionSize=8192\n"));
    QDir(work_->path()).mkdir("settings.d");
}

void CliRunnerTest::optionsAndMends_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("environment"); // added to the run's, "NAME=value"
    QTest::addColumn<QByteArray>("stored"); // the window's settings.ini; empty: none
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("printsResult");
    QTest::addColumn<QStringList>("outHas");
    QTest::addColumn<QStringList>("outLacks");
    QTest::addColumn<QStringList>("errHas");

    // The places a setting can come from differ in keySectionSize: 16384 stored, 8192 in
    // reference.ini, 4096 in partial.lumetra and 32768 by default, so the number in the output
    // tells which one was used. boiler.lumetra has 32768 of its own, and there the "source" field
    // makes the difference.
    const QByteArray storedKeySection = "[Settings]\nkeySectionSize=16384\n";
    const QByteArray storedEnglish = "[Settings]\nlanguage=en\n";
    const QByteArray boiler =
        LumetraTest::readFile(QStringLiteral(LUMETRA_SOURCE_DIR "/examples/boiler_house_3_sources.lumetra"));
    // Takes the values in another order than the columns, so that the ones few rows need can stand
    // last and keep their defaults. The << chain inside has to follow the addColumn calls above,
    // because Qt Test fills the columns in that order.
    const auto row = [](const char* name, const QStringList& arguments, int status, bool printsResult,
                        const QStringList& outHas, const QStringList& errHas, const QByteArray& stored = QByteArray(),
                        const QStringList& environment = {}, const QByteArray& input = QByteArray(),
                        const QStringList& outLacks = {}) {
        QTest::newRow(name) << arguments << input << environment << stored << status << printsResult << outHas
                            << outLacks << errHas;
    };
    const QStringList json{"--output", "json"};

    // --settings: which settings a project without its own uses, and every output says so.
    row("--settings stored is the default", QStringList{"--calculate", "bare.lumetra"} + json, 0, true,
        {R"("source": "stored")", R"("keySectionSize":16384)"}, {}, storedKeySection);
    // Settings are stored in this row too and have to be passed over.
    row("--settings defaults", QStringList{"--calculate", "bare.lumetra", "--settings", "defaults"} + json, 0, true,
        {R"("source": "defaults")", R"("keySectionSize":32768)"}, {}, storedKeySection);
    row("--settings file:", QStringList{"--calculate", "bare.lumetra", "--settings", "file:reference.ini"} + json, 0,
        true, {R"("source": "file")", R"("keySectionSize":8192)"}, {}, storedKeySection);
    row("--settings in the text output", {"--calculate", "bare.lumetra", "--settings", "file:reference.ini"}, 0, true,
        {"  Настройки (из файла reference.ini): coefString 1, keySectionSize 8192, recordSizes: string 13, bool 5"},
        {});
    // --settings only fills in what a project lacks. This one lacks nothing, so its own 32768
    // stays and the file's 8192 is not used.
    row("a project's own settings win", QStringList{"--calculate", "boiler.lumetra", "--settings", "file:reference.ini"}
                                            + json,
        0, true, {R"("source": "project")", R"("keySectionSize":32768)"}, {});
    // One key comes from the project and the others from the defaults, so "source" is "mixed" and
    // "rest" names where the others came from.
    row("some keys from the project", QStringList{"--calculate", "partial.lumetra", "--settings", "defaults"} + json, 0,
        true, {R"("source": "mixed", "rest": "defaults")", R"("keySectionSize":4096)"}, {});
    // A settings file named on the command line has to be there. Unlike a stored file that cannot
    // be used, a missing one ends the run with 2, and no result is printed that might rest on
    // other settings.
    row("--settings file: missing", {"--calculate", "bare.lumetra", "--settings", "file:absent.ini"}, 2, false, {},
        {"Настройки не прочитаны (--settings file:absent.ini): файла нет"});
    row("--settings file: a folder", {"--calculate", "bare.lumetra", "--settings", "file:settings.d"}, 2, false, {},
        {"Настройки не прочитаны (--settings file:settings.d): это не обычный файл"});

    // --set: checked as a file's value, with the reader's own messages.
    row("--set out of range", {"--calculate", "boiler.lumetra", "--set", "formats.4X.database.storageDepth=99999"}, 2,
        false, {},
        {"Проект не открыт (boiler.lumetra): --set formats.4X.database.storageDepth=99999: "
         "formats.4X.database.storageDepth: Значение 99999 вне допустимого диапазона. Допустимо: 3 … 10000"});
    row("--set a misspelt key", {"--calculate", "boiler.lumetra", "--set", "formats.4X.database.storageDepht=30"}, 2,
        false, {}, {"ключа formats.4X.database.storageDepht нет в формате проекта"});
    // The index in --set is the place counted from 0 and not the source's number. Three sources
    // have the places 0 to 2, so [3] is refused.
    row("--set a source the project lacks",
        {"--calculate", "boiler.lumetra", "--set", "formats.4X.sources[3].alarms.enabled=true"}, 2, false, {},
        {"formats.4X.sources содержит элементов: 3 (номера с 0 по 2)"});
    row("--set a format the project lacks", {"--calculate", "boiler.lumetra", "--set", "formats.3X.database.duration=9"},
        2, false, {}, {"в проекте нет формата 3X"});
    // [*] stands for every source, and the message names the first place where the value does not
    // fit, [0].
    row("--set the wrong type", {"--calculate", "boiler.lumetra", "--set", "formats.4X.sources[*].alarms.enabled=yes"},
        2, false, {}, {"formats.4X.sources[0].alarms.enabled: Ожидается логическое значение. Допустимо: true, false"});
    row("--set more decimals than the field holds",
        // A rate is held in full from project version 2 on; an alarm size keeps two decimals.
        {"--calculate", "boiler.lumetra", "--set", "formats.4X.sources[1].alarms.size=100,126"}, 0, true,
        {}, {"Значения округлены до точности полей (boiler.lumetra): formats.4X.sources[1].alarms.size"});
    // The figures are calculated and printed although the project cannot be saved, so a result is
    // on standard output and the status is 3 all the same.
    row("--save-project into a missing folder", {"--calculate", "boiler.lumetra", "--save-project", "absent/b.lumetra"},
        3, true, {"Формат 4X"}, {"Проект не записан (absent/b.lumetra)"});

    // --check and --compare.
    row("--check", {"--check", "boiler.lumetra", "plant.lumetra", "empty.lumetra"}, 0, true,
        {"boiler.lumetra: проект в порядке (4X)\nplant.lumetra: проект в порядке (4X, 3X)\n"
         "empty.lumetra: проект в порядке; форматов в нём нет\n"},
        {}, QByteArray(), {}, QByteArray(), {"МБ"});
    row("--check a rejected project", {"--check", "rejected.lumetra"}, 1, false, {},
        {"Формат 3X, источник 2 (formats.3X.sources[1].dataTypes)"});
    // A refused project does not stop the others: boiler.lumetra is still reported, while the
    // status is that of the refused one.
    row("--check a refused project", {"--check", "boiler.lumetra", "absent.lumetra"}, 2, true,
        {"boiler.lumetra: проект в порядке (4X)"}, {"Проект не открыт (absent.lumetra): Файл не найден"});
    // --check gives the status, formats and settings but no figures, so neither "disk" nor
    // "sources" may appear in its JSON.
    row("--check as JSON", QStringList{"--check", "boiler.lumetra"} + json, 0, true,
        {R"("status": 0)", R"({"format": "4X", "settings": {"source": "project")"}, {}, QByteArray(), {}, QByteArray(),
        {R"("disk")", R"("sources")"});
    row("--check names a key the format lacks", {"--check", "misspelt.lumetra"}, 0, true,
        {"misspelt.lumetra: проект в порядке (4X)"},
        {"Ключи, которых нет в формате файла, пропущены (misspelt.lumetra): "
         "formats.4X.database.storageDepht — возможно, storageDepth?"});
    // The key that was only a remark in the row above now has its file refused, while
    // boiler.lumetra beside it is still checked and reported.
    row("--check --strict refuses it", {"--check", "misspelt.lumetra", "boiler.lumetra", "--strict"}, 2, true,
        {"boiler.lumetra: проект в порядке (4X)"},
        {"Проект не открыт (misspelt.lumetra): ключи, которых нет в формате файла (--strict): "
         "formats.4X.database.storageDepht — возможно, storageDepth?"});
    row("--compare", {"--compare", "boiler.lumetra", "plant.lumetra"}, 0, true,
        {"A: Котельная «Северная», три контроллера (boiler.lumetra)\n", "B − A, %"}, {});

    // --check-capacity: the plan view's verdicts, exit status 4 when a need exceeds a capacity.
    row("--check-capacity from the plan", {"--calculate", "plant.lumetra", "--check-capacity"}, 4, true,
        {"  4X: диск дойдёт до предела", "  3X: ОЗУ хватает"}, {"4X: диск дойдёт до предела"});
    // The options take the place of the plan's capacities. With 20 % kept free, 600000 GB leave
    // 480000 GB to use, enough for the full 1825 days. --format 4X leaves the 3X verdict out of
    // the result.
    row("--check-capacity on a larger server",
        {"--calculate", "plant.lumetra", "--format", "4X", "--check-capacity", "--disk-capacity", "600000",
         "--ram-capacity", "512", "--keep-free", "20"},
        0, true, {"  4X: диск помещается на полной глубине (1825 сут)", "  4X: ОЗУ хватает"}, {});
    // 0 stands for a capacity that is not given. With neither disk nor RAM there is nothing to
    // compare with, so the check is refused. One of the two is enough, as the last row of
    // capacityVerdictIsThePlanViews_data shows.
    row("--check-capacity without a capacity",
        {"--calculate", "boiler.lumetra", "--check-capacity", "--set", "plan.diskCapacityGB=0", "--set",
         "plan.ramCapacityGB=0"},
        2, false, {}, {"Ёмкость не проверить (boiler.lumetra)"});
    // The option is checked as the key plan.keepFreePercent of a project file would be, with the
    // same range of 0 to 99 and the same message.
    row("--keep-free out of range", {"--calculate", "plant.lumetra", "--check-capacity", "--keep-free", "150"}, 2, false,
        {}, {"--keep-free 150: plan.keepFreePercent: Значение 150 вне допустимого диапазона. Допустимо: 0 … 99"});

    // The mends.
    row("-v with --calculate", {"-v", "--calculate", "boiler.lumetra"}, 2, false, {},
        {"--version не сочетается с --calculate."});
    // Both platforms need a display, which run() has taken away. The report has to be written even
    // so, since the variable may well be set where a script is started.
    for (const char* platform : {"xcb", "wayland"}) {
        row(qPrintable(QStringLiteral("a report with QT_QPA_PLATFORM=%1 and no display").arg(platform)),
            {"--calculate", "boiler.lumetra", "--report", "boiler.pdf"}, 0, false, {}, {}, QByteArray(),
            {QStringLiteral("QT_QPA_PLATFORM=%1").arg(platform)});
    }
    row("a report with -platform xcb", {"-platform", "xcb", "--calculate", "boiler.lumetra", "--report", "boiler.pdf"},
        0, false, {}, {});
    // A pipe has no size that could be asked for beforehand, so the program has to read it to its
    // end. The bytes come from the row's input, and the output names the file as it was given.
    row("/dev/stdin from a pipe", QStringList{"--calculate", "/dev/stdin"} + json, 0, true,
        {R"("file": "/dev/stdin", "project": "Котельная «Северная», три контроллера")"}, {}, QByteArray(), {}, boiler);
    // One byte more than 8 MiB, 8388609 in all. The message expected is about the size and not
    // about spaces that are no JSON.
    row("a pipe larger than a project", {"--calculate", "/dev/stdin"}, 2, false, {},
        {"Проект не открыт (/dev/stdin): больше 8 МБ"}, QByteArray(), {},
        QByteArray(8 * 1024 * 1024 + 1, ' '));
    // The file has no name key, so the heading takes the base name of empty.lumetra, "empty". That
    // nothing could be calculated is said on standard error, and the status stays 0.
    row("the smallest file", {"--calculate", "empty.lumetra"}, 0, true, {"Проект: empty\n"},
        {"В проекте (empty.lumetra) нет ни одного формата: рассчитывать нечего."});
    row("the smallest file's report", {"--calculate", "empty.lumetra", "--report", "empty.pdf"}, 2, false, {},
        {"Отчёт не записан: в проекте (empty.lumetra) нет ни одного формата."});

    // One language rule: --language, else the window's remembered choice, else Russian.
    row("--language en: the CSV in English", {"--calculate", "boiler.lumetra", "--output", "csv", "--language", "en"},
        0, true, {"project,format,source,id,name,value,sourceName\r\n", ",Service files size (ServiceSizeEstimation),", ",Total,"},
        {}, QByteArray(), {}, QByteArray(), {"Размер", "Итого"});
    row("the CSV in Russian", {"--calculate", "boiler.lumetra", "--output", "csv"}, 0, true,
        {"проект,формат,источник,код,название,значение,имя источника\r\n", ",Размер служебных файлов (ServiceSizeEstimation),"}, {});
    // No --language is given, so the stored language=en decides. The last list makes sure that no
    // Russian heading is left beside the English one.
    row("the remembered language", {"--calculate", "boiler.lumetra"}, 0, true, {"Format 4X\n", "  Source 1 — "}, {},
        storedEnglish, {}, QByteArray(), {"Формат"});
    row("--language over the remembered one", {"--calculate", "boiler.lumetra", "--language", "ru"}, 0, true,
        {"Формат 4X\n"}, {}, storedEnglish);
    // No project is ever opened here, yet the refusal has to be in the stored language, so the
    // language has to be settled before the projects are read.
    row("messages in the remembered language", {"--calculate", "absent.lumetra"}, 2, false, {},
        {"The project was not opened (absent.lumetra): "}, storedEnglish);
    row("the usage in the remembered language", {"--help"}, 0, true, {"Usage:\n", "--check-capacity"}, {},
        storedEnglish);
}

void CliRunnerTest::optionsAndMends()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QStringList, environment);
    QFETCH(QByteArray, stored);
    QFETCH(bool, printsResult);
    QFETCH(QStringList, outHas);
    QFETCH(QStringList, outLacks);
    QFETCH(QStringList, errHas);
    // Written for every row, because init() has just given it an empty work folder.
    writeFixtures();
    // A row without stored settings gets no file at all, and the program starts as on a new
    // machine. home_ is empty at this point, so writeFile has to make the folders above the file
    // as well.
    if (!stored.isEmpty())
        QVERIFY(LumetraTest::writeFile(home_->filePath(".local/share/Tarnwick/LumetraCalculator/settings.ini"), stored));

    const Outcome outcome = run(arguments, input, environment);
    const QString out = QString::fromUtf8(outcome.out);
    const QString err = QString::fromUtf8(outcome.err);
    QTEST(outcome.status, "status");
    // True when output and expectation agree: there is output and the row expects a result, or
    // neither. A refused run that printed part of a result would fail here.
    QVERIFY2(outcome.out.isEmpty() != printsResult, qPrintable(out.left(500) + err));
    for (const QString& piece : outHas)
        QVERIFY2(out.contains(piece), qPrintable(piece + QStringLiteral("\n--- in ---\n") + out.left(3000)));
    for (const QString& piece : outLacks)
        QVERIFY2(!out.contains(piece), qPrintable(piece));
    for (const QString& piece : errHas)
        QVERIFY2(err.contains(piece), qPrintable(piece + QStringLiteral("\n--- in ---\n") + err));
    // A row that lists no message also asks for an empty standard error, so a remark the program
    // newly makes fails the rows that do not expect it.
    if (errHas.isEmpty())
        QVERIFY2(err.isEmpty(), qPrintable(err));
    // A report asked for is a complete PDF.
    const int report = arguments.indexOf("--report");
    // indexOf() gives -1 when there is no --report. The file name follows the option and is
    // relative to the work folder.
    if (report >= 0 && outcome.status == 0)
        QVERIFY(LumetraTest::readFile(work_->filePath(arguments.at(report + 1))).startsWith("%PDF-"));
}

void CliRunnerTest::approximateSignIsUtf8_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("Russian") << "ru";
    QTest::newRow("English") << "en";
}

void CliRunnerTest::approximateSignIsUtf8()
{
    QFETCH(QString, language);
    writeFixtures();
    // The example has both formats, so with --steps the output holds exact steps, written with
    // "=", and approximate ones, written with "≈". Both are looked for below.
    const Outcome outcome = run({"--calculate", "plant.lumetra", "--steps", "--language", language});
    QCOMPARE(outcome.status, 0);
    // "≈" is U+2248: e2 89 88 in UTF-8, never its bytes read as Latin-1 and encoded again.
    QVERIFY(outcome.out.contains(" \xe2\x89\x88 "));
    // The six bytes that "≈" would turn into if it were encoded twice: e2, 89 and 88, read as
    // three Latin-1 characters, become c3 a2, c2 89 and c2 88.
    QVERIFY(!outcome.out.contains("\xc3\xa2\xc2\x89\xc2\x88"));
    QVERIFY(outcome.out.contains(" = "));
    // Every byte belongs to well-formed UTF-8 (the 3X formulas' Cyrillic symbols included).
    QCOMPARE(QString::fromUtf8(outcome.out).toUtf8(), outcome.out);
    // A byte that is not UTF-8 is decoded to U+FFFD and already breaks the comparison above. This
    // line also catches a replacement character that the program itself printed as well-formed
    // UTF-8.
    QVERIFY(!QString::fromUtf8(outcome.out).contains(QChar::ReplacementCharacter));
    QVERIFY(outcome.out.contains("\xd0\xa0\xd0\x90\xd0\xa0 = ")); // "РАР = "
}

void CliRunnerTest::sameJsonOnEveryMachine()
{
    writeFixtures();
    // Two machines: one with settings of its own and the English window, one with none.
    QTemporaryDir other;
    // The numbers all differ from the defaults and the language is English, so whatever leaks from
    // this file into a run with --settings defaults makes the two outputs differ.
    QVERIFY(LumetraTest::writeFile(home_->filePath(".local/share/Tarnwick/LumetraCalculator/settings.ini"),
                                   "[Settings]\nkeySectionSize=1024\ncoefString4X=3\nlanguage=en\n\n"
                                   "[Settings4X]\nint8=20\n"));
    const QStringList arguments{"--calculate", "bare.lumetra", "plant.lumetra", "--output", "json"};
    const Outcome first = run(arguments + QStringList{"--settings", "defaults"});
    // The second machine is an empty home. HOME in the list replaces the one run() sets, because
    // the entries are added last.
    const Outcome second = run(arguments + QStringList{"--settings", "defaults"}, QByteArray(),
                               QStringList{QStringLiteral("HOME=") + other.path()});
    QCOMPARE(first.status, 0);
    QCOMPARE(second.status, 0);
    QCOMPARE(first.out, second.out);
    // Project 0 is bare.lumetra, the one without settings of its own, so it is where the choice
    // made by --settings can be seen.
    const QJsonObject format =
        QJsonDocument::fromJson(first.out).object()["projects"].toArray().at(0)["formats"].toArray().at(0).toObject();
    QCOMPARE(format["settings"]["source"].toString(), QStringLiteral("defaults"));
    QCOMPARE(format["settings"]["values"]["keySectionSize"].toInt(), 32768);

    // With the stored settings they differ, and the JSON says why.
    const Outcome stored = run(arguments);
    QCOMPARE(stored.status, 0);
    // The command differs from the first one only by the missing --settings, so the difference
    // comes from the file in home_.
    QVERIFY(stored.out != first.out);
    const QJsonObject local =
        QJsonDocument::fromJson(stored.out).object()["projects"].toArray().at(0)["formats"].toArray().at(0).toObject();
    QCOMPARE(local["settings"]["source"].toString(), QStringLiteral("stored"));
    // All three stored values have to show up, since a reader of the JSON needs them to explain
    // figures that differ from another machine's.
    QCOMPARE(local["settings"]["values"]["keySectionSize"].toInt(), 1024);
    QCOMPARE(local["settings"]["values"]["coefString"].toInt(), 3);
    QCOMPARE(local["settings"]["values"]["recordSizes"]["int8"].toDouble(), 20.0);
}

using DocumentChange = std::function<void(ProjectDocument&)>;
// Lets a row of the table carry a function, here the edit that --set is expected to make.
Q_DECLARE_METATYPE(DocumentChange)

void CliRunnerTest::whatIfIsTheEngineWithTheChange_data()
{
    QTest::addColumn<QString>("project");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<DocumentChange>("change"); // the same change made to the document

    QTest::newRow("the storage depth") << "boiler.lumetra" << QStringList{"formats.4X.database.storageDepth=730"}
                                       << DocumentChange([](ProjectDocument& d) {
                                              d.inputs(StorageFormat::Format4X).database4X.storageDepth = 730;
                                          });
    // sources[2] is the third source by place. The lambda uses the same index on the document's
    // list, so both count from 0.
    QTest::newRow("one source's count, by its place")
        << "plant.lumetra" << QStringList{"formats.3X.sources[2].dataTypes.bool.count=800"}
        << DocumentChange([](ProjectDocument& d) {
               d.inputs(StorageFormat::Format3X).sources[2].dataTypes["bool"].count = 800;
           });
    // [*] sets the key in every source, which the lambda does with a loop.
    QTest::newRow("every source's alarms")
        << "plant.lumetra" << QStringList{"formats.4X.sources[*].alarms.enabled=false"}
        << DocumentChange([](ProjectDocument& d) {
               for (SourceInputs& source : d.inputs(StorageFormat::Format4X).sources)
                   source.alarmsEnabled = false;
           });
    // Assignments are carried out in the order given: compressRatio first becomes 2.5, written
    // with a decimal comma, and then 1.5. The last one wins, so the lambda sets 1.5 only.
    QTest::newRow("a setting, and a decimal comma, in order")
        << "plant.lumetra"
        << QStringList{"settings.4X.keySectionSize=16384", "formats.3X.database.compressRatio=2,5",
                       "formats.3X.database.compressRatio=1.5"}
        << DocumentChange([](ProjectDocument& d) {
               d.inputs(StorageFormat::Format4X).settings.keySectionSize = 16384;
               d.inputs(StorageFormat::Format3X).database3X.compressRatio = 1.5;
           });
    // Setting a key gives the project a settings section that it did not have. hasSettings has to
    // be set here too, or the saved project would not equal the expected document at the end.
    QTest::newRow("a setting of a project without settings")
        << "bare.lumetra" << QStringList{"settings.4X.coefString=2"} << DocumentChange([](ProjectDocument& d) {
               d.format(StorageFormat::Format4X).hasSettings = true;
               d.inputs(StorageFormat::Format4X).settings.coefString = 2;
           });
    // A value may hold spaces, as the name does. lt250ms is the file's word for
    // RecordInterval::Below250ms.
    QTest::newRow("the name and the interval class")
        << "boiler.lumetra" << QStringList{"name=What if", "formats.4X.database.recordInterval=lt250ms"}
        << DocumentChange([](ProjectDocument& d) {
               d.name = QStringLiteral("What if");
               d.inputs(StorageFormat::Format4X).database4X.recordInterval = RecordInterval::Below250ms;
           });
}

void CliRunnerTest::whatIfIsTheEngineWithTheChange()
{
    QFETCH(QString, project);
    QFETCH(QStringList, changes);
    QFETCH(DocumentChange, change);
    writeFixtures();
    // The same defaults the program uses through --settings defaults, so a project without
    // settings gets the same figures on both sides.
    const RunSettingsByFormat defaults = {RunSettings::defaults(StorageFormat::Format4X),
                                          RunSettings::defaults(StorageFormat::Format3X)};
    const ProjectFile::ReadResult read = ProjectFile::readFile(work_->filePath(project), defaults);
    QVERIFY(read.ok());
    ProjectDocument expected = *read.document;
    change(expected);
    // An edit that changed nothing would let the test pass even if --set had no effect.
    QVERIFY(expected != *read.document);

    // One run gives both things to check: the figures as JSON and the changed project as
    // changed.lumetra. Each --set follows with its assignment as a separate argument, so no
    // quoting is needed.
    QStringList arguments{"--calculate", project, "--settings", "defaults", "--output", "json", "--save-project",
                          "changed.lumetra"};
    for (const QString& assignment : changes)
        arguments << "--set" << assignment;
    const Outcome outcome = run(arguments);
    QVERIFY2(outcome.status == 0, outcome.err.constData());
    const QJsonArray formats = QJsonDocument::fromJson(outcome.out).object()["projects"].toArray().at(0)["formats"].toArray();
    // Counts only the formats the project holds. The comparison with the array's size after the
    // loop makes sure that the JSON has none beyond them.
    int f = 0;
    for (const StorageFormat format : kStorageFormats) {
        if (!expected.format(format).present)
            continue;
        const FormatSummary summary = summarizeRun(SizingCalculation::calculate(expected.inputs(format)));
        const QJsonObject shown = formats.at(f++).toObject();
        QCOMPARE(shown["format"].toString(), storageFormatName(format));
        QCOMPARE(shown["disk"].toDouble(), summary.disk);
        QCOMPARE(shown["ram"].toDouble(), summary.ram);
        QCOMPARE(shown["total"].toDouble(), summary.total);
    }
    QCOMPARE(f, formats.size());

    // The saved project is the changed one, read back by the program's own reader.
    const ProjectFile::ReadResult saved = ProjectFile::readFile(work_->filePath("changed.lumetra"), defaults);
    QVERIFY2(saved.ok(), qPrintable(saved.error.text()));
    // The whole document is compared, so a --set that touched more than its own key fails here,
    // even if the figures stayed the same.
    QVERIFY(*saved.document == expected);
}

void CliRunnerTest::severalProjects_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<QList<int>>("statuses"); // of each project, in the JSON

    QTest::newRow("two projects") << QStringList{"boiler.lumetra", "plant.lumetra"} << QStringList() << 0
                                  << QList<int>{0, 0};
    // The project comes from standard input, which the test fills with boiler.lumetra, and its
    // entry is named "-".
    QTest::newRow("a glob of one, standard input among them") << QStringList{"-"} << QStringList() << 0
                                                               << QList<int>{0};
    // The program returns the status of its most serious project, not the highest number. Refused
    // (2) goes before rejected (1), and rejected before an exceeded capacity (4).
    // fullStandardOutputIsAFailure_data puts a result that could not be written (3) between
    // refused and rejected.
    QTest::newRow("one refused") << QStringList{"boiler.lumetra", "absent.lumetra"} << QStringList() << 2
                                 << QList<int>{0, 2};
    QTest::newRow("one rejected") << QStringList{"rejected.lumetra", "boiler.lumetra"} << QStringList() << 1
                                  << QList<int>{1, 0};
    QTest::newRow("refused beats rejected") << QStringList{"rejected.lumetra", "absent.lumetra"} << QStringList() << 2
                                            << QList<int>{1, 2};
    // A disk of 1 GB is too small for plant.lumetra, so its entry has 4. The other project is
    // rejected, and the program returns 1 although 4 is the greater number.
    QTest::newRow("rejected beats capacity") << QStringList{"plant.lumetra", "rejected.lumetra"}
                                             << QStringList{"--check-capacity", "--disk-capacity", "1"} << 1
                                             << QList<int>{4, 1};
    QTest::newRow("capacity exceeded") << QStringList{"boiler.lumetra", "plant.lumetra"}
                                       << QStringList{"--check-capacity"} << 4 << QList<int>{4, 4};
    // One pair of capacities on the command line serves both projects and takes the place of the
    // plan in each file. With the plans themselves, in the row above, both end with 4.
    QTest::newRow("capacity enough") << QStringList{"boiler.lumetra", "plant.lumetra"}
                                     << QStringList{"--check-capacity", "--disk-capacity", "600000", "--ram-capacity",
                                                    "512"}
                                     << 0 << QList<int>{0, 0};
}

void CliRunnerTest::severalProjects()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, options);
    QFETCH(QList<int>, statuses);
    writeFixtures();
    // Passed as standard input to all three runs; only the row with "-" reads it.
    const QByteArray boiler = LumetraTest::readFile(work_->filePath("boiler.lumetra"));

    // JSON: one document, one entry per project in the order given.
    const Outcome json = run(QStringList{"--calculate"} + files + options + QStringList{"--output", "json"}, boiler);
    QTEST(json.status, "status");
    const QJsonObject document = QJsonDocument::fromJson(json.out).object();
    QCOMPARE(document["schemaVersion"].toInt(), 2);
    const QJsonArray projects = document["projects"].toArray();
    QCOMPARE(projects.size(), files.size());
    for (int p = 0; p < files.size(); ++p) {
        const QJsonObject project = projects.at(p).toObject();
        QCOMPARE(project["file"].toString(), files.at(p));
        QCOMPARE(project["status"].toInt(), statuses.at(p));
        // An exceeded capacity does not spoil the result, so a project with status 4 still has its
        // formats. Status 1 and 2 put an error in their place, and its message has to stand on
        // standard error too.
        const bool calculated = statuses.at(p) == 0 || statuses.at(p) == 4;
        QCOMPARE(project.contains("formats"), calculated);
        QCOMPARE(project.contains("error"), !calculated);
        if (!calculated)
            QVERIFY(json.err.contains(project["error"]["message"].toString().toUtf8()));
    }

    // CSV: the calculated projects' rows, each with its file in the project column.
    const Outcome csv = run(QStringList{"--calculate"} + files + options + QStringList{"--output", "csv"}, boiler);
    QTEST(csv.status, "status");
    bool wellFormed = false;
    const QVector<QStringList> rows = readCsv(QString::fromUtf8(csv.out), &wellFormed);
    QVERIFY(wellFormed);
    // Collects the files named in the first column, each once and in the order of their first row.
    // Refused and rejected projects have no rows, so the list has to equal the calculated files,
    // order included.
    QStringList shown;
    for (int r = 1; r < rows.size(); ++r) {
        if (!shown.contains(rows.at(r).first()))
            shown.append(rows.at(r).first());
    }
    QStringList calculated;
    for (int p = 0; p < files.size(); ++p) {
        if (statuses.at(p) == 0 || statuses.at(p) == 4)
            calculated.append(files.at(p));
    }
    QCOMPARE(shown, calculated);

    // Text: a heading per calculated project.
    const Outcome text = run(QStringList{"--calculate"} + files + options, boiler);
    QTEST(text.status, "status");
    // With MultilineOption the ^ matches at every line start, so each heading is counted, and the
    // same word within a line is not.
    QCOMPARE(QString::fromUtf8(text.out).count(QRegularExpression(QStringLiteral("^Проект: "),
                                                                  QRegularExpression::MultilineOption)),
             files.size() > 1 ? calculated.size() : 1);
}

void CliRunnerTest::comparisonIsTheDifferenceOfTheRuns()
{
    // B keeps two years, lost source 2 and gained source 7: sources 1 and 5 are compared.
    const FormatInputs a = plant4X();
    FormatInputs b = a;
    b.database4X.storageDepth = 730;
    // removeAt() takes a place, and source 2 stands at place 1. With source 7 added, b holds the
    // sources 1, 5 and 7 where a holds 1, 2 and 5.
    b.sources.removeAt(1);
    b.sources.append(SourceInputs::withDefaults(StorageFormat::Format4X, 7));
    writeProject("a.lumetra", projectJson({a, plant3X()}));
    writeProject("b.lumetra", projectJson({b}));
    // Both sides are calculated in full first. The comparison is expected to take its figures from
    // the complete runs, so the format's totals include the sources that only one project has.
    const FormatSummary x = summarizeRun(SizingCalculation::calculate(a));
    const FormatSummary y = summarizeRun(SizingCalculation::calculate(b));

    const Outcome json = run({"--compare", "a.lumetra", "b.lumetra", "--output", "json"});
    QVERIFY2(json.status == 0, json.err.constData());
    const QJsonObject document = QJsonDocument::fromJson(json.out).object();
    QCOMPARE(document["projects"].toArray().size(), 2);
    const QJsonObject comparison = document["comparison"].toObject();
    QCOMPARE(comparison["a"].toString(), QStringLiteral("a.lumetra"));
    const QJsonArray formats = comparison["formats"].toArray();
    QCOMPARE(formats.size(), 1); // 3X is in A only
    const QJsonObject format = formats.at(0).toObject();
    QCOMPARE(format["format"].toString(), QStringLiteral("4X"));
    // The difference is B minus A, and the percentage is measured against A: from 200 to 250 gives
    // 50 and 25 %.
    const auto check = [](const QJsonValue& figure, double first, double second) {
        QCOMPARE(figure["a"].toDouble(), first);
        QCOMPARE(figure["b"].toDouble(), second);
        QCOMPARE(figure["difference"].toDouble(), second - first);
        QCOMPARE(figure["percent"].toDouble(), (second - first) / first * 100.0);
    };
    check(format["disk"], x.disk, y.disk);
    check(format["ram"], x.ram, y.ram);
    check(format["total"], x.total, y.total);
    const QJsonArray sources = format["sources"].toArray();
    QCOMPARE(sources.size(), 2);
    for (int s = 0; s < 2; ++s) {
        // Source 5 stands third in A and second in B, hence the different indexes. Comparing the
        // two numbers makes sure that the test itself has paired the right sources.
        const SourceSummary& first = x.sources.at(s == 0 ? 0 : 2);
        const SourceSummary& second = y.sources.at(s);
        QCOMPARE(sources.at(s)["source"].toInt(), first.number);
        QCOMPARE(second.number, first.number);
        check(sources.at(s)["disk"], first.disk, second.disk);
        check(sources.at(s)["total"], first.total, second.total);
    }

    const Outcome csv = run({"--compare", "a.lumetra", "b.lumetra", "--output", "csv", "--language", "en"});
    QCOMPARE(csv.status, 0);
    bool wellFormed = false;
    const QVector<QStringList> rows = readCsv(QString::fromUtf8(csv.out), &wellFormed);
    QVERIFY(wellFormed);
    QCOMPARE(rows.value(0), (QStringList{"format", "source", "id", "A", "B", "difference", "difference %"}));
    // The heading and nine rows: three figures each for source 1, source 5 and the whole format.
    // The format's rows come last and have an empty source column, so the very last one is its
    // total.
    QCOMPARE(rows.size(), 1 + 3 * 3);
    const QStringList total = rows.last();
    QCOMPARE(total.mid(0, 3), (QStringList{"4X", "", "total"}));
    QCOMPARE(total.at(3).toDouble(), x.total);
    QCOMPARE(total.at(4).toDouble(), y.total);
    QCOMPARE(total.at(5).toDouble(), y.total - x.total);
    QCOMPARE(total.at(6).toDouble(), (y.total - x.total) / x.total * 100.0);

    const Outcome text = run({"--compare", "a.lumetra", "b.lumetra"});
    QCOMPARE(text.status, 0);
    const QString shown = QString::fromUtf8(text.out);
    QVERIFY2(shown.contains(FigureFormat::size(x.disk)), qPrintable(shown));
    QVERIFY(shown.contains(QStringLiteral("  Источник 5\n")));
    // Source 2 and the 3X format are in A only. They have nothing to be compared with, so the text
    // must not show them.
    QVERIFY(!shown.contains(QStringLiteral("Источник 2")));
    QVERIFY(!shown.contains(QStringLiteral("3X")));
}

void CliRunnerTest::capacityVerdictIsThePlanViews_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<PlanSettings>("plan");
    QTest::addColumn<int>("status");

    // The boiler house's plan: 960 GB of disk, 32 GB of RAM, 20 % kept free.
    QTest::newRow("the project's plan") << QStringList() << PlanSettings{960, 32, 20} << 4;
    QTest::newRow("a disk large enough") << QStringList{"--disk-capacity", "6000"} << PlanSettings{6000, 32, 20} << 0;
    // The disk is enough here, so the status 4 comes from the RAM alone.
    QTest::newRow("too little RAM") << QStringList{"--disk-capacity", "6000", "--ram-capacity", "0.25"}
                                    << PlanSettings{6000, 0.25, 20} << 4;
    // Of 6000 GB, 99 % kept free leaves 60 GB to use, so the disk that was enough with 20 % kept
    // free no longer is.
    QTest::newRow("almost all of the disk kept free") << QStringList{"--disk-capacity", "6000", "--keep-free", "99"}
                                                      << PlanSettings{6000, 32, 99} << 4;
    // 0 means that no disk is given. The disk gets no verdict against it, and the status rests on
    // the RAM, which is enough.
    QTest::newRow("no disk given") << QStringList{"--disk-capacity", "0"} << PlanSettings{0, 32, 20} << 0;
}

void CliRunnerTest::capacityVerdictIsThePlanViews()
{
    QFETCH(QStringList, options);
    QFETCH(PlanSettings, plan);
    writeFixtures();
    const Outcome outcome =
        run(QStringList{"--calculate", "boiler.lumetra", "--check-capacity", "--output", "json"} + options);
    QTEST(outcome.status, "status");

    // The plan view's figures from the same inputs.
    const ProjectFile::ReadResult read = ProjectFile::readFile(work_->filePath("boiler.lumetra"), {});
    QVERIFY(read.ok());
    // The order matters: PlanFigures reads from the model, so the inputs, the calculated run and
    // the plan have to be in place before read().
    SizingModel model;
    model.setInputs(read.document->inputs(StorageFormat::Format4X));
    model.calculate(StorageFormat::Format4X);
    model.setPlanSettings(plan);
    PlanFigures figures;
    figures.read(model);
    const HeadroomVerdict disk = figures.diskVerdict(StorageFormat::Format4X);
    const HeadroomVerdict ram = figures.ramVerdict(StorageFormat::Format4X);

    const QJsonObject capacity = QJsonDocument::fromJson(outcome.out)
                                     .object()["projects"]
                                     .toArray()
                                     .at(0)["formats"]
                                     .toArray()
                                     .at(0)["capacity"]
                                     .toObject();
    QCOMPARE(capacity["diskCapacityGB"].toDouble(), plan.diskCapacityGB);
    QCOMPARE(capacity["keepFreePercent"].toDouble(), plan.keepFreePercent);
    // Indexed by the number of HeadroomVerdict::Status, so the names have to stand in the order of
    // its enumerators. A status added there needs its name here.
    const char* names[] = {"notGiven", "fits", "exceeds"};
    QCOMPARE(capacity["disk"]["status"].toString(), QLatin1String(names[static_cast<int>(disk.status)]));
    QCOMPARE(capacity["ram"]["status"].toString(), QLatin1String(names[static_cast<int>(ram.status)]));
    QCOMPARE(capacity["disk"]["limit"].toDouble(), disk.limitMB);
    QCOMPARE(capacity["disk"]["required"].toDouble(), disk.requiredMB);
    QCOMPARE(capacity["ram"]["free"].toDouble(), ram.freeMB);
    // The default of -1 tells a missing day from day 0; toInt() without it would turn both into 0.
    QCOMPARE(capacity["disk"]["limitDay"].toInt(-1), disk.limitDay);
    QCOMPARE(capacity["disk"]["verdict"].toString(), figures.diskVerdictText(StorageFormat::Format4X));
    QCOMPARE(capacity["ram"]["verdict"].toString(), figures.ramVerdictText(StorageFormat::Format4X));
    // One of the two verdicts is enough for status 4, and a capacity that is not given does not
    // count as exceeded.
    const bool exceeds = disk.status == HeadroomVerdict::Status::Exceeds || ram.status == HeadroomVerdict::Status::Exceeds;
    QCOMPARE(outcome.status == 4, exceeds);
    // What exceeds is named on standard error as well.
    QCOMPARE(outcome.err.isEmpty(), !exceeds);
}

void CliRunnerTest::documentedExamplesRun_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("status");
    // The document's name goes into the row's name, so a command shown in both documents gives two
    // rows that can be told apart.
    for (const auto& [document, example] : documentedExamples()) {
        QTest::newRow(qPrintable(document + QStringLiteral(": ") + example.command))
            << document << example.command << example.status;
    }
}

void CliRunnerTest::documentedExamplesRun()
{
    QFETCH(QString, document);
    QFETCH(QString, command);
    const bool usesJq = command.contains(QStringLiteral("jq "));
    // Only the examples that use jq need it, so the others still run on a machine without it.
    if (usesJq && QStandardPaths::findExecutable(QStringLiteral("jq")).isEmpty())
        QSKIP("jq is not installed");
    // The window would wait for its user: such an example is not run here
    // (the window's own tests start it), and is no skipped case either.
    if (!command.contains(QRegularExpression(QStringLiteral("LumetraCalculator (-v|--\\w)")))
        && command.contains(QStringLiteral("LumetraCalculator")))
        return;

    // Set up here and not through run(), because the command is a line for the shell and not a
    // list of arguments. The variables cleared are the same as in run(), and home_ is new for
    // every example.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home_->path());
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR",
                             "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_LOGGING_RULES"})
        env.remove(name);
    // The program as the examples call it: by its name, from the PATH.
    env.insert("PATH", QFileInfo(QStringLiteral(LUMETRA_PROGRAM)).absolutePath() + QLatin1Char(':') + env.value("PATH"));
    QProcess shell;
    shell.setProcessEnvironment(env);
    // The folder is shared by all examples of the document, so a command can use a file that an
    // earlier one wrote.
    shell.setWorkingDirectory(examplesFolder(document));
    // A command that reads standard input gets an end of file at once instead of waiting for a
    // terminal.
    shell.setStandardInputFile(QProcess::nullDevice());
    // The commands need bash, as process substitution, <(…), is not known to every sh. With
    // pipefail a failure of the program in front of a pipe becomes the status of the line;
    // otherwise a jq that succeeds after it would hide it.
    shell.start(QStringLiteral("bash"), {"-o", "pipefail", "-c", command});
    QVERIFY(shell.waitForFinished(-1));
    const QByteArray err = shell.readAllStandardError();
    QVERIFY2(shell.exitStatus() == QProcess::NormalExit, err.constData());
    QFETCH(int, status);
    QVERIFY2(shell.exitCode() == status, qPrintable(QStringLiteral("status %1: ").arg(shell.exitCode()) + err));
}

void CliRunnerTest::everyOptionHasADocumentedExample()
{
    // All commands of a document are joined, one per line, because it is enough for an option to
    // occur once anywhere in each document.
    QMap<QString, QString> examples;
    for (const auto& [document, example] : documentedExamples())
        examples[document] += example.command + QLatin1Char('\n');
    // A document gets an entry only when a command was found in it, so 2 also shows that the
    // example section of neither document came out empty.
    QCOMPARE(examples.size(), 2);
    for (auto it = examples.cbegin(); it != examples.cend(); ++it) {
        // An option that ends in a letter must not be followed by a letter, a digit, an underscore
        // or a dash, so --check is not taken as shown where only --check-capacity is. "<(" does
        // not end in a letter and is looked for as it stands.
        for (const char* option :
             {"--help", "--version", "--calculate", "--check", "--compare", "--format", "--output", "--steps",
              "--settings", "--set", "--save-project", "--report", "--check-capacity", "--disk-capacity",
              "--ram-capacity", "--keep-free", "--strict", "--language", "--verbose", "/dev/stdin", "<("}) {
            // "--set" is not "--settings".
            const QRegularExpression used(QRegularExpression::escape(QLatin1String(option))
                                          + (QChar(QLatin1Char(option[qstrlen(option) - 1])).isLetter()
                                                 ? QStringLiteral("(?![-\\w])")
                                                 : QString()));
            QVERIFY2(it.value().contains(used), qPrintable(it.key() + QStringLiteral(": ") + option));
        }
        // A filter is always quoted: zsh would expand "[0]" unquoted.
        for (const QString& line : it.value().split(QLatin1Char('\n'))) {
            if (line.contains(QStringLiteral("| jq ")))
                QVERIFY2(line.contains(QStringLiteral("| jq '")), qPrintable(line));
        }
    }
}

QString CliRunnerTest::examplesFolder(const QString& document)
{
    // operator[] makes an empty pointer for a document not seen before, and the reference lets the
    // assignment below fill the map's own entry. The files are copied on the first call only;
    // later calls return the same folder with whatever the examples have left in it.
    std::unique_ptr<QTemporaryDir>& folder = examplesFolders_[document];
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>();
        const auto copy = [&](const char* example, const char* name) {
            LumetraTest::writeFile(folder->filePath(QLatin1String(name)),
                                   LumetraTest::readFile(QStringLiteral(LUMETRA_SOURCE_DIR "/examples/%1.lumetra")
                                                             .arg(QLatin1String(example))));
        };
        // Copied under the short names the documented commands use, so the commands can run as
        // written.
        copy("power_station_40_sources", "plant.lumetra");
        copy("boiler_house_3_sources", "boiler.lumetra");
        // The signal list the --import-signals examples read.
        LumetraTest::writeFile(folder->filePath(QStringLiteral("tags.csv")),
                               LumetraTest::readFile(QStringLiteral(LUMETRA_SOURCE_DIR
                                                                    "/examples/signal_list_power_station.csv")));
    }
    return folder->path();
}

LUMETRA_CORE_TEST_MAIN(CliRunnerTest)
#include "tst_cli_runner.moc"
