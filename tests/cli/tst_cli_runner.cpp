// The command line as a script sees it: the real program started without a
// display, its output parsed and compared with the engine's own figures,
// every exit status, the PDF report read back, and nothing written where
// the window keeps its files.

#include "core/figure_ids.h"
#include "support/lumetra_test.h"
#include "core/project_file.h"
#include "report/report_numbers.h"
#include "core/sizing_inputs.h"
#include "core/sizing_summary.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <optional>

#include <sys/stat.h>

namespace {

struct Outcome {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// A project file with every key, written the way the format describes it.
QJsonObject sourceJson(const SourceInputs& source, StorageFormat format)
{
    QJsonObject types;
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
    if (format == StorageFormat::Format3X)
        json.insert("redundancy", source.redundancy);
    return json;
}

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
        QJsonObject settings{{"coefString", inputs.settings.coefString}};
        QJsonObject sizes;
        for (auto it = inputs.settings.recordSizes.cbegin(); it != inputs.settings.recordSizes.cend(); ++it)
            sizes.insert(it.key(), it.value());
        settings.insert("recordSizes", sizes);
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
    inputs.sources[0].dataTypes["string"] = {120, 2.5, 32};
    inputs.sources[0].dataTypes["bool"] = {4000, 1.5, 0};
    SourceInputs second = SourceInputs::withDefaults(StorageFormat::Format4X, 2);
    second.dataTypes["int4"] = {25000, 1.0, 0};
    second.alarmsEnabled = true;
    second.alarmFrequency = 3.0;
    second.alarmSize = 250.0;
    SourceInputs fifth = SourceInputs::withDefaults(StorageFormat::Format4X, 5); // a number left after removals
    fifth.dataTypes["int8"] = {7, 999.99, 0};
    inputs.sources << second << fifth;
    return inputs;
}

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
    QVector<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    bool ok = true;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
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
            ok = ok && c != QLatin1Char('\n') && c != QLatin1Char('\r');
            field += c;
        }
    }
    ok = ok && !quoted && field.isEmpty() && row.isEmpty();
    if (wellFormed)
        *wellFormed = ok;
    return rows;
}

QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next().mid(folder.size()));
    files.sort();
    return files;
}

} // namespace

