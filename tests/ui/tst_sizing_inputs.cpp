// The inputs-to-calculation road without widgets must give exactly the
// figures the tabs give for the same entries.

#include "ui/tabs/calculation_tab_3x.h"
#include "ui/tabs/calculation_tab_4x.h"
#include "support/lumetra_test.h"
#include "core/sizing_inputs.h"
#include "core/sizing_model.h"
#include "core/sizing_summary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>

#include <algorithm>
#include <memory>

// Lets FormatInputs travel through a test data column, which stores its values as QVariant. The
// macro has to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(FormatInputs)

namespace {

// Never returns null: qFatal ends the run on a missing name, because a field silently left out
// would make the comparison meaningless.
template <typename Box>
Box* input(CalculationTabBase& tab, const QString& name)
{
    auto* box = tab.findChild<Box*>(name);
    if (!box)
        qFatal("the tab has no input %s", qPrintable(name));
    return box;
}

// Puts inputs into a tab the way a user enters them: sources added (and
// removed, for gaps in the numbering), every field typed, the database
// parameters set. The run settings are the model's, as the window keeps them.
void fillTab(CalculationTabBase& tab, const FormatInputs& inputs)
{
    // Starts from what the model already holds and replaces the settings alone, so the sources and
    // database parameters still have to come through the widgets.
    SizingModel* model = tab.getModel();
    FormatInputs held = model->inputs(tab.format());
    held.settings = inputs.settings;
    model->setInputs(held);

    QList<int> numbers;
    for (const SourceInputs& source : inputs.sources)
        numbers << source.number;
    // The inputs need at least one source, as the maximum of an empty list does not exist.
    const int highest = *std::max_element(numbers.cbegin(), numbers.cend());
    // A new tab already has source 1, so adding starts at 2. For sources 1, 3 and 7 the button is
    // clicked six times, which gives 1 to 7.
    for (int number = 2; number <= highest; ++number)
        input<QPushButton>(tab, QStringLiteral("add"))->click();
    // From the top down, so that every lower number keeps its position.
    auto* remove = tab.findChildren<QPushButton*>(QStringLiteral("delete")).value(0);
    // For 1, 3 and 7 this removes 6, 5, 4 and 2 in that order. Going down, nothing below the
    // current number is gone yet, so the number can be passed as a position.
    for (int number = highest; number >= 1; --number) {
        if (!numbers.contains(number)) {
            tab.showSourceAt(number);
            remove->click();
        }
    }

    // Positions count from 1 and the list from 0. The tab's sources now stand in rising number
    // order, so the inputs must list theirs in the same order or the values land in the wrong
    // source.
    for (int position = 1; position <= inputs.sources.size(); ++position) {
        const SourceInputs& source = inputs.sources.at(position - 1);
        tab.showSourceAt(position);
        for (const DataTypeConfig& config : dataTypeTable(tab.format())) {
            // A type the source does not list comes back as an empty row, which is typed in as
            // well, so that no default of the tab stays behind.
            const DataTypeInput row = source.dataTypes.value(config.key);
            input<QSpinBox>(tab, QStringLiteral("count_") + config.key)->setValue(row.count);
            input<QDoubleSpinBox>(tab, QStringLiteral("frequency_") + config.key)->setValue(row.frequency);
            // Asked for string types alone, since input() ends the run when a field does not
            // exist.
            if (config.isString)
                input<QSpinBox>(tab, QStringLiteral("length_") + config.key)->setValue(row.stringLength);
        }
        input<QSpinBox>(tab, QStringLiteral("redundancy"))->setValue(source.redundancy);
        // Kept while alarm history is off, so set either way.
        input<QDoubleSpinBox>(tab, QStringLiteral("alarmFrequency"))->setValue(source.alarmFrequency);
        input<QDoubleSpinBox>(tab, QStringLiteral("alarmSize"))->setValue(source.alarmSize);
        input<QCheckBox>(tab, QStringLiteral("alarmsEnabled"))->setChecked(source.alarmsEnabled);
    }

    if (tab.format() == StorageFormat::Format4X) {
        const Database4XInputs& database = inputs.database4X;
        input<QSpinBox>(tab, QStringLiteral("chunkSize"))->setValue(database.chunkSize);
        input<QSpinBox>(tab, QStringLiteral("storageDepth"))->setValue(database.storageDepth);
        input<QSpinBox>(tab, QStringLiteral("maxCacheSize"))->setValue(database.maxCacheSize);
        // The enum value serves as the row of the box, so the box must list its intervals in the
        // order of RecordInterval.
        const int interval = static_cast<int>(database.recordInterval);
        input<QComboBox>(tab, QStringLiteral("recordInterval"))->setCurrentIndex(interval);
    } else {
        const Database3XInputs& database = inputs.database3X;
        input<QSpinBox>(tab, QStringLiteral("storageDepth"))->setValue(database.storageDepth);
        input<QSpinBox>(tab, QStringLiteral("activeStorageDepth"))->setValue(database.activeStorageDepth);
        input<QDoubleSpinBox>(tab, QStringLiteral("compressRatio"))->setValue(database.compressRatio);
        input<QSpinBox>(tab, QStringLiteral("storageTime"))->setValue(database.storageTime);
        input<QSpinBox>(tab, QStringLiteral("duration"))->setValue(database.duration);
    }
}

// Turns a report into text, one line per entry, so that one comparison covers steps, results,
// types and sources, and a mismatch shows up as readable text. The version is not included; the
// test compares it on its own.
QString describe(const CalculationReport& report)
{
    // Seventeen significant digits tell any two different doubles apart, so equal text means equal
    // figures, with no tolerance.
    QString text = QString::number(report.totalSize, 'g', 17) + '\n';
    for (const CalculationStep& step : report.steps)
        text += QStringLiteral("%1|%2|%3|%4|%5\n")
                    .arg(step.sourceIndex)
                    .arg(QString::fromStdString(step.description), QString::fromStdString(step.formula))
                    .arg(step.value, 0, 'g', 17)
                    .arg(QString::fromStdString(step.unit));
    for (const MemoryResult& result : report.results)
        text += QStringLiteral("%1|%2|%3\n").arg(result.sourceIndex).arg(QString::fromStdString(result.name)).arg(
            result.value, 0, 'g', 17);
    for (const DataTypeInfo& entry : report.dataTypes)
        text += QStringLiteral("%1|%2|%3|%4|%5|%6\n")
                    .arg(entry.sourceIndex)
                    .arg(QString::fromStdString(entry.name))
                    .arg(entry.count)
                    .arg(entry.recordSize, 0, 'g', 17)
                    .arg(entry.frequency, 0, 'g', 17)
                    .arg(entry.stringLength);
    // The figures per source are included too, so two reports cannot pass on an equal total alone.
    for (const SourceConfig& source : report.sources)
        text += QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9\n")
                    .arg(source.sourceIndex)
                    .arg(source.itemCount)
                    .arg(source.redundancyScaleFactor)
                    .arg(source.piecesPerSecond, 0, 'g', 17)
                    .arg(source.avgRecordSize, 0, 'g', 17)
                    .arg(source.alarmsEnabled)
                    .arg(source.alarmFrequency, 0, 'g', 17)
                    .arg(source.avgAlarmDataSize, 0, 'g', 17)
                    .arg(source.uncompressedSize);
    return text;
}

// A source with strings, several numeric types and alarm history at once, so that each of these
// parts adds to the compared figures. Types not set here keep their defaults.
SourceInputs richSource(StorageFormat format, int number)
{
    SourceInputs source = SourceInputs::withDefaults(format, number);
    // Count, frequency and string length: 25 strings of length 40 at 2.5 per second. The rows
    // below give length 0, as they are not strings.
    source.dataTypes["string"] = {25, 2.5, 40};
    source.dataTypes["bool"] = {300, 1.0, 0};
    source.dataTypes["int4"] = {120, 10.0, 0};
    source.alarmsEnabled = true;
    source.alarmFrequency = 3.5;
    source.alarmSize = 250.0;
    return source;
}

} // namespace

