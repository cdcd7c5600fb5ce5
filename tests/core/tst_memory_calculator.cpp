/*
 * Checks the 3X and 4X memory calculators and their input records against figures worked out by
 * hand, using Qt Test. Most tests come as a pair: a _data slot fills a table of rows, and the slot
 * of the same name fetches one row, builds a source and a database record, runs a calculator and
 * compares the steps, results and total in the report. The helpers at the top supply the example
 * records, run a calculator into a fresh report and look steps up by description. Step
 * descriptions and formula texts are compared literally, so a change in wording or number format
 * fails here just as a change in arithmetic does. Reports and calculators are local to each slot,
 * so the slots don't depend on one another's results.
 */
#include "support/lumetra_test_core.h"
#include "core/memory_calculator.h"

#include <QCoreApplication>
#include <QtTest/QtTest>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>

// Lets both records travel through QVariant, which is how addColumn, newRow and QFETCH carry
// values. The macro has to stand at global scope and before the first use of the type as a column,
// so these two lines can't move into the namespace below.
Q_DECLARE_METATYPE(SourceConfig)
Q_DECLARE_METATYPE(DatabaseConfig)

namespace {

// Expected exception texts when no translation catalogue is installed. One text covers a whole
// record, so a test can tell which record was rejected but not which field.
const QString kSourceMessage = "Отрицательные или нулевые значения недопустимы";
const QString kDatabaseMessage = "Неверная конфигурация базы данных: проверьте глубину и степень сжатия";
// NaN makes every ordered comparison false. A check written as "reject if x < 0" would let it
// through, while "reject unless x >= 0" stops it; the NaN rows below hold validate() to the second
// behaviour.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Decodes as UTF-8, which the Cyrillic descriptions and the × sign need. Comparing QStrings also
// makes QCOMPARE print readable text on failure.
QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

// The 3X worked example: 1000 signals at one value per second each, no alarms.
SourceConfig exampleSource3X()
{
    SourceConfig source;
    source.itemCount = 1000;
    source.redundancyScaleFactor = 1;
    // The rate is for all signals together, not per signal: 1000 signals × 1 value per second.
    // With 25-byte records a day takes 1000 × 86400 × 25 = 2160000000 bytes, or 2059.9365234375
    // MB.
    source.piecesPerSecond = 1000.0;
    source.avgRecordSize = 25.0;
    // The product is 2160000000, just above the 32-bit signed maximum of 2147483647, so the LL
    // suffixes are needed to keep the multiplication from overflowing.
    source.uncompressedSize = 86400LL * 25000LL;
    return source;
}

// Inputs for the 3X figures: 30 days kept, 3 of them active, leave 27 archived days, which are
// halved by the ratio of 2. The one-hour duration feeds the queue estimate, and the 40-byte
// identifier makes an index entry of 4 + 40 bytes.
DatabaseConfig exampleDatabase3X()
{
    DatabaseConfig database;
    database.storageDepth = 30;
    database.activeStorageDepth = 3;
    database.compressRatio = 2.0;
    database.storageTime = 86400;
    database.duration = 3600.0;
    database.avgItemIdSize = 40.0;
    return database;
}

// The 4X worked example: 1000 signals writing 1157 values per second in all.
SourceConfig exampleSource4X()
{
    SourceConfig source;
    source.itemCount = 1000;
    source.piecesPerSecond = 1157.0;
    source.avgRecordSize = 25.0;
    return source;
}

// Besides the depth, the values set here equal the record's defaults; they are spelled out so the
// 4X figures can be followed from this function. activeStorageDepth is left at its default of 3,
// which still matters: validation rejects a storageDepth below it.
DatabaseConfig exampleDatabase4X()
{
    DatabaseConfig database;
    database.storageDepth = 30;
    database.chunkSize = 128;
    database.keySectionSize = 32768;
    database.maxSize = 128;
    return database;
}

// Starts from an empty report, so step and result positions count from 0 and totalSize belongs to
// this one source. The version is not filled in here; tests that check it assign it themselves or
// use the one-number overload.
CalculationReport run(const MemoryCalculator& calculator, const SourceConfig& source, const DatabaseConfig& database)
{
    CalculationReport report;
    calculator.calculateWithReport(report, source, database);
    return report;
}

// Returns the first match, or nullptr if the description doesn't occur. The pointer refers into
// the report, so the report must outlive it and must not gain steps while it is in use. With two
// sources in one report the second one's steps can't be reached this way, which is why
// twoSourcesInOneReport searches single-source reports.
const CalculationStep* findStep(const CalculationReport& report, const QString& description)
{
    for (const CalculationStep& step : report.steps) {
        if (qs(step.description) == description)
            return &step;
    }
    return nullptr;
}

// Keeps the recorded order, so comparing the list checks the sequence of steps as well as their
// presence.
QStringList descriptions(const CalculationReport& report)
{
    QStringList list;
    for (const CalculationStep& step : report.steps)
        list << qs(step.description);
    return list;
}

// Exact where the value is a binary fraction, fuzzy otherwise.
bool sameValue(double actual, double expected, bool exact)
{
    // qFuzzyCompare is relative, about one part in 10^12 of the smaller operand. That leaves no
    // tolerance around zero: an expected 0.0 matches nothing but 0.
    return exact ? actual == expected : qFuzzyCompare(actual, expected);
}

// Seventeen significant digits are enough to tell any two doubles apart, so a mismatch in the last
// bit still shows as two different numbers in the failure text.
QByteArray valueMismatch(double actual, double expected)
{
    return QByteArray("actual ") + QByteArray::number(actual, 'g', 17) + " expected "
        + QByteArray::number(expected, 'g', 17);
}

// Compares numbers with == and no tolerance, because its user wants proof that a report was not
// touched. For dataTypes and sources the count is compared, for steps and results the contents
// too.
bool sameReport(const CalculationReport& a, const CalculationReport& b)
{
    // The sizes have to be compared first: the loops below index both reports with the same i.
    if (a.steps.size() != b.steps.size() || a.results.size() != b.results.size()
        || a.dataTypes.size() != b.dataTypes.size() || a.sources.size() != b.sources.size()
        || a.totalSize != b.totalSize || a.version != b.version)
        return false;
    for (std::size_t i = 0; i < a.steps.size(); ++i) {
        const CalculationStep& x = a.steps[i];
        const CalculationStep& y = b.steps[i];
        if (x.sourceIndex != y.sourceIndex || x.description != y.description || x.formula != y.formula
            || x.value != y.value || x.unit != y.unit || x.isApproximate != y.isApproximate)
            return false;
    }
    for (std::size_t i = 0; i < a.results.size(); ++i) {
        if (a.results[i].sourceIndex != b.results[i].sourceIndex || a.results[i].name != b.results[i].name
            || a.results[i].value != b.results[i].value)
            return false;
    }
    return true;
}

// Exposes the shared step recorder of the base class.
class StepRecorder : public MemoryCalculator {
public:
    using MemoryCalculator::addStep;
    using MemoryCalculator::calculateWithReport;

