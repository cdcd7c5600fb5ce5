// The command line's output reads every figure by its id: with the engine's
// texts reworded, JSON carries the same ids, values, totals, disk and RAM
// (only the engine's own texts differ), and CSV and the text output, which
// name figures as the report does, are the same to the byte in both languages.

#include "cli/cli_output.h"
#include "support/lumetra_test_core.h"
#include "support/reworded_figures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Calculates the same two-format project twice, once with the engine's own texts and once with
// reworded ones, and compares what CliOutput writes for both runs. calculateProject makes the
// runs, outcomeOf and context wrap them in the form the three writers take, and the finished bytes
// are compared. JSON carries the engine's texts, so takeTextsOf first puts those of the plain run
// into the reworded document; CSV and text are compared as they are. A second test checks how a
// source's name is written as a CSV cell.
Q_DECLARE_METATYPE(LumetraTest::Rewording)

namespace {

// Both formats with two sources each, the first with alarms.
QVector<CalculationRun> calculateProject()
{
    QVector<CalculationRun> runs;
    for (const StorageFormat format : kStorageFormats) {
        FormatInputs inputs = FormatInputs::defaults(format);
        inputs.sources[0].alarmsEnabled = true;
        // The second source has number 4 while it stands second in the list, so number and place
        // differ in the output.
        inputs.sources.append(SourceInputs::withDefaults(format, 4));
        runs.append(SizingCalculation::calculate(inputs));
    }
    return runs;
}

QVector<ProjectOutcome> outcomeOf(const QString& name, const QVector<CalculationRun>& runs)
{
    // One project with a format entry per run, in the order of the runs.
    // csvNamesNeverRunAsFormulas relies on the fixed file name: it finds its rows by the prefix
    // substation.lumetra.
    ProjectOutcome project;
    project.file = QStringLiteral("substation.lumetra");
    project.name = name;
    for (const CalculationRun& run : runs)
        project.formats.append({run, SettingsSource::Defaults, std::nullopt});
    return {project};
}

OutputContext context(bool steps)
{
    OutputContext context;
    context.settings.source = SettingsSource::Defaults;
    // Without steps the text output leaves the formulas out; the JSON has to carry its steps
    // either way, since takeTextsOf refuses an empty list.
    context.steps = steps;
    return context;
}

// The engine's texts of a JSON output, swapped for those of `other`; false
// when a text was not reworded.
bool takeTextsOf(QJsonObject& document, const QJsonObject& otherDocument)
{
    // QJsonArray and QJsonObject hand out copies, so each level is taken out, changed and put back
    // from the inside out: record, list, source, format, project. The document itself is written
    // last, so a false return leaves it untouched.
    QJsonArray projects = document.value("projects").toArray();
    QJsonObject root = projects.at(0).toObject();
    const QJsonObject other = otherDocument.value("projects").toArray().at(0).toObject();
    QJsonArray formats = root.value("formats").toArray();
    const QJsonArray otherFormats = other.value("formats").toArray();
    if (formats.size() != otherFormats.size())
        return false;
    for (int f = 0; f < formats.size(); ++f) {
        QJsonObject format = formats[f].toObject();
        QJsonArray sources = format.value("sources").toArray();
        const QJsonArray otherSources = otherFormats[f].toObject().value("sources").toArray();
        if (sources.size() != otherSources.size())
            return false;
        for (int s = 0; s < sources.size(); ++s) {
            QJsonObject source = sources[s].toObject();
            const QJsonObject otherSource = otherSources[s].toObject();
            // A result keeps its text under "name" and a step under "description"; the pairs let
            // one loop serve both lists.
            for (const auto& [list, text] : {std::pair<const char*, const char*>{"results", "name"},
                                             {"steps", "description"}}) {
                QJsonArray records = source.value(list).toArray();
                const QJsonArray otherRecords = otherSource.value(list).toArray();
                // An empty list counts as a failure, otherwise a JSON without figures would pass
                // with nothing compared.
                if (records.isEmpty() || records.size() != otherRecords.size())
                    return false;
                for (int r = 0; r < records.size(); ++r) {
                    QJsonObject record = records[r].toObject();
                    const QJsonValue otherText = otherRecords[r].toObject().value(text);
                    // Equal texts mean that the rewording did not reach this figure, and the
                    // comparison would then prove nothing about it.
                    if (record.value(text) == otherText)
                        return false;
                    record.insert(text, otherText);
                    records[r] = record;
                }
                source.insert(list, records);
            }
            sources[s] = source;
        }
        format.insert("sources", sources);
        formats[f] = format;
    }
    root.insert("formats", formats);
    projects[0] = root;
    document.insert("projects", projects);
    return true;
}

} // namespace

class CliOutputTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs a test once for every row made by the slot of the same name plus _data, so the
    // names have to stay in pairs.
    void rewordedEngineTexts_data();
    void rewordedEngineTexts();
    void csvNamesNeverRunAsFormulas_data();
    void csvNamesNeverRunAsFormulas();
};

void CliOutputTest::rewordedEngineTexts_data()
{
    QTest::addColumn<LumetraTest::Rewording>("rewording");
    QTest::newRow("one text for all") << LumetraTest::Rewording::SameForAll;
    QTest::newRow("prefixed") << LumetraTest::Rewording::Prefixed;
    QTest::newRow("swapped") << LumetraTest::Rewording::Swapped;
}

