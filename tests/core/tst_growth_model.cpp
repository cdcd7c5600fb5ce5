// The growth model against the run's own steps, the disk and RAM figures
// against the report, and the headroom verdict at its boundaries.

#include "core/growth_model.h"
#include "core/headroom.h"
#include "support/lumetra_test_core.h"
#include "core/sizing_inputs.h"
#include "core/sizing_summary.h"

#include <string>

// Needed to pass whole input sets through a QTest column.
Q_DECLARE_METATYPE(FormatInputs)

namespace {

// Finds a step by source number and exact description, since sources repeat the same descriptions.
// The first match counts. A missing step ends the program, so a renamed description cannot pass as
// a zero; the return after it is not reached.
double stepValue(const CalculationRun& run, int source, const std::string& description)
{
    for (const CalculationStep& step : run.report.steps) {
        if (step.sourceIndex == source && step.description == description)
            return step.value;
    }
    qFatal("step not found: %s", description.c_str());
    return 0.0;
}

// Builds 4X inputs with sources numbered from 1. The first value of "string" grows with the
// number, 200, 400, 600 and so on, so mixing up two sources changes the figures.
FormatInputs fourX(int sources, int depth, bool alarms)
{
    FormatInputs inputs = FormatInputs::defaults(StorageFormat::Format4X);
    // Starts from the defaults for the other settings, but replaces their source list so that
    // exactly the requested number remains.
    inputs.sources.clear();
    for (int number = 1; number <= sources; ++number) {
        SourceInputs source = SourceInputs::withDefaults(StorageFormat::Format4X, number);
        source.dataTypes["string"] = {200 * number, 2.5, 40};
        source.dataTypes["int4"].count = 3000;
        source.alarmsEnabled = alarms;
        source.alarmFrequency = 3.0;
        inputs.sources.append(source);
    }
    inputs.database4X.storageDepth = depth;
    return inputs;
}

// The 3X counterpart, which also sets the active depth, the compression ratio and the redundancy.
// The redundancy applies to every source, while the depths and the ratio belong to the database.
FormatInputs threeX(int sources, int depth, int active, double ratio, bool alarms, int redundancy)
{
    FormatInputs inputs = FormatInputs::defaults(StorageFormat::Format3X);
    inputs.sources.clear();
    for (int number = 1; number <= sources; ++number) {
        SourceInputs source = SourceInputs::withDefaults(StorageFormat::Format3X, number);
        source.dataTypes["bool"] = {5000 * number, 0.5, 0};
        source.alarmsEnabled = alarms;
        source.alarmFrequency = 7.0;
        source.redundancy = redundancy;
        inputs.sources.append(source);
    }
    inputs.database3X.storageDepth = depth;
    inputs.database3X.activeStorageDepth = active;
    inputs.database3X.compressRatio = ratio;
    return inputs;
}

} // namespace

class TestGrowthModel : public QObject {
    Q_OBJECT
private slots:

    void followsTheSteps_data()
    {
        QTest::addColumn<FormatInputs>("inputs");
        QTest::newRow("4X one source") << fourX(1, 1000, false);
        QTest::newRow("4X alarms, 5 sources") << fourX(5, 365, true);
        // With a depth of 3 the middle day tested below is 3 / 2 = 1.
        QTest::newRow("4X shortest depth") << fourX(2, 3, false);
        QTest::newRow("3X defaults") << FormatInputs::defaults(StorageFormat::Format3X);
        QTest::newRow("3X compressed, alarms") << threeX(3, 730, 30, 3.7, true, 1);
        QTest::newRow("3X redundant copies") << threeX(2, 100, 7, 1.0, false, 3);
        // Depth and active depth are equal, so there is no archive period to interpolate over.
        QTest::newRow("3X all active") << threeX(1, 10, 10, 2.0, true, 1);
    }