    // Does no calculation, so whatever steps a test finds in its report come from its own addStep
    // calls. The using declaration above keeps the one-number overload visible, which this
    // override would otherwise hide.
    void calculateWithReport(CalculationReport&, const SourceConfig&, const DatabaseConfig&) const override {}
    std::string getVersion() const override { return "test"; }
};

// Turns the format column of a test row into a calculator. Any text other than "4X" gives the 3X
// calculator, so a further format needs its own branch here or its rows would run against 3X.
std::unique_ptr<MemoryCalculator> makeCalculator(const QString& format)
{
    if (format == "4X")
        return std::make_unique<MemoryCalculator4X>();
    return std::make_unique<MemoryCalculator3X>();
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in declared order. A slot
// with a partner named with the _data suffix runs once per row of that partner's table, and the
// suffix must match exactly; a slot without a partner runs once.
class TestMemoryCalculator : public QObject {
    Q_OBJECT

private slots:

    // Records
    void recordsKeepDeclaredOrderAndDefaults();
    void sourceValidation_data();
    void sourceValidation();
    void databaseValidation_data();
    void databaseValidation();
    void validationMessageFollowsTranslator();
    void failedValidationLeavesReportUnchanged_data();
    void failedValidationLeavesReportUnchanged();

    // Base
    void approximateFlag_data();
    void approximateFlag();
    void singleNumberEntryPoints_data();
    void singleNumberEntryPoints();
    void singleNumberEntryPointRejectsUnusableCounts_data();
    void singleNumberEntryPointRejectsUnusableCounts();
    void twoSourcesInOneReport_data();
    void twoSourcesInOneReport();

    // 3X
    void workedExample3XSteps_data();
    void workedExample3XSteps();
    void workedExample3XResults();
    void alarms3X_data();
    void alarms3X();
    void dailyVolumeAlignment3X_data();
    void dailyVolumeAlignment3X();
    void activeAreasAndCache3X_data();
    void activeAreasAndCache3X();
    void mainIndexAlignment3X_data();
    void mainIndexAlignment3X();
    void archiveEmptyWhenDepthsEqual3X();

    // 4X
    void workedExample4XSteps_data();
    void workedExample4XSteps();
    void workedExample4XResults();
    void perDayVolumeVariants4X_data();
    void perDayVolumeVariants4X();
    void objectRegistryAlignment4X_data();
    void objectRegistryAlignment4X();
};

// --- Records -----------------------------------------------------------------

void TestMemoryCalculator::recordsKeepDeclaredOrderAndDefaults()
{
    // itemCount is the one field whose default is not compared. The 1157 values per second and 25
    // bytes checked below reappear in singleNumberEntryPoints, where the caller supplies nothing
    // but a signal count.
    const SourceConfig source;
    QCOMPARE(source.redundancyScaleFactor, 1);
    QCOMPARE(source.piecesPerSecond, 1157.0);
    QCOMPARE(source.avgRecordSize, 25.0);
    QCOMPARE(source.avgAlarmDataSize, 0.0);
    QCOMPARE(source.alarmsEnabled, false);
    QCOMPARE(source.alarmFrequency, 0.0);
    // QCOMPARE wants both arguments to have the same type, so both sides are cast to qint64.
    QCOMPARE(qint64(source.uncompressedSize), qint64(0));
    QCOMPARE(source.coefString, 0);
    QCOMPARE(source.sourceIndex, 1);

    // Positional initialisation follows the declaration order of the fields. The values all
    // differ, so swapping two fields, or inserting one in the middle, puts a wrong number in at
    // least one of the comparisons below.
    const SourceConfig ordered{5, 2, 10.5, 20.5, 30.5, true, 0.5, 99, 3, 7};
    QCOMPARE(ordered.itemCount, 5);
    QCOMPARE(ordered.redundancyScaleFactor, 2);
    QCOMPARE(ordered.piecesPerSecond, 10.5);
    QCOMPARE(ordered.avgRecordSize, 20.5);
    QCOMPARE(ordered.avgAlarmDataSize, 30.5);
    QCOMPARE(ordered.alarmsEnabled, true);
    QCOMPARE(ordered.alarmFrequency, 0.5);
    QCOMPARE(qint64(ordered.uncompressedSize), qint64(99));
    QCOMPARE(ordered.coefString, 3);
    QCOMPARE(ordered.sourceIndex, 7);

    // The default depth of 1000 days with 3 active ones is a valid pair, so a default database
    // record can be passed to a calculator as it is.
    const DatabaseConfig database;
    QCOMPARE(database.storageDepth, 1000);
    QCOMPARE(database.activeStorageDepth, 3);
    QCOMPARE(database.compressRatio, 1.0);
    QCOMPARE(database.chunkSize, 128);
    QCOMPARE(database.storageTime, 1);
    QCOMPARE(database.duration, 0.0);
    QCOMPARE(database.avgItemIdSize, 40.0);
    QCOMPARE(database.keySectionSize, 32768);
    QCOMPARE(database.maxSize, 128);

    // The same order check for the database record, again with distinct values. Several
    // neighbouring fields convert into each other, so the compiler alone would not report a swap.
    const DatabaseConfig orderedDatabase{10, 2, 1.5, 64, 60, 30.0, 12.0, 1024, 256};
    QCOMPARE(orderedDatabase.storageDepth, 10);
    QCOMPARE(orderedDatabase.activeStorageDepth, 2);
    QCOMPARE(orderedDatabase.compressRatio, 1.5);
    QCOMPARE(orderedDatabase.chunkSize, 64);
    QCOMPARE(orderedDatabase.storageTime, 60);
    QCOMPARE(orderedDatabase.duration, 30.0);
    QCOMPARE(orderedDatabase.avgItemIdSize, 12.0);
    QCOMPARE(orderedDatabase.keySectionSize, 1024);
    QCOMPARE(orderedDatabase.maxSize, 256);

    // run() and the accumulation tests rely on this starting state: nothing recorded and a total
    // of exactly zero.
    CalculationReport report;
    QVERIFY(report.steps.empty() && report.results.empty() && report.dataTypes.empty() && report.sources.empty());
    QCOMPARE(report.totalSize, 0.0);
    QVERIFY(report.version.empty());

    // The arguments go to the constructor in order. The three whole numbers 2, 3 and 8 differ, as
    // do 41.5 and 1.5, so exchanged parameters would show.
    report.dataTypes.emplace_back(2, "string", 3, 41.5, 1.5, 8);
    const DataTypeInfo& type = report.dataTypes.back();
    QCOMPARE(type.sourceIndex, 2);
    QCOMPARE(qs(type.name), QString("string"));
    QCOMPARE(type.count, 3);
    QCOMPARE(type.recordSize, 41.5);
    QCOMPARE(type.frequency, 1.5);
    QCOMPARE(type.stringLength, 8);

    // Here the approximate flag is passed in by hand. It is addStep that works the flag out from
    // the value, as approximateFlag checks; building a step directly skips that.
    report.steps.emplace_back(4, "d", "f", 2.5, "МБ", true);
    const CalculationStep& step = report.steps.back();
    QCOMPARE(step.sourceIndex, 4);
    QCOMPARE(qs(step.description), QString("d"));
    QCOMPARE(qs(step.formula), QString("f"));
    QCOMPARE(step.value, 2.5);
    QCOMPARE(qs(step.unit), QString("МБ"));
    QCOMPARE(step.isApproximate, true);

    report.results.emplace_back(6, "r", 7.25);
    QCOMPARE(report.results.back().sourceIndex, 6);
    QCOMPARE(qs(report.results.back().name), QString("r"));
    QCOMPARE(report.results.back().value, 7.25);
}

// The rows pin the accepted range of each field: counts from 1 up, avgRecordSize above zero, and
// the rate, alarm size and alarm frequency from zero up.
void TestMemoryCalculator::sourceValidation_data()
{
    QTest::addColumn<SourceConfig>("source");
    QTest::addColumn<bool>("valid");

    // Starts from a record that passes and lets the row change it. As the rejected rows change a
    // single field, the rejection can be put down to that field. The item count is set because it
    // has to be at least 1.
    const auto with = [](const std::function<void(SourceConfig&)>& change) {
        SourceConfig source;
        source.itemCount = 10;
        change(source);
        return source;
    };

    QTest::newRow("defaults") << with([](SourceConfig&) {}) << true;
    QTest::newRow("itemCount 1") << with([](SourceConfig& s) { s.itemCount = 1; }) << true;
    QTest::newRow("itemCount 0") << with([](SourceConfig& s) { s.itemCount = 0; }) << false;
    QTest::newRow("itemCount -1") << with([](SourceConfig& s) { s.itemCount = -1; }) << false;
    QTest::newRow("redundancy 1") << with([](SourceConfig& s) { s.redundancyScaleFactor = 1; }) << true;
    QTest::newRow("redundancy 0") << with([](SourceConfig& s) { s.redundancyScaleFactor = 0; }) << false;
    QTest::newRow("piecesPerSecond 0") << with([](SourceConfig& s) { s.piecesPerSecond = 0.0; }) << true;
    // A value this close to zero shows that the limit is zero itself, with no tolerance around it.
    // The tiny positive avgRecordSize further down probes its own limit from the accepted side.
    QTest::newRow("piecesPerSecond negative") << with([](SourceConfig& s) { s.piecesPerSecond = -1e-9; }) << false;
    QTest::newRow("piecesPerSecond NaN") << with([](SourceConfig& s) { s.piecesPerSecond = kNaN; }) << false;
    QTest::newRow("avgRecordSize tiny") << with([](SourceConfig& s) { s.avgRecordSize = 1e-9; }) << true;
    QTest::newRow("avgRecordSize 0") << with([](SourceConfig& s) { s.avgRecordSize = 0.0; }) << false;
    QTest::newRow("avgRecordSize NaN") << with([](SourceConfig& s) { s.avgRecordSize = kNaN; }) << false;
    QTest::newRow("avgAlarmDataSize 0") << with([](SourceConfig& s) { s.avgAlarmDataSize = 0.0; }) << true;
    QTest::newRow("avgAlarmDataSize negative") << with([](SourceConfig& s) { s.avgAlarmDataSize = -1e-9; }) << false;
    QTest::newRow("avgAlarmDataSize NaN") << with([](SourceConfig& s) { s.avgAlarmDataSize = kNaN; }) << false;
    QTest::newRow("alarmFrequency 0") << with([](SourceConfig& s) { s.alarmFrequency = 0.0; }) << true;
    QTest::newRow("alarmFrequency negative") << with([](SourceConfig& s) { s.alarmFrequency = -1e-9; }) << false;
    QTest::newRow("alarmFrequency NaN") << with([](SourceConfig& s) { s.alarmFrequency = kNaN; }) << false;
    // These values look wrong but must pass: validate() puts no condition on the four fields.
    // Adding a check for one of them would reject input that is accepted today.
    QTest::newRow("unvalidated fields") << with([](SourceConfig& s) {
        s.alarmsEnabled = true;
        s.uncompressedSize = -1;
        s.coefString = -1;
        s.sourceIndex = -1;
    }) << true;
}

void TestMemoryCalculator::sourceValidation()
{
    QFETCH(SourceConfig, source);
    QFETCH(bool, valid);

    // Both outcomes go through one try block. A return without an exception is right for a valid
    // row, and an exception for an invalid one. A failed QVERIFY2 is not an invalid_argument, so
    // the handler can't take it for a rejection.
    try {
        source.validate();
        QVERIFY2(valid, "validation passed");
    } catch (const std::invalid_argument& error) {
        QVERIFY2(!valid, error.what());
        QCOMPARE(QString::fromUtf8(error.what()), kSourceMessage);
    }
}

// Besides the range of each field, the rows pin a rule between two fields: storageDepth must not
// be less than activeStorageDepth.
void TestMemoryCalculator::databaseValidation_data()
{
    QTest::addColumn<DatabaseConfig>("database");
    QTest::addColumn<bool>("valid");

    // The defaults already pass, so unlike the source version nothing has to be set before the
    // change is applied.
    const auto with = [](const std::function<void(DatabaseConfig&)>& change) {
        DatabaseConfig database;
        change(database);
        return database;
    };

    QTest::newRow("defaults") << with([](DatabaseConfig&) {}) << true;
    QTest::newRow("storageDepth 0") << with([](DatabaseConfig& d) { d.storageDepth = 0; }) << false;
    // Equal depths are the lower limit: 3 stored days with the default 3 active ones leave nothing
    // to archive. archiveEmptyWhenDepthsEqual3X shows what the calculator makes of it.
    QTest::newRow("storageDepth equals active depth") << with([](DatabaseConfig& d) { d.storageDepth = 3; }) << true;
    // Two days is a fine depth in itself and fails because the default active depth is 3. Code
    // that lowers storageDepth must lower activeStorageDepth with it.
    QTest::newRow("storageDepth below default active depth")
        << with([](DatabaseConfig& d) { d.storageDepth = 2; }) << false;
    QTest::newRow("storageDepth 1 below default active depth")
        << with([](DatabaseConfig& d) { d.storageDepth = 1; }) << false;
    // Shows that a depth of 1 is allowed once the active depth is lowered too, so the row before
    // it fails by the comparison and not by a larger minimum.
    QTest::newRow("both depths 1") << with([](DatabaseConfig& d) {
        d.storageDepth = 1;
        d.activeStorageDepth = 1;
    }) << true;
    QTest::newRow("activeStorageDepth 0") << with([](DatabaseConfig& d) { d.activeStorageDepth = 0; }) << false;
    QTest::newRow("compressRatio tiny") << with([](DatabaseConfig& d) { d.compressRatio = 1e-9; }) << true;
    // The ratio is the divisor in the 3X archive formula, so zero can't be let through. Ratios
    // below 1 are accepted, as the tiny one above shows.
    QTest::newRow("compressRatio 0") << with([](DatabaseConfig& d) { d.compressRatio = 0.0; }) << false;
    QTest::newRow("compressRatio NaN") << with([](DatabaseConfig& d) { d.compressRatio = kNaN; }) << false;
    QTest::newRow("chunkSize 1") << with([](DatabaseConfig& d) { d.chunkSize = 1; }) << true;
    QTest::newRow("chunkSize 0") << with([](DatabaseConfig& d) { d.chunkSize = 0; }) << false;
    QTest::newRow("storageTime 1") << with([](DatabaseConfig& d) { d.storageTime = 1; }) << true;
    QTest::newRow("storageTime 0") << with([](DatabaseConfig& d) { d.storageTime = 0; }) << false;
    // A zero duration is accepted and has a defined meaning in the 3X queue formula: the product
    // becomes 0 and the fixed 32 remains.
    QTest::newRow("duration 0") << with([](DatabaseConfig& d) { d.duration = 0.0; }) << true;
    QTest::newRow("duration negative") << with([](DatabaseConfig& d) { d.duration = -1e-9; }) << false;
    QTest::newRow("duration NaN") << with([](DatabaseConfig& d) { d.duration = kNaN; }) << false;
    QTest::newRow("avgItemIdSize tiny") << with([](DatabaseConfig& d) { d.avgItemIdSize = 1e-9; }) << true;
    QTest::newRow("avgItemIdSize 0") << with([](DatabaseConfig& d) { d.avgItemIdSize = 0.0; }) << false;
    QTest::newRow("avgItemIdSize NaN") << with([](DatabaseConfig& d) { d.avgItemIdSize = kNaN; }) << false;
    QTest::newRow("keySectionSize 1") << with([](DatabaseConfig& d) { d.keySectionSize = 1; }) << true;
    // keySectionSize is the divisor in the 4X transaction log, Vmax and cluster memory formulas,
    // so zero has to be stopped before the arithmetic.
    QTest::newRow("keySectionSize 0") << with([](DatabaseConfig& d) { d.keySectionSize = 0; }) << false;
    QTest::newRow("maxSize 1") << with([](DatabaseConfig& d) { d.maxSize = 1; }) << true;
    QTest::newRow("maxSize 0") << with([](DatabaseConfig& d) { d.maxSize = 0; }) << false;
}

void TestMemoryCalculator::databaseValidation()
{
    QFETCH(DatabaseConfig, database);
    QFETCH(bool, valid);

    // Works as in sourceValidation. A broken rule between the two depths gives the same text as a
    // field out of range.
    try {
        database.validate();
        QVERIFY2(valid, "validation passed");
    } catch (const std::invalid_argument& error) {
        QVERIFY2(!valid, error.what());
        QCOMPARE(QString::fromUtf8(error.what()), kDatabaseMessage);
    }
}

void TestMemoryCalculator::validationMessageFollowsTranslator()
{
    // Both records are made invalid on purpose, since the message can be obtained only by letting
    // validate() throw.
    SourceConfig source;
    source.itemCount = 0;
    DatabaseConfig database;
    database.storageDepth = 0;

    // A generic lambda, so that one body serves both record types. If validate() unexpectedly
    // passes, the result is an empty string, which matches none of the expected texts and fails
    // the comparison.
    const auto message = [](const auto& record) {
        try {
            record.validate();
        } catch (const std::invalid_argument& error) {
            return QString::fromUtf8(error.what());
        }
        return QString();
    };

    LumetraTest::EnglishCatalogue english;
    QVERIFY(english.isLoaded());
    // Both English texts are collected while the catalogue is active and compared after remove().
    // A failing QCOMPARE leaves the slot at once, and by then the catalogue is already out, so
    // later slots still see the Russian texts.
    const QString englishSource = message(source);
    const QString englishDatabase = message(database);
    english.remove();

    QCOMPARE(englishSource, QString("Negative or zero values are not allowed"));
    QCOMPARE(englishDatabase, QString("Invalid database configuration: check storage depth and compression ratio"));
    // The same two records give Russian again. This shows that the text is looked up each time
    // validate() throws, not stored in the record or kept from the first call.
    QCOMPARE(message(source), kSourceMessage);
    QCOMPARE(message(database), kDatabaseMessage);
}

void TestMemoryCalculator::failedValidationLeavesReportUnchanged_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<SourceConfig>("source");
    QTest::addColumn<DatabaseConfig>("database");
    QTest::addColumn<QString>("message");

    // Each bad record breaks one rule: a record size of zero here, and below it a depth of 2 under
    // the default active depth of 3. They are derived from the 4X examples but serve the 3X rows
    // as well, because validation belongs to the records and not to the calculator.
    SourceConfig badSource = exampleSource4X();
    badSource.avgRecordSize = 0.0;
    DatabaseConfig badDatabase = exampleDatabase4X();
    badDatabase.storageDepth = 2;

    for (const QString& format : {QString("4X"), QString("3X")}) {
        // Each format is paired with its own example, so the half of the input that is meant to be
        // good is one the calculator accepts.
        const SourceConfig good = format == "4X" ? exampleSource4X() : exampleSource3X();
        const DatabaseConfig goodDatabase = format == "4X" ? exampleDatabase4X() : exampleDatabase3X();
        QTest::newRow(qPrintable(format + " bad source")) << format << badSource << goodDatabase << kSourceMessage;
        QTest::newRow(qPrintable(format + " bad database")) << format << good << badDatabase << kDatabaseMessage;
        // The source is checked first.
        QTest::newRow(qPrintable(format + " both bad")) << format << badSource << badDatabase << kSourceMessage;
    }
}

void TestMemoryCalculator::failedValidationLeavesReportUnchanged()
{
    QFETCH(QString, format);
    QFETCH(SourceConfig, source);
    QFETCH(DatabaseConfig, database);
    QFETCH(QString, message);

    // The report is filled by a successful run first. Starting with an empty one, the test could
    // not notice a failing call that clears or overwrites earlier entries; this way it catches
    // those as well as entries appended before the exception.
    const auto calculator = makeCalculator(format);
    CalculationReport report;
    report.version = calculator->getVersion();
    if (format == "4X")
        calculator->calculateWithReport(report, exampleSource4X(), exampleDatabase4X());
    else
        calculator->calculateWithReport(report, exampleSource3X(), exampleDatabase3X());
    // Snapshot taken after the good run and before the failing one; the final check compares
    // against it.
    const CalculationReport before = report;

    try {
        calculator->calculateWithReport(report, source, database);
        // Reached if the calculator accepts the bad input. QFAIL ends the slot by returning, so
        // the handler below does not see it.
        QFAIL("no exception");
    } catch (const std::invalid_argument& error) {
        QCOMPARE(QString::fromUtf8(error.what()), message);
    }
    // Validation therefore has to finish, for both records, before the first step is added. A
    // caller may catch the exception and go on using the sources already in the report.
    QVERIFY(sameReport(report, before));
}

// --- Base --------------------------------------------------------------------

void TestMemoryCalculator::approximateFlag_data()
{
    // A step counts as approximate when its value is not a whole number within a small tolerance.
    // The rows place that tolerance between 5e-10, which is still whole, and 1e-8, which is not.
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("approximate");

    QTest::newRow("whole") << 12.0 << false;
    QTest::newRow("half") << 12.5 << true;
    QTest::newRow("fraction below tolerance") << 12.0000000001 << false;
    // Lies 5e-10 below 13. Looking only at the part after the decimal point would give almost 1
    // and flag it, so the distance has to be measured to the nearest whole number, above or below.
    QTest::newRow("fraction above 1 - tolerance") << 12.9999999995 << false;
    QTest::newRow("fraction just above tolerance") << 12.00000001 << true;
    QTest::newRow("zero") << 0.0 << false;
    // The fractional part of a negative number is itself negative in C++, so a check that forgets
    // the sign would miss this one.
    QTest::newRow("negative half") << -12.5 << true;
    QTest::newRow("negative near whole") << -12.0000000001 << false;
    // From 2^52 on, neighbouring doubles are at least 1 apart, so there is no fraction left to
    // flag. The value is also far beyond a 32-bit int.
    QTest::newRow("2^52 + 1") << 4503599627370497.0 << false;
    // No built-in integer type holds this. Finding the fraction by converting to an integer would
    // be undefined behaviour here, so the check has to stay in floating point.
    QTest::newRow("huge") << 1e300 << false;
    QTest::newRow("huge negative") << -1e300 << false;
    // NaN has no nearest whole number and is expected to stay unflagged; the arithmetic must not
    // turn it into a true by accident.
    QTest::newRow("NaN") << kNaN << false;
}

void TestMemoryCalculator::approximateFlag()
{
    QFETCH(double, value);
    QFETCH(bool, approximate);

    const StepRecorder recorder;
    CalculationReport report;
    // One step is already present, so the size of 2 below proves that addStep appends and does not
    // replace.
    report.steps.emplace_back(1, "first", "x = 1", 1.0, "МБ", false);
    // The flag is not among the arguments: addStep derives it from the value. The texts, the unit
    // and the source index are expected back unchanged.
    recorder.addStep(report, 3, FigureId::RHD, "описание", "y = 2", value, "МБ");

    QCOMPARE(report.steps.size(), std::size_t(2));
    const CalculationStep& step = report.steps.back();
    QCOMPARE(step.isApproximate, approximate);
    QCOMPARE(step.sourceIndex, 3);
    QCOMPARE(qs(step.description), QString("описание"));
    QCOMPARE(qs(step.formula), QString("y = 2"));
    // NaN is not equal to itself, so the NaN row needs the second half of this condition.
    QVERIFY(step.value == value || (std::isnan(value) && std::isnan(step.value)));
    QCOMPARE(qs(step.unit), QString("МБ"));
    QCOMPARE(FigureIds::toString(step.id), QString("RHD"));
    // Recording a step leaves results and total alone. A figure counts toward totalSize through
    // the results list, which is how intermediate sums can be shown as steps without being counted
    // twice.
    QVERIFY(report.results.empty());
    QCOMPARE(report.totalSize, 0.0);
}

void TestMemoryCalculator::singleNumberEntryPoints_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("stepCount");
    QTest::addColumn<QStringList>("resultNames");