void CliOutputTest::rewordedEngineTexts()
{
    QFETCH(LumetraTest::Rewording, rewording);
    const QVector<CalculationRun> plain = calculateProject();
    QVector<CalculationRun> reworded;
    {
        // The rewording object lives for this block only, so the output below is written after it
        // is gone, and the new wording can reach it only through the texts stored in the runs.
        const LumetraTest::RewordedFigures texts(rewording);
        reworded = calculateProject();
    }
    const QString project = QStringLiteral("Подстанция");

    // JSON: everything but the engine's texts is the same.
    const QJsonObject expected =
        QJsonDocument::fromJson(CliOutput::json(outcomeOf(project, plain), context(false))).object();
    QJsonObject actual = QJsonDocument::fromJson(CliOutput::json(outcomeOf(project, reworded), context(false))).object();
    QVERIFY(!expected.isEmpty() && !actual.isEmpty());
    QVERIFY(takeTextsOf(actual, expected));
    QCOMPARE(actual, expected);
    QCOMPARE(expected.value("schemaVersion").toInt(), 2);
    QCOMPARE(expected.value("unit").toString(), QStringLiteral("MiB"));
    for (const QJsonValue format : expected.value("projects")[0]["formats"].toArray()) {
        QVERIFY(format["disk"].toDouble() > 0.0 && format["ram"].toDouble() > 0.0);
        for (const QJsonValue source : format["sources"].toArray()) {
            for (const QJsonValue result : source["results"].toArray())
                QVERIFY(!result["id"].toString().isEmpty());
            for (const QJsonValue step : source["steps"].toArray()) {
                QVERIFY(!step["id"].toString().isEmpty());
                QCOMPARE(step["unit"].toString(), QStringLiteral("MiB"));
            }
        }
    }

    // CSV and text: figures are named as the report names them, by id.
    for (const bool english : {false, true}) {
        // Made anew in each pass. The Russian pass takes it out again; the English pass makes sure
        // it was loaded before anything is written.
        LumetraTest::EnglishCatalogue catalogue;
        if (!english)
            catalogue.remove();
        else
            QVERIFY(catalogue.isLoaded());
        const QByteArray csv = CliOutput::csv(outcomeOf(project, plain), context(false));
        // A figure named by the engine's text instead of its id would make the two runs differ
        // here.
        QCOMPARE(CliOutput::csv(outcomeOf(project, reworded), context(false)), csv);
        QVERIFY(csv.startsWith(english ? "project,format,source,id,name,value,sourceName\r\n"
                                       : "проект,формат,источник,код,название,значение,имя источника\r\n"));
        const QByteArray text = CliOutput::text(outcomeOf(project, plain), context(true));
        QCOMPARE(CliOutput::text(outcomeOf(project, reworded), context(true)), text);
        for (const QByteArray& output : {csv, text})
            QVERIFY(output.contains(english ? "Total database size (DatabaseSizeEstimation)"
                                            : "Общий размер базы данных (DatabaseSizeEstimation)"));
        // One language throughout: no Cyrillic left in the English output but
        // the project's name (and the 3X formulas' own symbols, shown with --steps only).
        if (english) {
            for (const QByteArray& output : {csv, CliOutput::text(outcomeOf(project, plain), context(false))}) {
                const QString shown = QString::fromUtf8(output).remove(project);
                for (const QChar c : shown)
                    QVERIFY2(c.script() != QChar::Script_Cyrillic, qPrintable(shown));
            }
        }
    }
}

void CliOutputTest::csvNamesNeverRunAsFormulas_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cell");
    QTest::newRow("plain") << "КП-3 Насосная" << "КП-3 Насосная";
    // The apostrophe goes in first and the CSV quoting around it: '=HYPERLINK("x") has its inner
    // quotes doubled and is then quoted as a whole.
    QTest::newRow("formula") << "=HYPERLINK(\"x\")" << "\"'=HYPERLINK(\"\"x\"\")\"";
    QTest::newRow("plus") << "+7 pumps" << "'+7 pumps";
    QTest::newRow("minus") << "-2 tanks" << "'-2 tanks";
    QTest::newRow("at") << "@sum" << "'@sum";
    QTest::newRow("tab") << "\tcmd" << "'\tcmd";
    QTest::newRow("comma") << "=1,2" << "\"'=1,2\"";
    // A dash with nothing after it is left alone, while a longer name that begins with one, such
    // as -2 tanks, gets the apostrophe.
    QTest::newRow("a lone dash") << "-" << "-";
}

// A source name that looks like a formula is a text cell, with a leading
// apostrophe; other names and the numbers stay as they are.
void CliOutputTest::csvNamesNeverRunAsFormulas()
{
    QFETCH(QString, name);
    QFETCH(QString, cell);
    FormatInputs inputs = FormatInputs::defaults(StorageFormat::Format4X);
    inputs.sources[0].name = name;
    const QString csv = QString::fromUtf8(CliOutput::csv(outcomeOf("plant", {SizingCalculation::calculate(inputs)}),
                                                        context(false)));
    const QStringList rows = csv.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QVERIFY(rows.size() > 4);
    int named = 0;
    for (const QString& row : rows.mid(1)) {
        // A row of source 1 begins with file, format and number and ends with the source's name,
        // so the expected cell is looked for at the end of the row; splitting at commas would
        // break a cell such as "'=1,2".
        if (row.startsWith(QStringLiteral("substation.lumetra,4X,1,"))) {
            QVERIFY2(row.endsWith(QLatin1Char(',') + cell), qPrintable(row));
            ++named;
        }
    }
    // Without this count the loop would pass if no row had the prefix. The total, disk and ram
    // rows of source 1 alone make three.
    QVERIFY(named >= 3);
}

LUMETRA_CORE_TEST_MAIN(CliOutputTest)
#include "tst_cli_output.moc"