class CliRunnerTest : public QObject {
    Q_OBJECT
private slots:
    void init();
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

private:
    // Runs the program in a home of its own (kept in home_), with no display.
    Outcome run(const QStringList& arguments, const QByteArray& input = QByteArray(),
                const QProcessEnvironment* environment = nullptr);
    QString writeProject(const QString& name, const QByteArray& bytes);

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
    if (!process.waitForStarted(-1))
        return outcome;
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(-1);
    outcome.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.out = process.readAllStandardOutput();
    outcome.err = process.readAllStandardError();
    return outcome;
}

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
    large.sources.clear();
    for (int number = 1; number <= 40; ++number) {
        SourceInputs source = SourceInputs::withDefaults(StorageFormat::Format4X, number);
        source.dataTypes["int8"] = {1000000 + number * 7919, 7.77, 0};
        source.dataTypes["string"] = {number, 7.0, 10000};
        large.sources.append(source);
    }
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
        const QString path = fromStdin ? QStringLiteral("-") : writeProject("plant.lumetra", project);
        const Outcome outcome = run(QStringList{"--calculate", path} + options, fromStdin ? project : QByteArray());
        QVERIFY2(outcome.status == 0, outcome.err.constData());
        QVERIFY2(outcome.err.isEmpty(), outcome.err.constData());

        if (json) {
            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(outcome.out, &error);
            QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
            const QJsonArray formats = document.object().value("formats").toArray();
            QCOMPARE(formats.size(), expected.size());
            for (int f = 0; f < expected.size(); ++f) {
                const CalculationRun engine = SizingCalculation::calculate(expected.at(f));
                const FormatSummary summary = summarizeRun(engine);
                const QJsonObject format = formats.at(f).toObject();
                QCOMPARE(format.value("format").toString(), storageFormatName(engine.inputs.format));
                // Exact: the numbers must read back as the engine's doubles.
                QCOMPARE(format.value("total").toDouble(), summary.total);
                QCOMPARE(format.value("disk").toDouble(), summary.disk);
                QCOMPARE(format.value("ram").toDouble(), summary.ram);
                const QJsonArray sources = format.value("sources").toArray();
                QCOMPARE(sources.size(), summary.sources.size());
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
                        QCOMPARE(value["unit"].toString(), QString::fromStdString(step.unit));
                        QCOMPARE(value["approximate"].toBool(), step.isApproximate);
                    }
                }
                QCOMPARE(resultIndex, int(engine.report.results.size()));
                QCOMPARE(stepIndex, int(engine.report.steps.size()));
            }
            const QJsonValue name = document.object().value("project");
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
        QCOMPARE(rows.value(0), (QStringList{"format", "source", "id", "name", "value"}));
        int row = 1;
        for (const FormatInputs& inputs : expected) {
            const CalculationRun engine = SizingCalculation::calculate(inputs);
            const FormatSummary summary = summarizeRun(engine);
            const QString format = storageFormatName(inputs.format);
            for (const MemoryResult& result : engine.report.results) {
                const QStringList fields = rows.value(row++);
                QCOMPARE(fields.size(), 5);
                QCOMPARE(fields.at(0), format);
                QCOMPARE(fields.at(1).toInt(), result.sourceIndex);
                QCOMPARE(fields.at(2), FigureIds::toString(result.id));
                QCOMPARE(fields.at(3), QString::fromStdString(result.name));
                QCOMPARE(fields.at(4).toDouble(), result.value);
            }
            const auto checkSummary = [&](const QString& source, double total, double disk, double ram) {
                const double values[] = {total, disk, ram};
                const char* ids[] = {"total", "disk", "ram"};
                for (int i = 0; i < 3; ++i) {
                    const QStringList fields = rows.value(row++);
                    QCOMPARE(fields.value(0), format);
                    QCOMPARE(fields.value(1), source);
                    QCOMPARE(fields.value(2), QString::fromLatin1(ids[i]));
                    QCOMPARE(fields.value(4).toDouble(), values[i]);
                }
            };
            for (const SourceSummary& source : summary.sources) {
                checkSummary(QString::number(source.number), source.total, source.disk, source.ram);
                if (QTest::currentTestFailed())
                    return;
            }
            checkSummary(QString(), summary.total, summary.disk, summary.ram);
            if (QTest::currentTestFailed())
                return;
        }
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
    for (const double figure : {summary.total, summary.disk, summary.ram})
        QVERIFY2(text.contains(ReportNumbers::formatNumber(figure, 2) + QStringLiteral(" МБ")), qPrintable(text));
    // Every value sits in one column: all lines with a value end at the same place.
    int width = -1;
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
        if (!line.endsWith(QStringLiteral(" МБ")))
            continue;
        QVERIFY2(width < 0 || line.size() == width, qPrintable(line));
        width = line.size();
    }
    QVERIFY(!text.contains(QString::fromStdString(engine.report.steps.front().formula)));

    const Outcome steps = run({"--calculate", path, "--steps", "--language", "en"});
    QCOMPARE(steps.status, 0);
    const QString english = QString::fromUtf8(steps.out);
    for (const CalculationStep& step : engine.report.steps)
        QVERIFY2(english.contains(QString::fromStdString(step.formula)), step.formula.c_str());
    QVERIFY(english.contains(QStringLiteral("Source 5")));
    QVERIFY(english.contains(ReportNumbers::formatNumber(summary.total, 2) + QStringLiteral(" MB")));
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
    QByteArray project = projectJson({plant4X()}, name);
    const QString path = writeProject("named.lumetra", project);
    const Outcome text = run({"--calculate", path});
    QCOMPARE(text.status, 0);
    const QString first = QString::fromUtf8(text.out).section(QLatin1Char('\n'), 0, 0);
    QCOMPARE(first, QStringLiteral("Проект: ") + shown);
    for (const char byte : text.out)
        QVERIFY2(byte == '\n' || static_cast<unsigned char>(byte) >= 0x20, text.out.constData());

    const Outcome json = run({"--calculate", path, "--output", "json"});
    QCOMPARE(json.status, 0);
    QCOMPARE(QJsonDocument::fromJson(json.out).object().value("project").toString(), name);

    // The same text as a key of the file is named on standard error, escaped.
    project.replace("\"formats\":", "\"" + QJsonDocument(QJsonArray{name}).toJson(QJsonDocument::Compact).mid(2).chopped(2)
                                         + "\": 1, \"formats\":");
    const Outcome warned = run({"--calculate", writeProject("key.lumetra", project)});
    QCOMPARE(warned.status, 0);
    QVERIFY2(QString::fromUtf8(warned.err).contains(shown), warned.err.constData());
    for (const char byte : warned.err)
        QVERIFY2(byte == '\n' || static_cast<unsigned char>(byte) >= 0x20, warned.err.constData());
}