    // The step counts match the worked examples, 9 for 4X and 11 for 3X, because the default
    // source has alarms switched off. With alarms, 3X would record more.
    QTest::newRow("4X") << "4X" << 9
                        << QStringList{"Размер служебных файлов (ServiceSizeEstimation)",
                                       "Общий размер базы данных (DatabaseSizeEstimation)",
                                       "Оперативная память - верхняя граница (Vmax)"};
    QTest::newRow("3X") << "3X" << 11
                        << QStringList{"Архивный раздел (РАР)", "Активный раздел (РХДАР)",
                                       "Файл основного индекса (РФОИ)",
                                       "Служебные данные активных областей (РСДАО)"};
}

void TestMemoryCalculator::singleNumberEntryPoints()
{
    QFETCH(QString, format);
    QFETCH(int, stepCount);
    QFETCH(QStringList, resultNames);

    const auto calculator = makeCalculator(format);
    QCOMPARE(qs(calculator->getVersion()), format);

    // The fractional count is deliberate: it must behave like 1000, as the last comparison in this
    // slot confirms. This overload builds the source and database from defaults and, unlike the
    // three-argument one, returns a report with its version filled in.
    const std::unique_ptr<CalculationReport> report = calculator->calculateWithReport(1000.9);
    QVERIFY(report);
    QCOMPARE(qs(report->version), format);
    QCOMPARE(int(report->steps.size()), stepCount);
    QVERIFY(report->dataTypes.empty());
    QVERIFY(report->sources.empty());

    // The defaults: 1157 values per second of 25 bytes over 1000 days.
    QCOMPARE(qs(report->steps.front().formula).section(" = ", 2),
             format == "4X" ? QString("1157.0 × 86400 × 25.0") : QString("1157.00 × 86400 × 25.00"));

    QStringList names;
    double sum = 0.0;
    for (const MemoryResult& result : report->results) {
        names << qs(result.name);
        QCOMPARE(result.sourceIndex, 1);
        sum += result.value;
    }
    QCOMPARE(names, resultNames);
    // The total is the plain sum of the results, with nothing from the steps. QCOMPARE on doubles
    // is the tolerant relative comparison; where the test wants identical values it uses QVERIFY
    // with ==.
    QCOMPARE(report->totalSize, sum);

    // calculate() has to give the same list as the results inside the report, in the same order
    // and to the last bit, so that the two entry points can be used interchangeably.
    const std::vector<MemoryResult> results = calculator->calculate(1000);
    const std::unique_ptr<CalculationReport> reference = calculator->calculateWithReport(1000);
    QCOMPARE(results.size(), reference->results.size());
    for (std::size_t i = 0; i < results.size(); ++i) {
        QCOMPARE(results[i].sourceIndex, reference->results[i].sourceIndex);
        QCOMPARE(qs(results[i].name), qs(reference->results[i].name));
        QVERIFY(results[i].value == reference->results[i].value);
        // 1000.9 is truncated to 1000 signals.
        QVERIFY(results[i].value == report->results[i].value);
    }
}

