// Every step and result the calculators record has a stable Latin id, the
// ids of one source never clash, and every id is documented for scripts.
// Reworded engine texts change none of the figures read from a run by id:
// disk, RAM, totals, growth and headroom.

#include "core/figure_ids.h"
#include "core/growth_model.h"
#include "core/headroom.h"
#include "core/sizing_inputs.h"
#include "core/sizing_summary.h"
#include "support/lumetra_test_core.h"
#include "support/reworded_figures.h"

#include <QRegularExpression>
#include <QSet>

#include <cstring>

// Lets addColumn and QFETCH carry these types in the test tables. The macro must stand at global
// scope, ahead of the first use of the type as a column.
Q_DECLARE_METATYPE(FormatInputs)
Q_DECLARE_METATYPE(LumetraTest::Rewording)

namespace {

FormatInputs withAlarms(StorageFormat format)
{
    // Alarms add the 3X alarm steps and change the 4X formulas.
    FormatInputs inputs = FormatInputs::defaults(format);
    // Relies on the defaults containing at least one source.
    inputs.sources[0].alarmsEnabled = true;
    inputs.sources[0].redundancy = 2;
    inputs.sources.append(SourceInputs::withDefaults(format, 7));
    return inputs;
}

// The same double, bit for bit (NaN included).
bool same(double a, double b)
{
    // Stricter than == in two ways: a NaN equals an identical NaN, and 0.0 differs from -0.0.
    // There is no tolerance, so even a change in the order of additions can fail a comparison.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

// Each test starts from SizingCalculation::calculate and reads the steps and results of its
// report. The first checks ids within a source, the second compares the recorded ids with the full
// list, and the third runs the same inputs twice and follows both runs through the summary, the
// growth model and the headroom verdicts.
class FigureIdsTest : public QObject {
    Q_OBJECT
private slots:
    void everyFigureHasADocumentedId_data();
    void everyFigureHasADocumentedId();
    void theCalculatorsRecordEveryIdOnce();
    void rewordedTextsKeepEveryFigure_data();
    void rewordedTextsKeepEveryFigure();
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
    // Separates an unreadable document from an undocumented id, which would otherwise fail in the
    // same way below.
    QVERIFY(!docs.isEmpty());
    const QRegularExpression latin(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));

    const CalculationRun run = SizingCalculation::calculate(inputs);
    for (const SourceInputs& source : inputs.sources) {
        // Started afresh for each source: an id may come back in another source but not twice in
        // the same one.
        QSet<QString> stepIds;
        for (const CalculationStep& step : run.report.steps) {
            // Steps are matched by the source's number, not by its position in the list.
            if (step.sourceIndex != source.number)
                continue;
            const QString id = FigureIds::toString(step.id);
            // The pattern needs at least one letter, so a step without an id fails here. The
            // message shows the description because the id may be empty.
            QVERIFY2(latin.match(id).hasMatch(), step.description.c_str());
            QVERIFY2(!stepIds.contains(id), qPrintable(id));
            stepIds.insert(id);
            // The backticks are part of the search, so a short id such as D is not found inside
            // some other word.
            QVERIFY2(docs.contains(QLatin1Char('`') + id + QLatin1Char('`')), qPrintable(id));
        }
        int results = 0;
        for (const MemoryResult& result : run.report.results) {
            if (result.sourceIndex != source.number)
                continue;
            ++results;
            // A result carries the id of the step that computed it.
            const QString id = FigureIds::toString(result.id);
            // Works only because all steps of this source were collected before its results are
            // looked at.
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
        // Uses the inputs with alarms, since the steps that alarms add would otherwise go
        // unrecorded and their ids would fail below.
        const CalculationRun run = SizingCalculation::calculate(withAlarms(format));
        // The format's enum value is the array index, so the two formats must have the values 0
        // and 1.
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
    // The two sets are disjoint and every listed name is in one of them, so equal sizes prove the
    // lists identical. An id that is recorded but not listed would make the sum larger.
    QCOMPARE(names.size(), recorded[0].size() + recorded[1].size());
    // A fixed count, to be changed together with the list when an id is added or removed.
    QCOMPARE(names.size(), 22);
    QCOMPARE(FigureIds::toString(FigureId::None), QString());
    // Scripts read figures by these spellings, so renaming an id breaks them even when every other
    // check still passes.
    QCOMPARE(FigureIds::toString(FigureId::UncompressedSize), QStringLiteral("D"));
    QCOMPARE(FigureIds::toString(FigureId::WorksetCacheLimit), QStringLiteral("workset_cache_limit"));
}

void FigureIdsTest::rewordedTextsKeepEveryFigure_data()
{
    QTest::addColumn<FormatInputs>("inputs");
    QTest::addColumn<LumetraTest::Rewording>("rewording");
    const std::pair<const char*, LumetraTest::Rewording> rewordings[] = {
        {"one text for all", LumetraTest::Rewording::SameForAll},
        {"prefixed", LumetraTest::Rewording::Prefixed},
        {"swapped", LumetraTest::Rewording::Swapped},
    };
    for (const StorageFormat format : kStorageFormats) {
        for (const auto& [name, rewording] : rewordings) {
            const QString row = storageFormatName(format) + QLatin1Char(' ') + QLatin1String(name);
            QTest::newRow(qPrintable(row)) << FormatInputs::defaults(format) << rewording;
            QTest::newRow(qPrintable(row + QStringLiteral(", alarms"))) << withAlarms(format) << rewording;
        }
    }
}

void FigureIdsTest::rewordedTextsKeepEveryFigure()
{
    QFETCH(FormatInputs, inputs);
    QFETCH(LumetraTest::Rewording, rewording);
    const CalculationRun plain = SizingCalculation::calculate(inputs);
    CalculationRun reworded;
    {
        // The new texts apply only while this object lives, so the calculation must run inside the
        // block. The result is declared outside it because everything below reads it after the
        // normal texts are back.
        const LumetraTest::RewordedFigures texts(rewording);
        reworded = SizingCalculation::calculate(inputs);
    }

    // The same records with the same ids and values; only the texts differ.
    QCOMPARE(reworded.report.steps.size(), plain.report.steps.size());
    for (std::size_t i = 0; i < plain.report.steps.size(); ++i) {
        const CalculationStep& before = plain.report.steps[i];
        const CalculationStep& after = reworded.report.steps[i];
        QCOMPARE(FigureIds::toString(after.id), FigureIds::toString(before.id));
        // Proves that the rewording took effect; without it, two identical runs would pass the
        // whole test.
        QVERIFY(after.description != before.description);
        QVERIFY(same(after.value, before.value));
    }
    QCOMPARE(reworded.report.results.size(), plain.report.results.size());
    for (std::size_t i = 0; i < plain.report.results.size(); ++i) {
        QCOMPARE(FigureIds::toString(reworded.report.results[i].id), FigureIds::toString(plain.report.results[i].id));
        QVERIFY(reworded.report.results[i].name != plain.report.results[i].name);
    }

    // Disk, RAM and totals, per source and for the database.
    const FormatSummary expected = summarizeRun(plain);
    const FormatSummary actual = summarizeRun(reworded);
    // Lookups that found nothing in either run would give equal zeros, so the figures must also be
    // positive.
    QVERIFY(expected.disk > 0.0 && expected.ram > 0.0);
    QVERIFY(same(actual.total, expected.total));
    QVERIFY(same(actual.disk, expected.disk));
    QVERIFY(same(actual.ram, expected.ram));
    QCOMPARE(actual.sources.size(), expected.sources.size());
    for (int i = 0; i < expected.sources.size(); ++i) {
        QVERIFY(expected.sources[i].disk > 0.0);
        QVERIFY(same(actual.sources[i].total, expected.sources[i].total));
        QVERIFY(same(actual.sources[i].disk, expected.sources[i].disk));
        QVERIFY(same(actual.sources[i].ram, expected.sources[i].ram));
    }

    // The growth over time, term by term and day by day.
    const GrowthModel expectedGrowth(plain);
    const GrowthModel actualGrowth(reworded);
    QCOMPARE(actualGrowth.sources().size(), expectedGrowth.sources().size());
    for (int i = 0; i < expectedGrowth.sources().size(); ++i) {
        const SourceGrowth& before = expectedGrowth.sources()[i];
        const SourceGrowth& after = actualGrowth.sources()[i];
        QVERIFY(before.dailyVolume > 0.0);
        QVERIFY(same(after.dailyVolume, before.dailyVolume));
        QVERIFY(same(after.serviceFiles, before.serviceFiles));
        QVERIFY(same(after.mainIndex, before.mainIndex));
        QVERIFY(same(after.activeAreasService, before.activeAreasService));
        QVERIFY(same(after.activePartition, before.activePartition));
    }
    const int depth = expectedGrowth.storageDepth();
    // Samples the curve at its start, at the active depth, half way and at full depth.
    for (const int day : {0, expectedGrowth.activeDepth(), depth / 2, depth})
        QVERIFY(same(actualGrowth.diskAt(day), expectedGrowth.diskAt(day)));

    // The plan's verdicts: a disk that fills up half way, a RAM too small.
    PlanSettings plan;
    // With nothing kept free, the capacities below are themselves the limits.
    plan.keepFreePercent = 0.0;
    // Converts MB to bytes and then to decimal GB: with 1048576 bytes to a MB and 10^9 to a GB,
    // 100000 MB are 104.8576 GB. Taking the volume at half depth makes the disk too small for the
    // full depth.
    plan.diskCapacityGB = expectedGrowth.diskAt(depth / 2) * kBytesPerMB / kBytesPerDecimalGB;
    plan.ramCapacityGB = expected.ram / 2.0 * kBytesPerMB / kBytesPerDecimalGB;
    // A fixed date keeps the verdicts independent of the day the test runs.
    const QDate today(2026, 12, 21);
    const HeadroomVerdict expectedDisk = Headroom::checkDisk(expectedGrowth, plan, today);
    const HeadroomVerdict actualDisk = Headroom::checkDisk(actualGrowth, plan, today);
    // Makes sure the plan really is exceeded, so that the limit day compared below comes from a
    // disk that fills up.
    QCOMPARE(expectedDisk.status, HeadroomVerdict::Status::Exceeds);
    QCOMPARE(actualDisk.status, expectedDisk.status);
    QCOMPARE(actualDisk.limitDay, expectedDisk.limitDay);
    QVERIFY(same(actualDisk.requiredMB, expectedDisk.requiredMB));
    QVERIFY(same(actualDisk.freeMB, expectedDisk.freeMB));
    const HeadroomVerdict expectedRam = Headroom::checkRam(expected.ram, plan);
    const HeadroomVerdict actualRam = Headroom::checkRam(actual.ram, plan);
    QCOMPARE(expectedRam.status, HeadroomVerdict::Status::Exceeds);
    QCOMPARE(actualRam.status, expectedRam.status);
    QVERIFY(same(actualRam.freeMB, expectedRam.freeMB));
}

// The class is defined in a .cpp file, so the moc output has to be included here, after the
// definition, for its slots to be found.
LUMETRA_CORE_TEST_MAIN(FigureIdsTest)
#include "tst_figure_ids.moc"