void CliRunnerTest::exitStatuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("project"); // written to project.lumetra; also standard input
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // a piece of standard error

    const QByteArray good = projectJson({plant4X()});
    FormatInputs silent = plant3X();
    for (DataTypeInput& type : silent.sources[1].dataTypes)
        type.count = 0;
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
    misspelled.replace("\"storageDepth\"", "\"storageDepht\"");
    QTest::newRow("done, a misspelled key named with the key meant")
        << QStringList{"--calculate", "project.lumetra"} << misspelled << 0
        << "formats.4X.database.storageDepht — возможно, storageDepth?";
    QTest::newRow("a misspelled key refused when strict")
        << QStringList{"--calculate", "project.lumetra", "--strict"} << misspelled << 2
        << "formats.4X.database.storageDepht — возможно, storageDepth?";
    QByteArray commented = good;
    commented.replace("\"type\":", "\"comment\": \"checked by the lead\", \"type\":");
    QTest::newRow("comments pass even when strict")
        << QStringList{"--calculate", "project.lumetra", "--strict"} << commented << 0 << QString();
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
    QTest::newRow("a project without formats")
        << QStringList{"--calculate", "-"} << QByteArray(R"({"type": "lumetra-calculator-project", "version": 1})")
        << 2 << "";
    QTest::newRow("format the project lacks") << QStringList{"--calculate", "project.lumetra", "--format", "3X"}
                                              << good << 2 << "3X";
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
    QDir(work_->path()).mkdir("folder.pdf");

    const Outcome outcome = run(arguments, project);
    QTEST(outcome.status, "status");
    if (outcome.status == 0) {
        QVERIFY(!outcome.out.isEmpty());
        QVERIFY2(QString::fromUtf8(outcome.err).contains(message), outcome.err.constData());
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

    QTest::newRow("the window's settings")
        << QByteArray("[Settings]\nkeySectionSize=16384\ncoefString4X=2\n\n[Settings4X]\nint8=20\n") << 16384 << 2
        << 20.0;
    // The window would take the value out and keep the damaged file aside; read only, it is just left out.
    QTest::newRow("a value Qt would decode")
        << QByteArray("[Settings]\nkeySectionSize=16384\n\n[Settings4X]\nint8=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\0)\n")
        << 16384 << 1 << 13.0;
    QTest::newRow("a FIFO, which must not block") << QByteArray() << 32768 << 1 << 13.0;
}