void TestMemoryCalculator::singleNumberEntryPointRejectsUnusableCounts_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("itemCount");

    for (const QString& format : {QString("4X"), QString("3X")}) {
        // Positive, but cut down to 0 signals by the truncation, so it is rejected like a plain
        // zero. The limit is applied to the truncated count.
        QTest::newRow(qPrintable(format + " 0.9")) << format << 0.9;
        QTest::newRow(qPrintable(format + " 0")) << format << 0.0;
        QTest::newRow(qPrintable(format + " -5")) << format << -5.0;
        QTest::newRow(qPrintable(format + " NaN")) << format << kNaN;
        // Larger than the int maximum of 2147483647. Converting such a double to int, or NaN or
        // infinity, is undefined in C++, so the range has to be checked before the conversion and
        // not after it.
        QTest::newRow(qPrintable(format + " beyond int")) << format << 1e12;
        QTest::newRow(qPrintable(format + " infinity")) << format << std::numeric_limits<double>::infinity();
    }
}

void TestMemoryCalculator::singleNumberEntryPointRejectsUnusableCounts()
{
    QFETCH(QString, format);
    QFETCH(double, itemCount);

    const auto calculator = makeCalculator(format);
    // The two entry points are tried in separate blocks because the first exception would
    // otherwise skip the second call. Both must report the count as a source error, even for
    // values that never fit into itemCount.
    try {
        calculator->calculate(itemCount);
        QFAIL("calculate did not throw");
    } catch (const std::invalid_argument& error) {
        QCOMPARE(QString::fromUtf8(error.what()), kSourceMessage);
    }
    try {
        calculator->calculateWithReport(itemCount);
        QFAIL("calculateWithReport did not throw");
    } catch (const std::invalid_argument& error) {
        QCOMPARE(QString::fromUtf8(error.what()), kSourceMessage);
    }
}

void TestMemoryCalculator::twoSourcesInOneReport_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("sameInputs");

    // With the same inputs the second block of the report must repeat the first. With different
    // inputs the test looks at the order, the indices and the total.
    QTest::newRow("4X same inputs") << "4X" << true;
    QTest::newRow("4X different inputs") << "4X" << false;
    QTest::newRow("3X same inputs") << "3X" << true;
    QTest::newRow("3X different inputs") << "3X" << false;
}

void TestMemoryCalculator::twoSourcesInOneReport()
{
    QFETCH(QString, format);
    QFETCH(bool, sameInputs);

    const auto calculator = makeCalculator(format);
    SourceConfig first = format == "4X" ? exampleSource4X() : exampleSource3X();
    const DatabaseConfig database = format == "4X" ? exampleDatabase4X() : exampleDatabase3X();
    // The indices 2 and 5 are neither the default 1 nor consecutive, so they can appear in the
    // report only if they are taken from the records and not counted by the calculator.
    first.sourceIndex = 2;
    SourceConfig second = first;
    second.sourceIndex = 5;
    // Switching alarms on also changes how much 3X records: the second source gets two extra
    // steps, 13 instead of 11. The loops below therefore find the border between the sources from
    // the first source's count, not by halving.
    if (!sameInputs) {
        second.itemCount = 5000;
        second.piecesPerSecond = 250.5;
        second.alarmsEnabled = true;
        second.alarmFrequency = 3.0;
        second.avgAlarmDataSize = 120.0;
    }

    // A separate run of the first source alone tells how many steps and results it contributes,
    // and so where the second source's entries begin.
    const CalculationReport single = run(*calculator, first, database);
    CalculationReport report;
    calculator->calculateWithReport(report, first, database);
    calculator->calculateWithReport(report, second, database);

    const std::size_t firstSteps = single.steps.size();
    QVERIFY(report.steps.size() > firstSteps);
    // The entries of a source stay together and in the order of the calls. A second call appends
    // after the first and must not merge, sort or renumber.
    for (std::size_t i = 0; i < report.steps.size(); ++i)
        QCOMPARE(report.steps[i].sourceIndex, i < firstSteps ? 2 : 5);
    const std::size_t firstResults = single.results.size();
    double sum = 0.0;
    for (std::size_t i = 0; i < report.results.size(); ++i) {
        QCOMPARE(report.results[i].sourceIndex, i < firstResults ? 2 : 5);
        sum += report.results[i].value;
    }
    // totalSize accumulates over the calls. Resetting it at the start of a calculation would lose
    // the first source here.
    QCOMPARE(report.totalSize, sum);

    if (sameInputs) {
        QCOMPARE(report.steps.size(), 2 * firstSteps);
        for (std::size_t i = 0; i < firstSteps; ++i) {
            QCOMPARE(qs(report.steps[i + firstSteps].description), qs(report.steps[i].description));
            QCOMPARE(qs(report.steps[i + firstSteps].formula), qs(report.steps[i].formula));
            // Identical to the last bit: what the report already holds must not enter the second
            // source's arithmetic.
            QVERIFY(report.steps[i + firstSteps].value == report.steps[i].value);
        }
        QCOMPARE(report.totalSize, 2 * single.totalSize);
    }
    if (format == "3X") {
        // Every 3X source adds its ОРБД.
        const CalculationReport secondOnly = run(*calculator, second, database);
        // The four 3X results are the parts that make up ОРБД, so the total over both sources
        // equals the sum of the two ОРБД steps. This does not carry over to 4X, whose results also
        // include Vmax and list the service files beside a database size that contains them.
        const double total = findStep(single, "Общий размер базы данных (ОРБД)")->value
            + findStep(secondOnly, "Общий размер базы данных (ОРБД)")->value;
        // The steps add the parts in a different order than the total does, and floating-point
        // sums may then differ in the last bit, hence the tolerant comparison.
        QVERIFY2(qFuzzyCompare(report.totalSize, total), valueMismatch(report.totalSize, total).constData());
    }
}

// --- 3X ----------------------------------------------------------------------

namespace {
// Names and types must match the QFETCH lines in verifyStep; Qt Test aborts on a mismatch at run
// time, not at compile time. The exact column chooses between == and the tolerant comparison in
// sameValue.
void addStepColumns()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<bool>("approximate");
}

// QFETCH reads the row of the running test, so it works in a helper too. The check macros,
// however, return only from this function when they fail, and the calling slot carries on. Both
// callers therefore make it their last statement.
void verifyStep(const CalculationReport& report, int sourceIndex)
{
    QFETCH(int, position);
    QFETCH(QString, description);
    QFETCH(QString, formula);
    QFETCH(double, value);
    QFETCH(bool, exact);
    QFETCH(bool, approximate);

    // Must come before the indexing below, so that a report with too few steps gives a failed
    // check instead of a read past the end.
    QVERIFY(position < int(report.steps.size()));
    const CalculationStep& step = report.steps[std::size_t(position)];
    QCOMPARE(step.sourceIndex, sourceIndex);
    QCOMPARE(qs(step.description), description);
    QCOMPARE(qs(step.formula), formula);
    QVERIFY2(sameValue(step.value, value, exact), valueMismatch(step.value, value).constData());
    QCOMPARE(qs(step.unit), QString("МБ"));
    QCOMPARE(step.isApproximate, approximate);
}
} // namespace

