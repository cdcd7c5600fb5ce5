// Every step and result the calculators record has a stable Latin id, the
// ids of one source never clash, and every id is documented for scripts.

#include "core/figure_ids.h"
#include "support/lumetra_test_core.h"
#include "core/sizing_inputs.h"

#include <QRegularExpression>
#include <QSet>

Q_DECLARE_METATYPE(FormatInputs)

class FigureIdsTest : public QObject {
    Q_OBJECT
private slots:
    void everyFigureHasADocumentedId_data();
    void everyFigureHasADocumentedId();
    void unknownTextsHaveNoId();
};

void FigureIdsTest::everyFigureHasADocumentedId_data()
{
    QTest::addColumn<FormatInputs>("inputs");
    for (const StorageFormat format : kStorageFormats) {
        const QString name = storageFormatName(format);
        FormatInputs plain = FormatInputs::defaults(format);
        QTest::newRow(qPrintable(name + " without alarms")) << plain;

        // Alarms add the 3X alarm steps and change the 4X formulas.
        FormatInputs alarms = plain;
        alarms.sources[0].alarmsEnabled = true;
        alarms.sources[0].redundancy = 2;
        alarms.sources.append(SourceInputs::withDefaults(format, 7));
        QTest::newRow(qPrintable(name + " with alarms, two sources")) << alarms;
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
            const QString id = FigureIds::idOf(inputs.format, step);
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
            const QString id = FigureIds::idOf(inputs.format, result);
            QVERIFY2(stepIds.contains(id), result.name.c_str());
        }
        QCOMPARE(results, inputs.format == StorageFormat::Format4X ? 3 : 4);
    }
}

void FigureIdsTest::unknownTextsHaveNoId()
{
    // The 3X texts are not 4X figures, and a reworded text is no figure at all.
    QVERIFY(FigureIds::stepId(StorageFormat::Format4X, "Общий размер базы данных (ОРБД)").isEmpty());
    QVERIFY(FigureIds::resultId(StorageFormat::Format3X, "Общий размер базы данных (DatabaseSizeEstimation)").isEmpty());
    QVERIFY(FigureIds::stepId(StorageFormat::Format3X, "").isEmpty());
}

LUMETRA_CORE_TEST_MAIN(FigureIdsTest)
#include "tst_figure_ids.moc"