    // d = 0, A, D and 2D for every source, term by term from the report.
    void followsTheSteps()
    {
        QFETCH(FormatInputs, inputs);
        // The model, the summary and the expected values all come from this one run, so a
        // difference between them lies in how they read it.
        const CalculationRun run = SizingCalculation::calculate(inputs);
        const GrowthModel growth(run);
        const FormatSummary summary = summarizeRun(run);
        const int depth = run.database.storageDepth;
        QCOMPARE(growth.storageDepth(), depth);
        QCOMPARE(growth.sources().size(), summary.sources.size());

        for (int i = 0; i < growth.sources().size(); ++i) {
            const int n = summary.sources.at(i).number;
            // Position i has to mean the same source in both lists, as the disk figures below are
            // compared by position.
            QCOMPARE(growth.sources().at(i).number, n);
            if (inputs.format == StorageFormat::Format4X) {
                QCOMPARE(growth.activeDepth(), 0);
                const double daily = stepValue(run, n, "Среднесуточный объём данных (PerDayVolumeSizeEstimation)");
                const double service = stepValue(run, n, "Оценка объёма служебных файлов (ServiceSizeEstimation)");
                // On day 0 a 4X source holds just its service files, and a day before the start
                // counts as day 0.
                QCOMPARE(growth.sourceDiskAt(i, 0), service);
                QCOMPARE(growth.sourceDiskAt(i, -5), service);
                // The division is done in integers first, so a depth of 365 tests day 182, on both
                // sides alike.
                QVERIFY(qFuzzyCompare(growth.sourceDiskAt(i, depth / 2), service + depth / 2 * daily));
            } else {
                const int active = run.database.activeStorageDepth;
                QCOMPARE(growth.activeDepth(), active);
                const double fixedPart = stepValue(run, n, "Размер активного раздела (РХДАР)")
                    + stepValue(run, n, "Общий размер служебных данных (РСД)");
                // Before and at A only the fixed part: the archive has not started.
                QVERIFY(qFuzzyCompare(growth.sourceDiskAt(i, 0), fixedPart));
                QCOMPARE(growth.sourceDiskAt(i, active), growth.sourceDiskAt(i, 0));
                const double archive = stepValue(run, n, "Размер архивного раздела (РАР)");
                // The guard keeps the divisor below from being zero when the whole depth is
                // active.
                if (depth > active) {
                    // Halfway through the archive period: for a depth of 730 and an active depth
                    // of 30 this is day 380, where 350 of 700 archive days have passed and half
                    // the archive is expected. The product is a double before the division, so the
                    // fraction is not cut to an integer.
                    const int middle = active + (depth - active) / 2;
                    const double expected = fixedPart + archive * (middle - active) / (depth - active);
                    QVERIFY(qFuzzyCompare(growth.sourceDiskAt(i, middle), expected));
                }
            }
            // At and past full depth: the source's disk figure, exactly.
            QCOMPARE(growth.sourceDiskAt(i, depth), summary.sources.at(i).disk);
            // Past full depth the size stays level.
            QCOMPARE(growth.sourceDiskAt(i, 2 * depth), summary.sources.at(i).disk);
        }
        QCOMPARE(growth.diskAt(depth), summary.disk);
        QCOMPARE(growth.diskAt(2 * depth), summary.disk);
        QVERIFY(growth.diskAt(0) <= growth.diskAt(depth));
    }

    // The disk and RAM of the summary, worked out from the report's own steps.
    void diskAndRamMatchTheReport_data()
    {
        QTest::addColumn<FormatInputs>("inputs");
        QTest::newRow("4X defaults") << FormatInputs::defaults(StorageFormat::Format4X);
        QTest::newRow("4X 5 sources") << fourX(5, 365, true);
        QTest::newRow("3X defaults") << FormatInputs::defaults(StorageFormat::Format3X);
        QTest::newRow("3X redundant") << threeX(2, 100, 7, 1.0, false, 3);
    }

    void diskAndRamMatchTheReport()
    {
        QFETCH(FormatInputs, inputs);
        const CalculationRun run = SizingCalculation::calculate(inputs);
        const FormatSummary summary = summarizeRun(run);
        double disk = 0.0;
        double ram = 0.0;
        for (const SourceSummary& source : summary.sources) {
            if (inputs.format == StorageFormat::Format4X) {
                // For 4X both figures have a step of their own in the report. For 3X only the disk
                // figure is looked up, and the RAM is checked through the sum after the loop.
                QCOMPARE(source.disk, stepValue(run, source.number, "Общий объём базы данных (DatabaseSizeEstimation)"));
                QCOMPARE(source.ram, stepValue(run, source.number, "Верхняя граница оперативной памяти (Vmax)"));
            } else {
                QCOMPARE(source.disk, stepValue(run, source.number, "Общий размер базы данных (ОРБД)"));
            }
            disk += source.disk;
            ram += source.ram;
        }
        QCOMPARE(summary.disk, disk);
        if (inputs.format == StorageFormat::Format4X) {
            // The cache is added once for the database, not once for each source.
            QCOMPARE(summary.ram, ram + inputs.database4X.maxCacheSize);
            // The panel's total adds the service files twice and the RAM bound.
            QVERIFY(summary.total > summary.disk);
        } else {
            QCOMPARE(summary.ram, ram);
            QVERIFY(qFuzzyCompare(summary.total, summary.disk));
        }
    }

    void decimalCapacities()
    {
        // A capacity is given in decimal gigabytes of 1e9 bytes, while the calculator's megabyte
        // is 1048576 bytes, so 1 GB comes to about 953.67 MB.
        QCOMPARE(decimalGBToMB(1.0), 1e9 / 1048576.0);
        QCOMPARE(decimalGBToMB(4000.0), 4e12 / 1048576.0);
        QCOMPARE(decimalGBToMB(0.0), 0.0);
    }

    void diskVerdictBoundaries_data()
    {
        QTest::addColumn<FormatInputs>("inputs");
        QTest::newRow("4X") << fourX(3, 400, false);
        QTest::newRow("3X") << threeX(3, 400, 20, 2.0, true, 1);
    }