// The position column is the zero-based place in the report, while the row names carry numbers of
// their own. Those jump from 1 to 4 because the two alarm steps, which alarms3X shows directly
// after the first one, are not recorded without alarms.
void TestMemoryCalculator::workedExample3XSteps_data()
{
    addStepColumns();
    // 2160000000 bytes / 1048576 = 2059.9365234375. Dividing by a power of two loses nothing, so
    // the value can be compared exactly.
    QTest::newRow("1 value history")
        << 0 << "Суточный объем истории значений"
        << "PerDayValueHistorySize = piecesPerSecond × 86400 × tagValueRecordBodySize = 1000.00 × 86400 × 25.00"
        << 2059.9365234375 << true << true;
    // 2059.9365234375 × 27 / 2 = 27809.14306640625. The text shows 2059.94, but the calculation
    // goes on with the unrounded volume; 2059.94 × 13.5 would give 27809.19.
    QTest::newRow("4 archive partition")
        << 1 << "Размер архивного раздела (РАР)"
        << "РАР = PerDayVolumeSizeEstimation × (StorageDepth - ActiveStorageDepth) / CompressRatio"
           " = 2059.94 × (30 - 3) / 2.00"
        << 27809.14306640625 << true << true;
    // Rounding one day's volume up to whole 16 MB blocks gives 129 × 16 = 2064, and three active
    // days make 6192. The alignment is applied per day, before the multiplication, and the text
    // shows the aligned figure.
    QTest::newRow("5 active partition")
        << 2 << "Размер активного раздела (РХДАР)"
        << "РХДАР = Align16MiB(PerDayVolumeSizeEstimation) × ActiveStorageDepth = 2064.00 × 3" << 6192.0 << true
        << false;
    // 1000 × 44 = 44000 bytes, far less than a block, so the file takes the minimum of 16 MB.
    QTest::newRow("6 main index")
        << 3 << "Размер файла основного индекса (РФОИ)"
        << "РФОИ = Align16MiB(Items × (4 + AvgItemIdSize)) = Align16MiB(1000 × (4 + 40))" << 16.0 << true << false;
    // The two areas are aligned separately: 16000 bytes become 16 MB and 4096000 bytes become
    // another 16 MB. Aligning their sum would give 16 instead of 32.
    QTest::newRow("7 active areas service data")
        << 4 << "Служебные данные активных областей (РСДАО)"
        << "РСДАО = RedundancyScaleFactor × (Align16MiB(Items × 16.00) + Align16MiB(Items × 4096.00))"
           " = 1 × (Align16MiB(1000 × 16) + Align16MiB(1000 × 4096))"
        << 32.0 << true << false;
    // The text says 27809.15 for 27809.143…, because figures in formula texts are rounded up and
    // not to the nearest. The value is the sum of the unrounded parts.
    QTest::newRow("8 stored data") << 5 << "Общий размер хранимых данных (РХД)"
                                   << "РХД = РАР + РХДАР = 27809.15 + 6192.00" << 34001.14306640625 << true << true;
    QTest::newRow("9 service data") << 6 << "Общий размер служебных данных (РСД)"
                                    << "РСД = РФОИ + РСДАО = 16.00 + 32.00" << 48.0 << true << false;
    QTest::newRow("10 database") << 7 << "Общий размер базы данных (ОРБД)" << "ОРБД = РХД + РСД = 34001.15 + 48.00"
                                 << 34049.14306640625 << true << true;
    // Equal to the first step only because this example has one value per signal and second; the
    // formula starts from the signal count, not from the rate.
    QTest::newRow("11 uncompressed") << 8 << "Объем дискового пространства без сжатия"
                                     << "D = Items × tagValueRecordBodySize × T = 1000 × 25.00 × 86400"
                                     << 2059.9365234375 << true << true;
    // 4 × 1.2 × 1000 × 2 = 9600, and 9600 / 1024 = 9.375. R is 2 for a single copy;
    // activeAreasAndCache3X shows that it drops to 1 when there are more.
    QTest::newRow("12 working set cache")
        << 9 << "Предельный размер кэша рабочего множества активных разделов"
        << "workset_cache_limit = (4 × 1.2 × Items × R) / 1024 = (4 × 1.2 × 1000 × 2) / 1024" << 9.375 << true
        << true;
    // The rate is divided by the signal count first: 1000 / 1000 = 1.00 value per second. Then
    // 3600 × 79 = 284400 bytes is about 0.27 MB, and the fixed 32 is added to that.
    QTest::newRow("13 queue")
        << 10 << "Оценки объема временного хранилища очереди данных"
        << "EQFS = Duration × ((QRHS + tagValueRecordBodySize) × (piecesPerSecond / Items)) / 1048576 + 32"
           " = 3600 × ((54 + 25.00) × 1.00) / 1048576 + 32"
        << 3600.0 * 79.0 / 1048576.0 + 32.0 << true << true;
}

void TestMemoryCalculator::workedExample3XSteps()
{
    const CalculationReport report = run(MemoryCalculator3X(), exampleSource3X(), exampleDatabase3X());
    QCOMPARE(int(report.steps.size()), 11);
    verifyStep(report, 1);
}

void TestMemoryCalculator::workedExample3XResults()
{
    const MemoryCalculator3X calculator;
    QCOMPARE(qs(calculator.getVersion()), QString("3X"));

    CalculationReport report;
    report.version = calculator.getVersion();
    calculator.calculateWithReport(report, exampleSource3X(), exampleDatabase3X());

    // The results hold just the four basic parts. The sums РХД, РСД and ОРБД and the uncompressed,
    // cache and queue figures stay in the steps; listing them here too would inflate the total,
    // which has to come out as the ОРБД of 34049.14306640625.
    const std::vector<MemoryResult> expected{{1, "Архивный раздел (РАР)", 27809.14306640625},
                                             {1, "Активный раздел (РХДАР)", 6192.0},
                                             {1, "Файл основного индекса (РФОИ)", 16.0},
                                             {1, "Служебные данные активных областей (РСДАО)", 32.0}};
    QCOMPARE(report.results.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QCOMPARE(report.results[i].sourceIndex, expected[i].sourceIndex);
        QCOMPARE(qs(report.results[i].name), qs(expected[i].name));
        // Uses == and not QCOMPARE, whose tolerance for doubles would hide a small change in the
        // arithmetic.
        QVERIFY2(report.results[i].value == expected[i].value, valueMismatch(report.results[i].value, expected[i].value).constData());
    }
    QVERIFY2(report.totalSize == 34049.14306640625, valueMismatch(report.totalSize, 34049.14306640625).constData());
    QCOMPARE(qs(report.version), QString("3X"));
    // The calculator fills steps and results only.
    QVERIFY(report.sources.empty());
    QVERIFY(report.dataTypes.empty());

    // The stage operations agree with the recorded values.
    const SourceConfig source = exampleSource3X();
    // The functions called from here return bare numbers and need no report, so the figures can be
    // used on their own. With alarms off the alarm volume is 0, and the total daily volume equals
    // the value volume.
    const DatabaseConfig database = exampleDatabase3X();
    QCOMPARE(calculator.calculatePerDayVolumeSize(source), 2059.9365234375);
    QCOMPARE(calculator.calculatePerDayAlarmVolumeSize(source), 0.0);
    QCOMPARE(calculator.calculateTotalPerDayVolumeSize(source), 2059.9365234375);
    QCOMPARE(calculator.calculateArchivePartition(source, database), 27809.14306640625);
    QCOMPARE(calculator.calculateActiveDataPartition(source, database), 6192.0);
    QCOMPARE(calculator.calculateMainIndexFile(source, database), 16.0);
    QCOMPARE(calculator.calculateActiveAreasServiceData(source), 32.0);

    // The stages run in order on one report. The first two each add two steps and two results and
    // return their figures in a struct. calculateFinalResults takes both structs, so it can't come
    // earlier; it adds three steps and no result, which leaves the list at four.
    CalculationReport staged;
    const MemoryCalculator3X::StoragePartitions partitions =
        calculator.calculateStoragePartitions(staged, source, database);
    QCOMPARE(partitions.archivePartitionSize, 27809.14306640625);
    QCOMPARE(partitions.activePartitionSize, 6192.0);
    const MemoryCalculator3X::ServiceData serviceData = calculator.calculateServiceData(staged, source, database);
    QCOMPARE(serviceData.mainIndexFileSize, 16.0);
    QCOMPARE(serviceData.activeAreasServiceDataSize, 32.0);
    QCOMPARE(int(staged.steps.size()), 4);
    QCOMPARE(int(staged.results.size()), 4);
    // The last stage gets the source index as an argument instead of a source record. The 9
    // differs from the source's own index, so the check below shows that the argument is what ends
    // up in the step.
    calculator.calculateFinalResults(staged, 9, partitions, serviceData);
    QCOMPARE(int(staged.steps.size()), 7);
    QCOMPARE(staged.steps.back().sourceIndex, 9);
    QCOMPARE(int(staged.results.size()), 4);
}

