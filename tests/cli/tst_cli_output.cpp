// The command line's output reads every figure by its id: with the engine's
// texts reworded, JSON and CSV carry the same ids, values, totals, disk and
// RAM (only the engine's own texts differ), and the text output, which names
// figures as the report does, is the same to the byte in both languages.

#include "cli/cli_output.h"
#include "support/lumetra_test.h"
#include "support/reworded_figures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

Q_DECLARE_METATYPE(LumetraTest::Rewording)

namespace {

// Both formats with two sources each, the first with alarms.
QVector<CalculationRun> calculateProject()
{
    QVector<CalculationRun> runs;
    for (const StorageFormat format : kStorageFormats) {
        FormatInputs inputs = FormatInputs::defaults(format);
        inputs.sources[0].alarmsEnabled = true;
        inputs.sources.append(SourceInputs::withDefaults(format, 4));
        runs.append(SizingCalculation::calculate(inputs));
    }
    return runs;
}

// The engine's texts of a JSON output, swapped for those of `other`; false
// when a text was not reworded.
bool takeTextsOf(QJsonObject& root, const QJsonObject& other)
{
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
            for (const auto& [list, text] : {std::pair<const char*, const char*>{"results", "name"},
                                             {"steps", "description"}}) {
                QJsonArray records = source.value(list).toArray();
                const QJsonArray otherRecords = otherSource.value(list).toArray();
                if (records.isEmpty() || records.size() != otherRecords.size())
                    return false;
                for (int r = 0; r < records.size(); ++r) {
                    QJsonObject record = records[r].toObject();
                    const QJsonValue otherText = otherRecords[r].toObject().value(text);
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
    return true;
}

} // namespace

class CliOutputTest : public QObject {
    Q_OBJECT
private slots:
    void rewordedEngineTexts_data();
    void rewordedEngineTexts();
    void sourceNamesInEveryOutput();
};

// A name travels beside the number: JSON "name" ("" when unnamed), the CSV's
// last column quoted where it must be, and the text's source heading.
void CliOutputTest::sourceNamesInEveryOutput()
{
    FormatInputs inputs = FormatInputs::defaults(StorageFormat::Format4X);
    inputs.sources.append(SourceInputs::withDefaults(StorageFormat::Format4X, 4));
    const QString name = QStringLiteral("КП-3 \"Насосная\", ввод 2");
    inputs.sources[1].name = name;
    const QVector<CalculationRun> runs{SizingCalculation::calculate(inputs)};

    const QJsonArray sources = QJsonDocument::fromJson(CliOutput::json(QString(), runs))
                                   .object().value("formats").toArray().at(0).toObject().value("sources").toArray();
    QCOMPARE(sources.size(), 2);
    QCOMPARE(sources.at(0).toObject().value("name"), QJsonValue(QString()));
    QCOMPARE(sources.at(1).toObject().value("name"), QJsonValue(name));

    const QStringList rows = QString::fromUtf8(CliOutput::csv(runs)).split(QStringLiteral("\r\n"));
    QVERIFY(rows.at(0).endsWith(QStringLiteral(",value,sourceName")));
    const QString quoted = QStringLiteral(",\"КП-3 \"\"Насосная\"\", ввод 2\"");
    int named = 0;
    for (const QString& row : rows) {
        if (row.startsWith(QStringLiteral("4X,4,")))
            QVERIFY2(row.endsWith(quoted) && ++named, qPrintable(row));
        else if (row.startsWith(QStringLiteral("4X,1,")))
            QVERIFY2(row.endsWith(QLatin1Char(',')), qPrintable(row));
    }
    QVERIFY(named > 3);

    const QString text = QString::fromUtf8(CliOutput::text(QString(), runs, false));
    QVERIFY(text.contains(QStringLiteral("  Источник 4 — ") + name + QLatin1Char('\n')));
    QVERIFY(text.contains(QStringLiteral("  Источник 1\n")));
}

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
        const LumetraTest::RewordedFigures texts(rewording);
        reworded = calculateProject();
    }
    const QString project = QStringLiteral("Подстанция");

    // JSON: everything but the engine's texts is the same.
    const QJsonObject expected = QJsonDocument::fromJson(CliOutput::json(project, plain)).object();
    QJsonObject actual = QJsonDocument::fromJson(CliOutput::json(project, reworded)).object();
    QVERIFY(!expected.isEmpty() && !actual.isEmpty());
    QVERIFY(takeTextsOf(actual, expected));
    QCOMPARE(actual, expected);
    for (const QJsonValue format : expected.value("formats").toArray()) {
        QVERIFY(format["disk"].toDouble() > 0.0 && format["ram"].toDouble() > 0.0);
        for (const QJsonValue source : format["sources"].toArray()) {
            for (const QJsonValue result : source["results"].toArray())
                QVERIFY(!result["id"].toString().isEmpty());
            for (const QJsonValue step : source["steps"].toArray())
                QVERIFY(!step["id"].toString().isEmpty());
        }
    }

    // CSV: the same rows; a result's name is the engine's own text (none
    // of them needs quoting).
    const QStringList expectedRows = QString::fromUtf8(CliOutput::csv(plain)).split(QStringLiteral("\r\n"));
    const QStringList actualRows = QString::fromUtf8(CliOutput::csv(reworded)).split(QStringLiteral("\r\n"));
    QCOMPARE(actualRows.size(), expectedRows.size());
    int row = 1;
    for (int f = 0; f < reworded.size(); ++f) {
        const std::vector<MemoryResult>& results = reworded.at(f).report.results;
        for (std::size_t r = 0; r < results.size(); ++r, ++row) {
            QStringList fields = actualRows.at(row).split(QLatin1Char(','));
            QCOMPARE(fields.size(), 6);
            QCOMPARE(fields.at(3), QString::fromStdString(results[r].name));
            fields[3] = QString::fromStdString(plain.at(f).report.results.at(r).name);
            QCOMPARE(fields.join(QLatin1Char(',')), expectedRows.at(row));
        }
        // Total, disk and RAM of every source and of the format.
        const int summaryRows = 3 * (static_cast<int>(reworded.at(f).report.sources.size()) + 1);
        for (int i = 0; i < summaryRows; ++i, ++row)
            QCOMPARE(actualRows.at(row), expectedRows.at(row));
    }
    QCOMPARE(row + 1, expectedRows.size()); // the last line end leaves an empty piece

    // Text: figures are named as the report names them, by id.
    for (const bool english : {false, true}) {
        LumetraTest::EnglishCatalogue catalogue;
        if (!english)
            catalogue.remove();
        else
            QVERIFY(catalogue.isLoaded());
        const QByteArray text = CliOutput::text(project, plain, true);
        QCOMPARE(CliOutput::text(project, reworded, true), text);
        QVERIFY(text.contains(english ? "Total database size (DatabaseSizeEstimation)"
                                      : "Общий размер базы данных (DatabaseSizeEstimation)"));
    }
}

LUMETRA_TEST_MAIN(CliOutputTest)
#include "tst_cli_output.moc"