void CliRunnerTest::storedSettingsAreReadNotWritten()
{
    QFETCH(QByteArray, stored);
    const QString folder = home_->filePath(".local/share/Tarnwick/LumetraCalculator");
    const QString ini = folder + "/settings.ini";
    QVERIFY(QDir().mkpath(folder));
    if (stored.isEmpty())
        QCOMPARE(mkfifo(QFile::encodeName(ini).constData(), 0600), 0);
    else
        QVERIFY(LumetraTest::writeFile(ini, stored));
    const QStringList before = filesUnder(home_->path());
    const QDateTime modified = QFileInfo(ini).lastModified();

    const FormatInputs inputs = plant4X();
    const QString path = writeProject("plain.lumetra", projectJson({inputs}, QString(), false));
    const Outcome outcome = run({"--calculate", path, "--output", "json"});
    QVERIFY2(outcome.status == 0, outcome.err.constData());

    FormatInputs expected = inputs;
    QFETCH(int, keySectionSize);
    QFETCH(int, coefString);
    QFETCH(double, int8Size);
    expected.settings.keySectionSize = keySectionSize;
    expected.settings.coefString = coefString;
    expected.settings.recordSizes["int8"] = int8Size;
    const FormatSummary summary = summarizeRun(SizingCalculation::calculate(expected));
    const QJsonObject format = QJsonDocument::fromJson(outcome.out).object()["formats"].toArray().at(0).toObject();
    QCOMPARE(format["total"].toDouble(), summary.total);
    QCOMPARE(format["ram"].toDouble(), summary.ram);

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
    QTest::newRow("Russian") << QStringList{"--language", "ru"} << QStringList{"Источник 2", "3X"} << false;
    QTest::newRow("English, verbose, Qt's platform option")
        << QStringList{"--language", "en", "--verbose", "-platform", "offscreen"} << QStringList{"Source 2", "3X"}
        << true;
}

void CliRunnerTest::reportIsTheWindowsPdf()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, words);
    QFETCH(bool, logged);
    // The project was saved on the 3X tab: that is the report's format.
    const QString path = writeProject("plant.lumetra", projectJson({plant4X(), plant3X()}, "Plant", true, "3X"));
    const QString pdf = work_->filePath("plant.pdf");
    QVERIFY(LumetraTest::writeFile(pdf, "an older report"));

    const Outcome outcome = run(QStringList{"--calculate", path, "--report", pdf} + options);
    QVERIFY2(outcome.status == 0, outcome.err.constData());
    QVERIFY2(outcome.out.isEmpty(), outcome.out.constData());
    QCOMPARE(!outcome.err.isEmpty(), logged);
    QVERIFY(LumetraTest::readFile(pdf).startsWith("%PDF-"));
    // Nothing left beside it, and nothing made where the window keeps its files.
    QCOMPARE(QDir(work_->path()).entryList(QDir::Files), (QStringList{"plant.lumetra", "plant.pdf"}));
    QCOMPARE(filesUnder(home_->path()), QStringList());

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
    for (const SourceSummary& source : summary.sources)
        QVERIFY2(text.contains(ReportNumbers::formatNumber(source.total, 2)), qPrintable(text.right(2000)));
}

void CliRunnerTest::reportFailureGoesToStandardError()
{
    // A read-only folder: the generator itself refuses, and must say so on
    // standard error instead of waiting for a box nobody can see.
    const QString folder = work_->filePath("readonly");
    QVERIFY(QDir().mkpath(folder));
    LumetraTest::TmpfsMount mount;
    if (!mount.mount(folder, "1m") || !mount.makeReadOnly())
        QSKIP(qPrintable(mount.error()));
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
    QTest::newRow("version") << QStringList{"--version"};
    QTest::newRow("a short text result") << QStringList{"--calculate", "project.lumetra", "--format", "4X"};
}

void CliRunnerTest::fullStandardOutputIsAFailure()
{
    QFETCH(QStringList, arguments);
    writeProject("project.lumetra", projectJson({plant4X()}));
    QProcess process;
    process.setWorkingDirectory(work_->path());
    process.setStandardOutputFile(QStringLiteral("/dev/full"));
    process.start(QStringLiteral(LUMETRA_PROGRAM), arguments);
    QVERIFY(process.waitForFinished(-1));
    // A script must not take a result that never arrived for one.
    QCOMPARE(process.exitCode(), 3);
    QVERIFY(!process.readAllStandardError().isEmpty());
}

LUMETRA_TEST_MAIN(CliRunnerTest)
#include "tst_cli_runner.moc"