// Three conditions are told apart here. The alarm step and the alarm part of the queue need alarms
// enabled and a frequency above zero. The combined daily total is a step of its own only if the
// alarms also add volume.
void TestMemoryCalculator::alarms3X_data()
{
    QTest::addColumn<bool>("alarmsEnabled");
    QTest::addColumn<double>("frequency");
    QTest::addColumn<double>("alarmSize");
    QTest::addColumn<QStringList>("dailyFormulas");
    QTest::addColumn<QString>("archiveFormula");
    QTest::addColumn<QString>("queueFormula");
    QTest::addColumn<double>("queueValue");

    const QString valueFormula =
        "PerDayValueHistorySize = piecesPerSecond × 86400 × tagValueRecordBodySize = 1000.00 × 86400 × 25.00";
    const QString noAlarmQueue =
        "EQFS = Duration × ((QRHS + tagValueRecordBodySize) × (piecesPerSecond / Items)) / 1048576 + 32"
        " = 3600 × ((54 + 25.00) × 1.00) / 1048576 + 32";
    const double noAlarmQueueValue = 3600.0 * 79.0 / 1048576.0 + 32.0;
    const QString archiveNoAlarm =
        "РАР = PerDayVolumeSizeEstimation × (StorageDepth - ActiveStorageDepth) / CompressRatio"
        " = 2059.94 × (30 - 3) / 2.00";

    // 86400 × 0.5 × 100 = 4320000 bytes, about 4.12 MB a day, so the archive is computed from
    // 2064.06 instead of 2059.94. The queue rate per second becomes (54 + 100) × 0.5 + (54 + 25) ×
    // 1 = 156 bytes.
    QTest::newRow("alarms with size")
        << true << 0.5 << 100.0
        << QStringList{valueFormula,
                       "PerDayAlarmSize = 86400 × alarmFrequency × avgAlarmDataSizeEstimation = 86400 × 0.50 × 100.00",
                       "TotalPerDayVolume = PerDayValueHistorySize + PerDayAlarmSize = 2059.94 + 4.12"}
        << "РАР = PerDayVolumeSizeEstimation × (StorageDepth - ActiveStorageDepth) / CompressRatio"
           " = 2064.06 × (30 - 3) / 2.00"
        << "EQFS = Duration × ((QRHS + avgAlarmDataSizeEstimation) × alarmFrequency"
           " + (QRHS + tagValueRecordBodySize) × (piecesPerSecond / Items)) / 1048576 + 32"
           " = 3600 × ((54 + 100.00) × 0.50 + (54 + 25.00) × 1.00) / 1048576 + 32"
        << 3600.0 * (154.0 * 0.5 + 79.0) / 1048576.0 + 32.0;
    // With a size of zero the alarm step is still recorded, but no total step follows. The queue
    // keeps its alarm term, since the 54 bytes are counted per alarm whatever its size: 54 × 0.5 =
    // 27 bytes per second on top of the 79.
    QTest::newRow("alarms with zero size")
        << true << 0.5 << 0.0
        << QStringList{valueFormula,
                       "PerDayAlarmSize = 86400 × alarmFrequency × avgAlarmDataSizeEstimation = 86400 × 0.50 × 0.00"}
        << archiveNoAlarm
        << "EQFS = Duration × ((QRHS + avgAlarmDataSizeEstimation) × alarmFrequency"
           " + (QRHS + tagValueRecordBodySize) × (piecesPerSecond / Items)) / 1048576 + 32"
           " = 3600 × ((54 + 0.00) × 0.50 + (54 + 25.00) × 1.00) / 1048576 + 32"
        << 3600.0 * (54.0 * 0.5 + 79.0) / 1048576.0 + 32.0;
    // A frequency of zero gives the same steps and texts as having alarms switched off, even
    // though a size is set.
    QTest::newRow("alarms enabled without frequency")
        << true << 0.0 << 100.0 << QStringList{valueFormula} << archiveNoAlarm << noAlarmQueue << noAlarmQueueValue;
    QTest::newRow("alarms disabled, inputs ignored")
        << false << 0.5 << 100.0 << QStringList{valueFormula} << archiveNoAlarm << noAlarmQueue << noAlarmQueueValue;
}

void TestMemoryCalculator::alarms3X()
{
    QFETCH(bool, alarmsEnabled);
    QFETCH(double, frequency);
    QFETCH(double, alarmSize);
    QFETCH(QStringList, dailyFormulas);
    QFETCH(QString, archiveFormula);
    QFETCH(QString, queueFormula);
    QFETCH(double, queueValue);

    SourceConfig source = exampleSource3X();
    source.alarmsEnabled = alarmsEnabled;
    source.alarmFrequency = frequency;
    source.avgAlarmDataSize = alarmSize;
    const CalculationReport report = run(MemoryCalculator3X(), source, exampleDatabase3X());

    // Takes as many of the three descriptions as the row has formulas, so the length of
    // dailyFormulas also states how many daily steps are expected.
    const QStringList dailyDescriptions = QStringList{"Суточный объем истории значений",
                                                      "Суточный объем истории алармов",
                                                      "Общий суточный объем данных"}
                                              .mid(0, dailyFormulas.size());
    // Includes one description beyond the daily ones. Finding the archive step there proves that
    // no unexpected daily step was slipped in.
    QCOMPARE(descriptions(report).mid(0, dailyFormulas.size() + 1),
             dailyDescriptions + QStringList{"Размер архивного раздела (РАР)"});
    // Ten steps do not depend on alarms; one, two or three daily steps come on top, giving 11 to
    // 13.
    QCOMPARE(int(report.steps.size()), 10 + dailyFormulas.size());
    for (int i = 0; i < dailyFormulas.size(); ++i)
        QCOMPARE(qs(report.steps[std::size_t(i)].formula), dailyFormulas[i]);

    const double valueVolume = 2059.9365234375;
    // Worked out again from the row's inputs. It is 0 when no alarm step is expected, so the
    // archive check below can use one expression for the four rows.
    const double alarmVolume = dailyFormulas.size() > 1 ? frequency * 86400.0 * alarmSize / 1048576.0 : 0.0;
    if (dailyFormulas.size() > 1)
        QCOMPARE(report.steps[1].value, alarmVolume);
    if (dailyFormulas.size() > 2)
        QCOMPARE(report.steps[2].value, valueVolume + alarmVolume);

    const CalculationStep* archive = findStep(report, "Размер архивного раздела (РАР)");
    QCOMPARE(qs(archive->formula), archiveFormula);
    // 27 is the 30 stored days less the 3 active ones, and 2 is the ratio. The archive must
    // include the alarm volume even though its formula text names a single daily figure.
    QCOMPARE(archive->value, (valueVolume + alarmVolume) * 27.0 / 2.0);

    const CalculationStep& queue = report.steps.back();
    QCOMPARE(qs(queue.description), QString("Оценки объема временного хранилища очереди данных"));
    QCOMPARE(qs(queue.formula), queueFormula);
    QVERIFY2(queue.value == queueValue, valueMismatch(queue.value, queueValue).constData());
}

void TestMemoryCalculator::dailyVolumeAlignment3X_data()
{
    QTest::addColumn<double>("piecesPerSecond");
    QTest::addColumn<double>("dailyVolume");
    QTest::addColumn<QString>("activeFormula");
    QTest::addColumn<double>("activePartition");

    // With one-byte records the rate × 86400 is the number of bytes per day, here exactly
    // 16777216. A volume that fills the block stays at 16 MB and must not be pushed up to 32: 16 ×
    // 3 = 48.
    QTest::newRow("exactly 16 MB") << 16777216.0 / 86400.0 << 16.0
                                   << "РХДАР = Align16MiB(PerDayVolumeSizeEstimation) × ActiveStorageDepth = 16.00 × 3"
                                   << 48.0;
    // Slightly over the block costs a whole second one per day, 32 × 3 = 96.
    QTest::newRow("16.0001 MB") << 16.0001 * 1048576.0 / 86400.0 << 16.0001
                                << "РХДАР = Align16MiB(PerDayVolumeSizeEstimation) × ActiveStorageDepth = 32.00 × 3"
                                << 96.0;
    // No data takes no block: zero stays zero and is not raised to the 16 MB minimum. Both the
    // step and the result are still recorded, with 0.
    QTest::newRow("no values") << 0.0 << 0.0
                               << "РХДАР = Align16MiB(PerDayVolumeSizeEstimation) × ActiveStorageDepth = 0.00 × 3"
                               << 0.0;
}

void TestMemoryCalculator::dailyVolumeAlignment3X()
{
    QFETCH(double, piecesPerSecond);
    QFETCH(double, dailyVolume);
    QFETCH(QString, activeFormula);
    QFETCH(double, activePartition);

    SourceConfig source = exampleSource3X();
    source.piecesPerSecond = piecesPerSecond;
    source.avgRecordSize = 1.0;
    const MemoryCalculator3X calculator;
    // One is added to both sides because qFuzzyCompare has no tolerance around zero, and one row
    // expects exactly that.
    QVERIFY(qFuzzyCompare(1.0 + calculator.calculatePerDayVolumeSize(source), 1.0 + dailyVolume));
    // The rate in this row is about 194.18 and can't be stored exactly. If the product came back a
    // hair above 16, the alignment would jump to 32 and the formula text below would no longer
    // match.
    if (dailyVolume == 16.0)
        QCOMPARE(calculator.calculatePerDayVolumeSize(source), 16.0);

    const CalculationReport report = run(calculator, source, exampleDatabase3X());
    const CalculationStep* active = findStep(report, "Размер активного раздела (РХДАР)");
    QVERIFY(active);
    QCOMPARE(qs(active->formula), activeFormula);
    QCOMPARE(active->value, activePartition);
    // Position 1 in the results is the active partition, directly after the archive.
    QCOMPARE(report.results[1].value, activePartition);
}