class TestSizingInputs : public QObject {
    Q_OBJECT

private slots:
    // Drops whatever an earlier test left in the shared answerer, so it cannot answer a window of
    // the next one.
    void init() { LumetraTest::ModalAnswerer::instance().reset(); }

    // Builds three rows per format: the defaults, a mix with gaps in the numbering, and strings
    // alone.
    void sameFiguresAsTheTabs_data()
    {
        QTest::addColumn<FormatInputs>("inputs");
        for (StorageFormat format : kStorageFormats) {
            const QString name = storageFormatName(format);
            QTest::newRow(qPrintable(name + " defaults")) << FormatInputs::defaults(format);

            FormatInputs several = FormatInputs::defaults(format);
            // Numbers 1, 3 and 7 leave gaps, so a source's number differs from its position, and
            // mixing the two up would change the source index in the report.
            several.sources = {richSource(format, 1), SourceInputs::withDefaults(format, 3), richSource(format, 7)};
            several.sources[1].alarmsEnabled = false;
            several.sources[1].alarmFrequency = 9.0; // kept while off, not used
            // Redundancy 3 is tried with 3X only; the 4X row uses 1.
            several.sources[2].redundancy = format == StorageFormat::Format3X ? 3 : 1;
            several.settings.coefString = 3;
            several.settings.recordSizes["int4"] = 11.0;
            several.settings.keySectionSize = 16384;
            several.settings.avgItemIdSize = 64;
            several.database4X = {256, 30, RecordInterval::Above4_5h, 512};
            several.database3X = {30, 5, 2.5, 3600, 60};
            QTest::newRow(qPrintable(name + " three sources, strings, alarms, settings")) << several;

            FormatInputs strings = FormatInputs::defaults(format);
            // With the int8 signals gone, the seven strings of length 1 are left to carry the
            // calculation.
            strings.sources[0].dataTypes["int8"].count = 0;
            strings.sources[0].dataTypes["string"] = {7, 2.0, 1};
            strings.database4X.recordInterval = RecordInterval::Below250ms;
            QTest::newRow(qPrintable(name + " strings only")) << strings;
        }
    }