    void diskVerdictBoundaries()
    {
        QFETCH(FormatInputs, inputs);
        const GrowthModel growth(SizingCalculation::calculate(inputs));
        const int depth = growth.storageDepth();
        const double full = growth.diskAt(depth);
        // The verdict takes the current day as an argument, so a fixed date keeps the expected
        // dates independent of the clock.
        const QDate today(2026, 12, 21);

        // A limit of exactly the full-depth figure still fits, with the kept share free.
        PlanSettings plan;
        plan.keepFreePercent = 20.0;
        // Works back from the limit to the capacity: keeping 20 percent free leaves 0.8 of the
        // disk, and the rest turns megabytes into decimal gigabytes. A full size of 800 MB needs
        // 1000 MB, which is 1.048576 GB.
        plan.diskCapacityGB = full / 0.8 * 1048576.0 / 1e9;
        HeadroomVerdict verdict = Headroom::checkDisk(growth, plan, today);
        QVERIFY(qFuzzyCompare(verdict.limitMB, full));
        // The conversion to gigabytes and back can leave the limit a hair below the full size,
        // where "fits" would no longer be the right answer. The exact verdict is therefore checked
        // only when the limit did not fall short.
        if (verdict.limitMB >= full) {
            QCOMPARE(verdict.status, HeadroomVerdict::Status::Fits);
            // -1 stands for a limit that is not passed on any day.
            QCOMPARE(verdict.limitDay, -1);
            QVERIFY(qFuzzyCompare(verdict.freePercent, 20.0));
        }

        // No share kept free and the capacity exactly at the figure of the day before full depth.
        plan.keepFreePercent = 0.0;
        const double dayBefore = growth.diskAt(depth - 1);
        plan.diskCapacityGB = dayBefore * 1048576.0 / 1e9;
        verdict = Headroom::checkDisk(growth, plan, today);
        // The same rounding decides the day here. A limit that still covers the day before is
        // first passed at full depth; one a hair lower is passed a day earlier.
        const int expectedDay = verdict.limitMB >= dayBefore ? depth : depth - 1;
        QCOMPARE(verdict.status, HeadroomVerdict::Status::Exceeds);
        QCOMPARE(verdict.limitDay, expectedDay);
        QCOMPARE(verdict.limitDate, today.addDays(expectedDay));
        // Free space is measured at full depth and turns negative when the plan does not fit.
        QVERIFY(verdict.freeMB < 0.0);

        // Smaller than what day 0 already needs: full from the first day.
        plan.diskCapacityGB = growth.diskAt(0) / 2 * 1048576.0 / 1e9;
        verdict = Headroom::checkDisk(growth, plan, today);
        QCOMPARE(verdict.limitDay, 0);
        QCOMPARE(verdict.limitDate, today);

        // Zero means that no capacity was entered, not a disk without room, so there is no
        // verdict.
        plan.diskCapacityGB = 0.0;
        QCOMPARE(Headroom::checkDisk(growth, plan, today).status, HeadroomVerdict::Status::NotGiven);
    }

    // The day found is the first one over the limit, wherever the limit lies.
    void firstDayAboveIsTheFirst()
    {
        const GrowthModel growth(SizingCalculation::calculate(threeX(2, 200, 15, 1.5, false, 1)));
        // Days 0, 14 and 15 lie on the level stretch before the archive starts, 16 and 17 just
        // after it, and 199 is the last day before full depth.
        for (const int day : {0, 14, 15, 16, 17, 100, 199}) {
            const double limit = growth.diskAt(day);
            const int first = growth.firstDayAbove(limit);
            // For day 0 the answer has to jump over the whole level stretch to day 16, because the
            // size on days 1 to 15 equals the limit and does not exceed it.
            QVERIFY(first > day);
            QVERIFY(growth.diskAt(first) > limit);
            // Together with the check above this proves the day is the first, given that the size
            // does not shrink from day to day.
            QVERIFY(growth.diskAt(first - 1) <= limit);
        }
        // The size on day 200 is the largest it reaches, so no day lies above it.
        QCOMPARE(growth.firstDayAbove(growth.diskAt(200)), -1);
    }

    void ramVerdict()
    {
        PlanSettings plan;
        // A fresh plan has no RAM capacity, which gives no verdict instead of a shortage.
        QCOMPARE(Headroom::checkRam(100.0, plan).status, HeadroomVerdict::Status::NotGiven);
        plan.ramCapacityGB = 1.048576; // exactly 1000 MB
        plan.keepFreePercent = 50.0; // kept free on disk only
        // If the 50 percent were applied to RAM, the limit would be 500 MB and this would not fit.
        // Needing exactly the capacity still counts as fitting, with nothing free.
        HeadroomVerdict verdict = Headroom::checkRam(1000.0, plan);
        QCOMPARE(verdict.status, HeadroomVerdict::Status::Fits);
        QCOMPARE(verdict.freeMB, 0.0);
        verdict = Headroom::checkRam(1000.5, plan);
        QCOMPARE(verdict.status, HeadroomVerdict::Status::Exceeds);
        QCOMPARE(verdict.freeMB, -0.5);
        verdict = Headroom::checkRam(750.0, plan);
        // The free share is taken of the capacity: 250 of 1000 MB is 25 percent.
        QCOMPARE(verdict.freePercent, 25.0);
    }
};

LUMETRA_CORE_TEST_MAIN(TestGrowthModel)
#include "tst_growth_model.moc"
