// Every step and result the calculators record has a stable Latin id, the
// ids of one source never clash, and every id is documented for scripts.

#include "core/figure_ids.h"
#include "core/sizing_inputs.h"
#include "support/lumetra_test_core.h"

#include <QRegularExpression>
#include <QSet>

Q_DECLARE_METATYPE(FormatInputs)

namespace {

FormatInputs withAlarms(StorageFormat format)
{
    // Alarms add the 3X alarm steps and change the 4X formulas.
    FormatInputs inputs = FormatInputs::defaults(format);
    inputs.sources[0].alarmsEnabled = true;
    inputs.sources[0].redundancy = 2;
    inputs.sources.append(SourceInputs::withDefaults(format, 7));
    return inputs;
}

} // namespace

class FigureIdsTest : public QObject {
    Q_OBJECT
private slots:
    void everyFigureHasADocumentedId_data();
    void everyFigureHasADocumentedId();
    void theCalculatorsRecordEveryIdOnce();
};

void FigureIdsTest::everyFigureHasADocumentedId_data()
{
    QTest::addColumn<FormatInputs>("inputs");
    for (const StorageFormat format : kStorageFormats) {
        const QString name = storageFormatName(format);
        QTest::newRow(qPrintable(name + " without alarms")) << FormatInputs::defaults(format);
        QTest::newRow(qPrintable(name + " with alarms, two sources")) << withAlarms(format);
    }
}

void FigureIdsTest::everyFigureHasADocumentedId()
{
    QFETCH(FormatInputs, inputs);
    const QString docs = QString::fromUtf8(LumetraTest::readFile(LUMETRA_SOURCE_DIR "/docs/command-line.md"));
    QVERIFY(!docs.isEmpty());
    const QRegularExpression latin(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));

    const CalculationRun run = SizingCalculation::calculate(inputs);
    for (const SourceInputs& source : inputs.sources) {
        QSet<QString> stepIds;
        for (const CalculationStep& step : run.report.steps) {
            if (step.sourceIndex != source.number)
                continue;
            const QString id = FigureIds::toString(step.id);
            QVERIFY2(latin.match(id).hasMatch(), step.description.c_str());
            QVERIFY2(!stepIds.contains(id), qPrintable(id));
            stepIds.insert(id);
            QVERIFY2(docs.contains(QLatin1Char('`') + id + QLatin1Char('`')), qPrintable(id));
        }
        int results = 0;
        for (const MemoryResult& result : run.report.results) {
            if (result.sourceIndex != source.number)
                continue;
            ++results;
            // A result carries the id of the step that computed it.
            const QString id = FigureIds::toString(result.id);
            QVERIFY2(stepIds.contains(id), result.name.c_str());
        }
        QCOMPARE(results, inputs.format == StorageFormat::Format4X ? 3 : 4);
    }
}

void FigureIdsTest::theCalculatorsRecordEveryIdOnce()
{
    // Between them the two formats record every id, and no id in both.
    QSet<QString> recorded[2];
    for (const StorageFormat format : kStorageFormats) {
        const CalculationRun run = SizingCalculation::calculate(withAlarms(format));
        for (const CalculationStep& step : run.report.steps)
            recorded[static_cast<int>(format)].insert(FigureIds::toString(step.id));
    }
    QVERIFY(!recorded[0].intersects(recorded[1]));

    QSet<QString> names;
    for (const FigureId id : FigureIds::allFigureIds()) {
        const QString name = FigureIds::toString(id);
        QVERIFY2(recorded[0].contains(name) || recorded[1].contains(name), qPrintable(name));
        QVERIFY2(!names.contains(name), qPrintable(name));
        names.insert(name);
    }
    QCOMPARE(names.size(), recorded[0].size() + recorded[1].size());
    QCOMPARE(names.size(), 22);
    QCOMPARE(FigureIds::toString(FigureId::None), QString());
    QCOMPARE(FigureIds::toString(FigureId::UncompressedSize), QStringLiteral("D"));
    QCOMPARE(FigureIds::toString(FigureId::WorksetCacheLimit), QStringLiteral("workset_cache_limit"));
}

LUMETRA_CORE_TEST_MAIN(FigureIdsTest)
#include "tst_figure_ids.moc"