    void sameFiguresAsTheTabs()
    {
        QFETCH(FormatInputs, inputs);
        CalculationReport fromTab;
        int reports = 0;

        std::unique_ptr<CalculationTabBase> tab;
        if (inputs.format == StorageFormat::Format4X)
            tab = std::make_unique<CalculationTab4X>();
        else
            tab = std::make_unique<CalculationTab3X>();
        fillTab(*tab, inputs);
        SizingModel* model = tab->getModel();
        // What the user entered is what the model holds.
        QVERIFY(model->inputs(inputs.format) == inputs);
        // Connected only after the tab is filled, so the count covers the calculation below alone.
        // The report is copied out during the signal, and with the tab as context the connection
        // ends when the tab does.
        QObject::connect(model, &SizingModel::runFinished, tab.get(), [&](StorageFormat format) {
            fromTab = model->lastRun(format)->report;
            ++reports;
        });
        tab->performCalculation();
        // Read straight after the call, with no event loop in between: the run must be finished,
        // and reported exactly once, by the time performCalculation() returns.
        QCOMPARE(reports, 1);

        // The road without widgets: the same inputs go straight to the calculation, without the
        // tab or its model.
        const CalculationRun run = SizingCalculation::calculate(inputs);
        QCOMPARE(describe(run.report), describe(fromTab));
        QCOMPARE(run.report.version, fromTab.version);
    }

    void rejectionNamesTheSource()
    {
        FormatInputs inputs = FormatInputs::defaults(StorageFormat::Format3X);
        // Numbers 2 and 5 stand at positions 1 and 2, so an error that named the position instead
        // of the number would be noticed.
        inputs.sources = {SourceInputs::withDefaults(StorageFormat::Format3X, 2),
                          SourceInputs::withDefaults(StorageFormat::Format3X, 5)};
        inputs.sources[1].alarmsEnabled = true;
        inputs.sources[1].alarmSize = -1.0;
        try {
            SizingCalculation::calculate(inputs);
            // Reached only if nothing was thrown. QFAIL records the failure and returns, so the
            // handler below does not see it.
            QFAIL("negative alarm size accepted");
        } catch (const CalculationError& error) {
            QCOMPARE(error.sourceNumber(), 5);
            QCOMPARE(error.field(), QStringLiteral("alarmSize"));
        }

        // Makes the alarm size valid again, so that the empty source 2 is the only thing left to
        // reject.
        inputs.sources[1].alarmSize = 10.0;
        for (DataTypeInput& row : inputs.sources[0].dataTypes)
            row.count = 0;
        try {
            SizingCalculation::calculate(inputs);
            QFAIL("source without signals accepted");
        } catch (const CalculationError& error) {
            QCOMPARE(error.sourceNumber(), 2);
            QCOMPARE(error.field(), QStringLiteral("count"));
        }
        // Gives source 2 its signals back, which leaves the database depths as the only reason to
        // reject.
        inputs.sources[0] = SourceInputs::withDefaults(StorageFormat::Format3X, 2);

        inputs.sources[1].alarmSize = 10.0;
        inputs.database3X.storageDepth = 3;
        inputs.database3X.activeStorageDepth = 5;
        try {
            SizingCalculation::calculate(inputs);
            QFAIL("active depth above depth accepted");
        } catch (const CalculationError& error) {
            // Source number 0 means that the error belongs to the database parameters and not to a
            // source.
            QCOMPARE(error.sourceNumber(), 0);
            QCOMPARE(error.field(), QStringLiteral("storageDepth"));
        }
    }