void TestMemoryCalculator::activeAreasAndCache3X_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("redundancy");
    QTest::addColumn<QString>("areasFormula");
    QTest::addColumn<double>("areas");
    QTest::addColumn<QString>("cacheFormula");
    QTest::addColumn<double>("cache");

    // 4096 × 4096 = 16777216 bytes fills one block exactly, and the 65536 bytes of the smaller
    // area take another: 16 + 16 = 32.
    QTest::newRow("4096 signals fill one block")
        << 4096 << 1
        << "РСДАО = RedundancyScaleFactor × (Align16MiB(Items × 16.00) + Align16MiB(Items × 4096.00))"
           " = 1 × (Align16MiB(4096 × 16) + Align16MiB(4096 × 4096))"
        << 32.0 << "workset_cache_limit = (4 × 1.2 × Items × R) / 1024 = (4 × 1.2 × 4096 × 2) / 1024"
        << 4096 * 4.8 * 2.0 / 1024.0;
    // 4097 × 4096 is 4096 bytes over the block, so this area grows to 32 MB while the smaller one
    // stays at 16: together 48.
    QTest::newRow("4097 signals start a second block")
        << 4097 << 1
        << "РСДАО = RedundancyScaleFactor × (Align16MiB(Items × 16.00) + Align16MiB(Items × 4096.00))"
           " = 1 × (Align16MiB(4097 × 16) + Align16MiB(4097 × 4096))"
        << 48.0 << "workset_cache_limit = (4 × 1.2 × Items × R) / 1024 = (4 × 1.2 × 4097 × 2) / 1024"
        << 4097 * 4.8 * 2.0 / 1024.0;
    // The factor multiplies the sum after alignment, 2 × 32 = 64. The cache goes the other way: R
    // falls from 2 to 1, which halves 9.375 to 4.6875.
    QTest::newRow("two copies")
        << 1000 << 2
        << "РСДАО = RedundancyScaleFactor × (Align16MiB(Items × 16.00) + Align16MiB(Items × 4096.00))"
           " = 2 × (Align16MiB(1000 × 16) + Align16MiB(1000 × 4096))"
        << 64.0 << "workset_cache_limit = (4 × 1.2 × Items × R) / 1024 = (4 × 1.2 × 1000 × 1) / 1024" << 4.6875;
    // The service data keeps growing with the number of copies, but R stays at 1, so the cache is
    // the same as with two.
    QTest::newRow("three copies")
        << 1000 << 3
        << "РСДАО = RedundancyScaleFactor × (Align16MiB(Items × 16.00) + Align16MiB(Items × 4096.00))"
           " = 3 × (Align16MiB(1000 × 16) + Align16MiB(1000 × 4096))"
        << 96.0 << "workset_cache_limit = (4 × 1.2 × Items × R) / 1024 = (4 × 1.2 × 1000 × 1) / 1024" << 4.6875;
}

void TestMemoryCalculator::activeAreasAndCache3X()
{
    QFETCH(int, items);
    QFETCH(int, redundancy);
    QFETCH(QString, areasFormula);
    QFETCH(double, areas);
    QFETCH(QString, cacheFormula);
    QFETCH(double, cache);

    SourceConfig source = exampleSource3X();
    source.itemCount = items;
    source.redundancyScaleFactor = redundancy;
    const CalculationReport report = run(MemoryCalculator3X(), source, exampleDatabase3X());

    const CalculationStep* areasStep = findStep(report, "Служебные данные активных областей (РСДАО)");
    QVERIFY(areasStep);
    QCOMPARE(qs(areasStep->formula), areasFormula);
    QCOMPARE(areasStep->value, areas);
    QCOMPARE(qs(report.results[3].name), QString("Служебные данные активных областей (РСДАО)"));
    QCOMPARE(report.results[3].value, areas);

    const CalculationStep* cacheStep = findStep(report, "Предельный размер кэша рабочего множества активных разделов");
    QVERIFY(cacheStep);
    QCOMPARE(qs(cacheStep->formula), cacheFormula);
    // The expected value multiplies by 4.8, while the formula has 4 × 1.2. The two may differ in
    // the last bit, so this is not compared exactly.
    QVERIFY2(qFuzzyCompare(cacheStep->value, cache), valueMismatch(cacheStep->value, cache).constData());
}

void TestMemoryCalculator::mainIndexAlignment3X_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<double>("idSize");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<double>("size");

    // 1048576 × 16 bytes is exactly one 16 MB block and must not spill into a second.
    QTest::newRow("exactly one block") << 1048576 << 12.0
                                       << "РФОИ = Align16MiB(Items × (4 + AvgItemIdSize)) = Align16MiB(1048576 × (4 + 12))"
                                       << 16.0;
    // Half a byte more per identifier gives 16.5 × 1048576 bytes, which needs a second block. The
    // text has no decimals for this size and rounds up, so 12.5 appears as 13.
    QTest::newRow("just over one block")
        << 1048576 << 12.5 << "РФОИ = Align16MiB(Items × (4 + AvgItemIdSize)) = Align16MiB(1048576 × (4 + 13))"
        << 32.0;
}

void TestMemoryCalculator::mainIndexAlignment3X()
{
    QFETCH(int, items);
    QFETCH(double, idSize);
    QFETCH(QString, formula);
    QFETCH(double, size);

    SourceConfig source = exampleSource3X();
    source.itemCount = items;
    DatabaseConfig database = exampleDatabase3X();
    database.avgItemIdSize = idSize;
    const CalculationReport report = run(MemoryCalculator3X(), source, database);

    const CalculationStep* step = findStep(report, "Размер файла основного индекса (РФОИ)");
    QVERIFY(step);
    QCOMPARE(qs(step->formula), formula);
    QCOMPARE(step->value, size);
    QCOMPARE(qs(report.results[2].name), QString("Файл основного индекса (РФОИ)"));
    QCOMPARE(report.results[2].value, size);
}

void TestMemoryCalculator::archiveEmptyWhenDepthsEqual3X()
{
    DatabaseConfig database = exampleDatabase3X();
    // The smallest depth that validation accepts with three active days, leaving 3 - 3 = 0 days to
    // archive.
    database.storageDepth = 3;
    const CalculationReport report = run(MemoryCalculator3X(), exampleSource3X(), database);

    const CalculationStep* archive = findStep(report, "Размер архивного раздела (РАР)");
    QVERIFY(archive);
    QCOMPARE(qs(archive->formula),
             QString("РАР = PerDayVolumeSizeEstimation × (StorageDepth - ActiveStorageDepth) / CompressRatio"
                     " = 2059.94 × (3 - 3) / 2.00"));
    QCOMPARE(archive->value, 0.0);
    // The step and its result are kept with a value of 0, so the other results hold their
    // positions. Zero is a whole number and is not flagged as approximate.
    QCOMPARE(archive->isApproximate, false);
    QCOMPARE(qs(report.results[0].name), QString("Архивный раздел (РАР)"));
    QCOMPARE(report.results[0].value, 0.0);
    // With an empty archive the total is the sum of the other three results, 6240.
    QCOMPARE(report.totalSize, 6192.0 + 16.0 + 32.0);
}

// --- 4X ----------------------------------------------------------------------

void TestMemoryCalculator::workedExample4XSteps_data()
{
    addStepColumns();
    // 1157 × 86400 × 25 = 2499120000 bytes, and divided by 1048576 that is 2383.3465576171875.
    // Again no precision is lost.
    QTest::newRow("1 per-day volume")
        << 0 << "Среднесуточный объём данных (PerDayVolumeSizeEstimation)"
        << "PerDayVolumeSizeEstimation = piecesPerSecond × 86400.00 × avgRecordSize = 1157.0 × 86400 × 25.0"
        << 2383.3465576171875 << true << true;
    // 30 × 2383.3465576171875, from the unrounded volume. 4X applies neither a compression ratio
    // nor a split into active and archived days here.
    QTest::newRow("2 data size") << 1 << "Оценка объёма хранимых данных (DataSizeEstimation)"
                                 << "DataSizeEstimation = StorageDepth × PerDayVolumeSizeEstimation = 30 × 2383.35"
                                 << 71500.396728515625 << true << true;
    // 1000 × 28 = 28000 bytes, raised to one whole block. Blocks are 32 MB here, twice the size of
    // those in the 3X formulas.
    QTest::newRow("3 object registry") << 2 << "Размер файла реестра объектов 'objects'"
                                       << "ObjectFileSize = Align32MB(Items × 28) = Align32MB(1000 × 28)" << 32.0
                                       << true << false;
    // The division keeps its fraction: 1000 / 32768 × 128 = 3.90625. Integer division would give 0
    // for any count below 32768.
    QTest::newRow("4 transaction log")
        << 3 << "Оценка размера журнала транзакций 'tx' (TxLogUsedSpaceSizeEstimation)"
        << "TxLogUsedSpaceSizeEstimation = (Items / keySectionSize) × chunk_size = (1000 / 32768) × 128" << 3.90625
        << true << true;
    QTest::newRow("5 service files")
        << 4 << "Оценка объёма служебных файлов (ServiceSizeEstimation)"
        << "ServiceSizeEstimation = ObjectFileSize + TxLogUsedSpaceSizeEstimation = 32.00 + 3.91" << 35.90625 << true
        << true;
    // This step already contains the service files of the step before it, which matters when the
    // results are added up.
    QTest::newRow("6 database")
        << 5 << "Общий объём базы данных (DatabaseSizeEstimation)"
        << "DatabaseSizeEstimation = DataSizeEstimation + ServiceSizeEstimation = 71500.40 + 35.91"
        << 71536.302978515625 << true << true;
    // The same quotient as in the transaction log step, with a factor of 1.5: 3.90625 × 1.5 =
    // 5.859375.
    QTest::newRow("7 vmax") << 6 << "Верхняя граница оперативной памяти (Vmax)"
                            << "Vmax = (Items / keySectionSize) × chunk_size × 1.5 = (1000 / 32768) × 128 × 1.5"
                            << 5.859375 << true << true;
    // Adds the configured maxSize as it is, in MB: 5.859375 + 128. The signal count influences
    // only the Vmax part.
    QTest::newRow("8 total ram") << 7 << "Общий объем оперативной памяти" << "TotalRAM = Vmax + max_size = 5.86 + 128"
                                 << 133.859375 << true << true;
    QTest::newRow("9 cluster block")
        << 8 << "Верхний предел потребляемого объема памяти блоком кластеризации"
        << "MaxClusterMem = (Items / keySectionSize) × 2 × chunk_size = (1000 / 32768) × 2 × 128" << 7.8125 << true
        << true;
}

void TestMemoryCalculator::workedExample4XSteps()
{
    const CalculationReport report = run(MemoryCalculator4X(), exampleSource4X(), exampleDatabase4X());
    QCOMPARE(int(report.steps.size()), 9);
    verifyStep(report, 1);
}

void TestMemoryCalculator::workedExample4XResults()
{
    const MemoryCalculator4X calculator;
    QCOMPARE(qs(calculator.getVersion()), QString("4X"));

    CalculationReport report;
    report.version = calculator.getVersion();
    calculator.calculateWithReport(report, exampleSource4X(), exampleDatabase4X());

    const std::vector<MemoryResult> expected{{1, "Размер служебных файлов (ServiceSizeEstimation)", 35.90625},
                                             {1, "Общий размер базы данных (DatabaseSizeEstimation)", 71536.302978515625},
                                             {1, "Оперативная память - верхняя граница (Vmax)", 5.859375}};
    QCOMPARE(report.results.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QCOMPARE(report.results[i].sourceIndex, expected[i].sourceIndex);
        QCOMPARE(qs(report.results[i].name), qs(expected[i].name));
        QVERIFY2(report.results[i].value == expected[i].value, valueMismatch(report.results[i].value, expected[i].value).constData());
    }
    // The total is the sum of the three results and nothing else. It is not the size of the
    // database, which is the second result alone, so don't present it as disk space.
    const double total = 35.90625 + 71536.302978515625 + 5.859375;
    QVERIFY2(report.totalSize == total, valueMismatch(report.totalSize, total).constData());
    QCOMPARE(qs(report.version), QString("4X"));
    QVERIFY(report.sources.empty());
    QVERIFY(report.dataTypes.empty());

    QCOMPARE(calculator.calculateOperationalMemory(exampleSource4X(), exampleDatabase4X()), 5.859375);

    // The data size is passed in, here 100, so the stage can be checked without the daily volume.
    // It records four steps and two results, the second being 100 + 35.90625 = 135.90625.
    CalculationReport service;
    calculator.calculateServiceFiles(service, exampleSource4X(), exampleDatabase4X(), 100.0);
    QCOMPARE(descriptions(service),
             QStringList({"Размер файла реестра объектов 'objects'",
                          "Оценка размера журнала транзакций 'tx' (TxLogUsedSpaceSizeEstimation)",
                          "Оценка объёма служебных файлов (ServiceSizeEstimation)",
                          "Общий объём базы данных (DatabaseSizeEstimation)"}));
    QCOMPARE(service.steps.back().value, 135.90625);
    QCOMPARE(int(service.results.size()), 2);
    // The stage updates totalSize together with the results it adds; the caller doesn't have to
    // sum them up afterwards.
    QCOMPARE(service.totalSize, 35.90625 + 135.90625);
}

void TestMemoryCalculator::perDayVolumeVariants4X_data()
{
    QTest::addColumn<bool>("alarmsEnabled");
    QTest::addColumn<double>("frequency");
    QTest::addColumn<double>("alarmSize");
    QTest::addColumn<double>("piecesPerSecond");
    QTest::addColumn<double>("recordSize");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<double>("volume");

    // Text of the form without alarms, which prints rates and sizes with one decimal. The alarm
    // form has two terms and two decimals, so the choice of branch is visible in the text.
    const QString noAlarm = "PerDayVolumeSizeEstimation = piecesPerSecond × 86400.00 × avgRecordSize = ";
    // The size is printed as 12.35 because text figures are rounded up, while the expected volume
    // is calculated with 12.341.
    QTest::newRow("alarms")
        << true << 0.5 << 12.341 << 1157.0 << 25.0
        << "PerDayVolumeSizeEstimation = (piecesPerSecond × 86400 × avgRecordSize)"
           " + (alarmFrequency × 86400.00 × avgAlarmDataSizeEstimation)"
           " = (1157.00 × 86400 × 25.00) + (0.50 × 86400 × 12.35)"
        << (0.5 * 86400.0 * 12.341 + 86400.0 * 1157.0 * 25.0) / 1048576.0;
    // Alarms without a frequency fall back to the short form, as they do when disabled. The alarm
    // size alone changes nothing.
    QTest::newRow("alarms enabled without frequency")
        << true << 0.0 << 12.341 << 1157.0 << 25.0 << noAlarm + "1157.0 × 86400 × 25.0" << 2383.3465576171875;
    QTest::newRow("alarms disabled, inputs ignored")
        << false << 0.5 << 12.341 << 1157.0 << 25.0 << noAlarm + "1157.0 × 86400 × 25.0" << 2383.3465576171875;
    // 25.04 becomes 25.1, where rounding to the nearest would give 25.0. This affects the text
    // only; the volume uses the full inputs.
    QTest::newRow("one decimal rounds up")
        << false << 0.0 << 0.0 << 1157.25 << 25.04 << noAlarm + "1157.3 × 86400 × 25.1"
        << 86400.0 * 1157.25 * 25.04 / 1048576.0;
    QTest::newRow("no values") << false << 0.0 << 0.0 << 0.0 << 25.0 << noAlarm + "0.0 × 86400 × 25.0" << 0.0;
    // One record an hour each: neither 0.0 nor rounded up to 0.1.
    QTest::newRow("slow signals") << false << 0.0 << 0.0 << 0.0003 << 25.0 << noAlarm + "0.0003 × 86400 × 25.0"
                                  << 86400.0 * 0.0003 * 25.0 / 1048576.0;
    // Two decimals would round both rates up to 0.01, many times their real size, so small rates
    // keep more digits in the alarm form too.
    QTest::newRow("slow alarms")
        << true << 0.0002 << 100.0 << 0.0003 << 25.0
        << "PerDayVolumeSizeEstimation = (piecesPerSecond × 86400 × avgRecordSize)"
           " + (alarmFrequency × 86400.00 × avgAlarmDataSizeEstimation)"
           " = (0.0003 × 86400 × 25.00) + (0.0002 × 86400 × 100.00)"
        << (0.0002 * 86400.0 * 100.0 + 86400.0 * 0.0003 * 25.0) / 1048576.0;
}

void TestMemoryCalculator::perDayVolumeVariants4X()
{
    QFETCH(bool, alarmsEnabled);
    QFETCH(double, frequency);
    QFETCH(double, alarmSize);
    QFETCH(double, piecesPerSecond);
    QFETCH(double, recordSize);
    QFETCH(QString, formula);
    QFETCH(double, volume);

    SourceConfig source = exampleSource4X();
    source.alarmsEnabled = alarmsEnabled;
    source.alarmFrequency = frequency;
    source.avgAlarmDataSize = alarmSize;
    source.piecesPerSecond = piecesPerSecond;
    source.avgRecordSize = recordSize;
    const CalculationReport report = run(MemoryCalculator4X(), source, exampleDatabase4X());

    QCOMPARE(int(report.steps.size()), 9);
    const CalculationStep& step = report.steps.front();
    QCOMPARE(qs(step.description), QString("Среднесуточный объём данных (PerDayVolumeSizeEstimation)"));
    QCOMPARE(qs(step.formula), formula);
    // An expected zero is compared with ==, because the relative tolerance shrinks to nothing
    // there. The other rows allow for a different order of multiplication.
    QVERIFY2(volume == 0.0 ? step.value == 0.0 : qFuzzyCompare(step.value, volume), valueMismatch(step.value, volume).constData());

    const CalculationStep& dataSize = report.steps[1];
    // The daily volume differs by row, so the expected text is built from the value of the first
    // step. It goes through the calculators' number formatter, which makes this a check of the
    // wording and of which figure is used, not of the rounding.
    QCOMPARE(qs(dataSize.formula), "DataSizeEstimation = StorageDepth × PerDayVolumeSizeEstimation = 30 × "
                                       + QString::fromStdString(MemoryCalc::Utils::formatNumber(step.value, 2)));
    QCOMPARE(dataSize.value, 30.0 * step.value);
    // 35.90625 is the service size for 1000 signals. It is constant here because it depends on the
    // signal count and not on rates, sizes or alarms.
    QCOMPARE(report.results[1].value, 30.0 * step.value + 35.90625);
}

void TestMemoryCalculator::objectRegistryAlignment4X_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("objectFormula");
    QTest::addColumn<double>("objectSize");
    QTest::addColumn<QString>("txFormula");

    // 1198372 × 28 = 33554416 bytes, 16 short of the 33554432 in a 32 MB block. It is the largest
    // count that fits into one.
    QTest::newRow("one block") << 1198372 << "ObjectFileSize = Align32MB(Items × 28) = Align32MB(1198372 × 28)" << 32.0
                               << "TxLogUsedSpaceSizeEstimation = (Items / keySectionSize) × chunk_size"
                                  " = (1198372 / 32768) × 128";
    // One more signal makes 33554444 bytes, 12 over the block, and doubles the file to 64 MB.
    QTest::newRow("two blocks") << 1198373 << "ObjectFileSize = Align32MB(Items × 28) = Align32MB(1198373 × 28)" << 64.0
                                << "TxLogUsedSpaceSizeEstimation = (Items / keySectionSize) × chunk_size"
                                   " = (1198373 / 32768) × 128";
    // A single 28-byte entry still takes the whole block, so 32 MB is the smallest registry that
    // valid input can produce.
    QTest::newRow("one signal") << 1 << "ObjectFileSize = Align32MB(Items × 28) = Align32MB(1 × 28)" << 32.0
                                << "TxLogUsedSpaceSizeEstimation = (Items / keySectionSize) × chunk_size"
                                   " = (1 / 32768) × 128";
}

void TestMemoryCalculator::objectRegistryAlignment4X()
{
    QFETCH(int, items);
    QFETCH(QString, objectFormula);
    QFETCH(double, objectSize);
    QFETCH(QString, txFormula);

    SourceConfig source = exampleSource4X();
    source.itemCount = items;
    const CalculationReport report = run(MemoryCalculator4X(), source, exampleDatabase4X());

    QCOMPARE(qs(report.steps[2].formula), objectFormula);
    QCOMPARE(report.steps[2].value, objectSize);
    QCOMPARE(qs(report.steps[3].formula), txFormula);
    // Written with 32768.0 to force floating-point division. For one signal this gives 0.00390625,
    // not 0.
    const double txLog = items / 32768.0 * 128.0;
    QCOMPARE(report.steps[3].value, txLog);
    // The first result is the service size, so it has to move with both the aligned registry and
    // the unaligned log.
    QCOMPARE(report.results[0].value, objectSize + txLog);
}

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included below,
// after the class. Without that include the meta-object code would be missing and the program
// would not link.
LUMETRA_CORE_TEST_MAIN(TestMemoryCalculator)
#include "tst_memory_calculator.moc"