    void modelKeepsTheRunItCalculated()
    {
        SizingModel model;
        QVERIFY(!model.lastRun(StorageFormat::Format4X));
        // Without a run there is nothing that could be out of date, so a new model answers no.
        QVERIFY(!model.isOutdated(StorageFormat::Format4X));

        const CalculationRun& run = model.calculate(StorageFormat::Format4X);
        QCOMPARE(run.database.storageDepth, 1000);
        QVERIFY(!model.isOutdated(StorageFormat::Format4X));

        FormatInputs changed = model.inputs(StorageFormat::Format4X);
        changed.database4X.storageDepth = 10;
        QSignalSpy changedSpy(&model, &SizingModel::inputsChanged);
        model.setInputs(changed);
        // The second call passes equal inputs and must stay silent, which is why the spy expects 1
        // and not 2.
        model.setInputs(changed);
        QCOMPARE(changedSpy.count(), 1);
        QVERIFY(model.isOutdated(StorageFormat::Format4X));
        // The run still says what it used.
        QCOMPARE(model.lastRun(StorageFormat::Format4X)->database.storageDepth, 1000);
        // Runs are tracked per format: a change to 4X leaves 3X alone.
        QVERIFY(!model.isOutdated(StorageFormat::Format3X));

        FormatInputs rejected = model.inputs(StorageFormat::Format3X);
        rejected.database3X.storageDepth = 3;
        rejected.database3X.activeStorageDepth = 5;
        model.setInputs(rejected);
        // An active depth of 5 above a depth of 3 is rejected. The exception reaches the caller,
        // the model remembers the failed attempt, and no run is stored for 3X.
        QVERIFY_EXCEPTION_THROWN(model.calculate(StorageFormat::Format3X), CalculationError);
        QVERIFY(model.lastAttemptFailed(StorageFormat::Format3X));
        QVERIFY(!model.lastRun(StorageFormat::Format3X));
    }

    void summaryDiskAndRam()
    {
        FormatInputs inputs4X = FormatInputs::defaults(StorageFormat::Format4X);
        // Two sources with the same default values, so the totals can be checked as twice the
        // first one.
        inputs4X.sources.append(SourceInputs::withDefaults(StorageFormat::Format4X, 2));
        const FormatSummary summary4X = summarizeRun(SizingCalculation::calculate(inputs4X));
        QCOMPARE(summary4X.sources.size(), 2);
        const SourceSummary& first = summary4X.sources.first();
        QCOMPARE(first.number, 1);
        QCOMPARE(first.signalCount, 1000);
        // 1000 signals at 100 values per second each make 100000.
        QCOMPARE(first.valuesPerSecond, 100000.0);
        QVERIFY(first.disk > 0 && first.ram > 0);
        QCOMPARE(summary4X.disk, 2 * first.disk);
        // The 128 is counted once for the whole format and belongs to neither source, so it is not
        // doubled.
        QCOMPARE(summary4X.ram, 2 * first.ram + 128.0);

        FormatInputs inputs3X = FormatInputs::defaults(StorageFormat::Format3X);
        const CalculationRun run3X = SizingCalculation::calculate(inputs3X);
        const FormatSummary summary3X = summarizeRun(run3X);
        // 3X's results are the four parts of ОРБД: the total equals the disk.
        QVERIFY(qFuzzyCompare(summary3X.disk, run3X.report.totalSize));
        // (4 × 1.2 × 1000 × 2) / 1024 for a single copy.
        QCOMPARE(summary3X.ram, 4 * 1.2 * 1000 * 2 / 1024);
    }
};

LUMETRA_TEST_MAIN(TestSizingInputs)
#include "tst_sizing_inputs.moc"
