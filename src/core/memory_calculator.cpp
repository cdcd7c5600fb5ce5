/*
 * Sizes an archive database in the 4X or the 3X layout and writes down every figure with its
 * formula. A run validates the source and the database settings, computes each figure as a double,
 * and hands it to addStep() together with a text built by FormulaBuilder; chosen figures also go
 * through addResult(), which sums them into the report's total. Rounding happens only in the
 * printed text, never in the stored values. GrowthModel later finds steps by figure id and source
 * index and repeats some of these sums, so ids, operand order and grouping here matter to it.
 */
#include "core/memory_calculator.h"

#include "core/storage_format.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace {

// From 2^52 on every double is a whole number; there is nothing to round.
constexpr double kWholeNumbersFrom = 4503599627370496.0;
// An absolute tolerance: formatNumber() and frequencyDecimals() apply it to the value already
// scaled by its power of ten, isApproximateValue() to the unscaled fraction.
constexpr double kRoundingTolerance = 1e-9;

constexpr double kSecondsPerDay = 86400.0;
constexpr double kBytesPerMegabyte = 1048576.0;
constexpr char kUnitMegabytes[] = "МБ";

// Size in MB of `bytes` rounded up to whole blocks of `blockBytes`.
double alignedMegabytes(double bytes, double blockBytes)
{
    // With 32 MiB blocks, 56,000,000 bytes make 1.67 blocks, so 2 are counted and the result is 64
    // MB. Zero bytes give 0, and a single byte costs a whole block.
    return std::ceil(bytes / blockBytes) * (blockBytes / kBytesPerMegabyte);
}

constexpr double k16MiB = 16777216.0;
constexpr double k32MiB = 33554432.0;

} // namespace

// --- Records ---------------------------------------------------------------

void SourceConfig::validate() const
{
    // Written as negations so that a NaN fails as well.
    const bool valid = itemCount > 0 && redundancyScaleFactor > 0 && piecesPerSecond >= 0.0
        && avgRecordSize > 0.0 && avgAlarmDataSize >= 0.0 && alarmFrequency >= 0.0;
    // A zero item count has to stop here, because recordQueueStorage() divides by it and
    // truncatedItemCount() uses 0 to mark a count it could not convert.
    if (!valid) {
        throw std::invalid_argument(
            QCoreApplication::translate("SourceConfig", "Отрицательные или нулевые значения недопустимы")
                .toStdString());
    }
}

// Both layouts run this same check, so a 4X run also needs valid 3X fields such as the active
// depth. The compression ratio and the key section size must be positive because they are
// divisors.
void DatabaseConfig::validate() const
{
    // Storage depth may equal the active depth but not be less, which keeps the number of archive
    // days in calculateArchivePartition() at zero or more.
    const bool valid = storageDepth > 0 && activeStorageDepth > 0 && storageDepth >= activeStorageDepth
        && compressRatio > 0.0 && chunkSize > 0 && avgItemIdSize > 0.0 && duration >= 0.0
        && keySectionSize > 0 && maxSize > 0 && storageTime > 0;
    if (!valid) {
        throw std::invalid_argument(
            QCoreApplication::translate("DatabaseConfig",
                                        "Неверная конфигурация базы данных: проверьте глубину и степень сжатия")
                .toStdString());
    }
}

// In the initialisers the name in brackets is the parameter, which hides the member, so the string
// is moved from the argument and must not be read from it afterwards.
DataTypeInfo::DataTypeInfo(int sourceIndex, std::string name, int count, double recordSize, double frequency,
                           int stringLength)
    : sourceIndex(sourceIndex)
    , name(std::move(name))
    , count(count)
    , recordSize(recordSize)
    , frequency(frequency)
    , stringLength(stringLength)
{
}

// The approximate flag is taken as given; addStep() is where it is derived from the value.
CalculationStep::CalculationStep(int sourceIndex, std::string description, std::string formula, double value,
                                 std::string unit, bool isApproximate, FigureId id)
    : sourceIndex(sourceIndex)
    , description(std::move(description))
    , formula(std::move(formula))
    , value(value)
    , unit(std::move(unit))
    , isApproximate(isApproximate)
    , id(id)
{
}

MemoryResult::MemoryResult(int sourceIndex, std::string name, double value, FigureId id)
    : sourceIndex(sourceIndex)
    , name(std::move(name))
    , value(value)
    , id(id)
{
}

// --- Formula text ----------------------------------------------------------

namespace MemoryCalc {
namespace Utils {

namespace {

// 10^15 and below are exact doubles, so last / factor is the nearest double
// to the decimal and prints as its digits.
constexpr int kMaxExactPrecision = 15;

// "-12.345" from -12345 and 3.
std::string wholeWithPoint(long long whole, int precision)
{
    // Twenty digits are the most a 64-bit magnitude can need, so this to_chars call cannot run out
    // of room. Padding zeros are added later, in the string.
    char digits[32];
    // Negating in unsigned arithmetic is defined for the lowest long long too, where a plain minus
    // would overflow.
    const unsigned long long magnitude =
        whole < 0 ? 0ULL - static_cast<unsigned long long>(whole) : static_cast<unsigned long long>(whole);
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, magnitude);
    std::string text(digits, written.ptr);
    // Pads until at least one digit stands before the point: 5 with precision 3 becomes "0005"
    // here and "0.005" after the next step.
    if (static_cast<int>(text.size()) <= precision)
        text.insert(0, static_cast<std::size_t>(precision) + 1 - text.size(), '0');
    if (precision > 0)
        text.insert(text.size() - static_cast<std::size_t>(precision), 1, '.');
    // The sign is put in last so that it does not count as a digit in the padding or in the place
    // of the point. A whole of 0 has no sign, so "-0.00" cannot come out.
    if (whole < 0)
        text.insert(0, 1, '-');
    return text;
}

} // namespace

// Rounds up at the last decimal shown: 1.231 with precision 2 scales to 123.1, goes up to 124 and
// prints "1.24". The sum 0.1 + 0.2 with precision 1 scales to just over 3, lies within the
// tolerance and prints "0.3" instead of "0.4". For negative values rounding up means toward zero,
// so -1.231 prints "-1.23".
std::string formatNumber(double value, int precision)
{
    if (precision < 0)
        precision = 0;
    const double factor = std::pow(10.0, precision);
    const double scaled = value * factor;

    // Stays in force for scaled values of 2^52 and above, which have no fraction left to round,
    // and for NaN, which fails the comparison below.
    double shown = scaled / factor;
    if (std::fabs(scaled) < kWholeNumbersFrom) {
        const double nearest = std::round(scaled);
        // A value that only misses the last decimal by representation noise
        // keeps it; anything else is rounded up so the estimate never shrinks.
        const double last = std::fabs(scaled - nearest) < kRoundingTolerance ? nearest : std::ceil(scaled);
        // Below 2^52 the text of last / factor is the digits of last with the
        // point put in: written directly, as a run formats thousands of numbers.
        if (precision <= kMaxExactPrecision)
            return wholeWithPoint(static_cast<long long>(last), precision);
        // Reached only with more than 15 decimals, where the direct digit text is not used and the
        // rounded value goes on to to_chars.
        shown = last / factor;
    }

    // Adding zero turns a negative zero into zero, so no "-0.00" is printed.
    shown += 0.0;

    // to_chars writes what a classic-locale stream writes, at a fraction of
    // the cost (a run formats thousands of numbers) and whatever the locale.
    char buffer[512];
    // The largest double has 309 digits before the point, so 512 characters leave room for about
    // 200 decimals. A longer text makes to_chars report an error instead of cutting it short.
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, shown, std::chars_format::fixed, precision);
    if (written.ec == std::errc())
        return std::string(buffer, written.ptr);
    // Takes over when the buffer was too small; the classic locale keeps the point as decimal sign
    // and leaves out digit grouping.
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << std::fixed << std::setprecision(precision) << shown;
    return stream.str();
}

// Picks the fewest decimals, starting from `precision`, that show a rate either exactly or with
// two significant digits. From precision 2, 0.25 scales to 25 and stays at 2, while 0.0123 scales
// to 1.23, then 12.3, and gets 3. A rate of 0 counts as exact at once and keeps `precision`.
int frequencyDecimals(double value, int precision)
{
    // No number of decimals helps infinity or NaN, so the caller's precision goes back unchanged.
    if (!std::isfinite(value))
        return precision;
    // Two significant digits are enough for an estimate; fewer would round a
    // slow signal up many times over (0.0003 to 0.01).
    constexpr double kSignificantUnits = 10.0;
    for (int decimals = precision; decimals < kFrequencyDecimals; ++decimals) {
        const double scaled = std::fabs(value * std::pow(10.0, decimals));
        if (scaled >= kSignificantUnits || std::fabs(scaled - std::round(scaled)) < kRoundingTolerance)
            return decimals;
    }
    // The larger of the two is returned so that a caller asking for more decimals than the cap,
    // for whom the loop never runs, does not lose any.
    return std::max(precision, kFrequencyDecimals);
}

// Returns the builder itself, as the other add methods do, so that a formula can be written as one
// chain in reading order.
FormulaBuilder& FormulaBuilder::append(std::string_view text)
{
    text_.append(text);
    return *this;
}

// The text gets the rounded-up number, so recalculating a printed formula by hand can give
// slightly more than the step's own value.
FormulaBuilder& FormulaBuilder::addValue(double value, int precision)
{
    text_.append(formatNumber(value, precision));
    return *this;
}

// Here `precision` is the least number of decimals, not a fixed one; a slow rate is given more so
// that it does not print as a much larger one.
FormulaBuilder& FormulaBuilder::addFrequency(double value, int precision)
{
    return addValue(value, frequencyDecimals(value, precision));
}

// This and the three operators below bring their own spaces on both sides, so the operands around
// them are added without any.
FormulaBuilder& FormulaBuilder::addEquals()
{
    return append(" = ");
}

FormulaBuilder& FormulaBuilder::addMultiply()
{
    return append(" × ");
}

FormulaBuilder& FormulaBuilder::addDivide()
{
    return append(" / ");
}

FormulaBuilder& FormulaBuilder::addPlus()
{
    return append(" + ");
}

} // namespace Utils
} // namespace MemoryCalc

using MemoryCalc::Utils::FormulaBuilder;

// --- Calculator base -------------------------------------------------------

namespace {

// Says whether a value has a real fraction: 12.5 does, while 2.9999999999 lies within the
// tolerance of 3 and counts as whole. Subtracting the floor keeps the fraction between 0 and 1 for
// negative values as well.
bool isApproximateValue(double value)
{
    // Values of 2^52 and above, infinity included, are taken as whole without a subtraction; NaN
    // fails both comparisons in the return and is not marked either.
    const double fraction = std::fabs(value) >= kWholeNumbersFrom ? 0.0 : value - std::floor(value);
    return fraction > kRoundingTolerance && fraction < 1.0 - kRoundingTolerance;
}

// Truncates toward zero; anything that does not fit an int becomes 0 and is
// then turned down by the source validation instead of overflowing.
int truncatedItemCount(double itemCount)
{
    // The range test is negated so that NaN also ends up as 0. Truncation comes first: 1234.9
    // gives 1234, and 0.9 gives 0, which validation refuses.
    const double whole = std::trunc(itemCount);
    if (!(whole >= static_cast<double>(std::numeric_limits<int>::min())
          && whole <= static_cast<double>(std::numeric_limits<int>::max())))
        return 0;
    return static_cast<int>(whole);
}

} // namespace

// Runs a calculation from an item count alone, with the default values of SourceConfig and
// DatabaseConfig for everything else. The work is done by the three-argument overload of the
// concrete calculator; when its validation throws, the exception passes through and the unique_ptr
// frees the report.
std::unique_ptr<CalculationReport> MemoryCalculator::calculateWithReport(double itemCount) const
{
    auto report = std::make_unique<CalculationReport>();
    report->version = getVersion();

    SourceConfig source;
    source.itemCount = truncatedItemCount(itemCount);
    const DatabaseConfig database;

    calculateWithReport(*report, source, database);
    return report;
}

std::vector<MemoryResult> MemoryCalculator::calculate(double itemCount) const
{
    // The temporary report lives until the end of this statement, so its results are copied out
    // before it is destroyed.
    return calculateWithReport(itemCount)->results;
}

namespace {

// Holds the one text hook shared by all calculators in the process. As a local static it is built
// on first use, so it does not depend on the order in which static objects of other files are set
// up.
MemoryCalculator::TextSeam& textSeam()
{
    static MemoryCalculator::TextSeam seam;
    return seam;
}

// Passes a description or result name through the hook together with its figure id; with no hook
// set the built-in text is used as it is. Formulas and units do not go through here.
std::string shownText(FigureId id, const std::string& text)
{
    const MemoryCalculator::TextSeam& seam = textSeam();
    return seam ? seam(id, text) : text;
}

} // namespace

// Replaces the hook for later steps and results; texts already stored in a report stay as they
// were. An empty hook brings the built-in texts back.
void MemoryCalculator::setTextSeam(TextSeam seam)
{
    textSeam() = std::move(seam);
}

// Steps are appended in the order they are calculated, and that is their order in the report. The
// value is stored unrounded, which GrowthModel needs to reproduce the disk figure exactly at full
// depth.
void MemoryCalculator::addStep(CalculationReport& report, int sourceIndex, FigureId id,
                               const std::string& description, const std::string& formula, double value,
                               const std::string& unit) const
{
    report.steps.emplace_back(sourceIndex, shownText(id, description), formula, value, unit,
                              isApproximateValue(value), id);
}

// Besides listing the figure, this adds it to the report's total. A figure meant only for the
// calculation trail must go through addStep() alone, or the total changes.
void MemoryCalculator::addResult(CalculationReport& report, int sourceIndex, FigureId id, const std::string& name,
                                 double value) const
{
    report.results.emplace_back(sourceIndex, shownText(id, name), value, id);
    report.totalSize += value;
}

// --- 4X --------------------------------------------------------------------

namespace {
constexpr double kObjectRecordBytes = 28.0;
// The formula texts spell this 1.5 and the 2 below as literals, so a change to either constant
// must be made in those strings too.
constexpr double kVmaxFactor = 1.5;
constexpr double kClusterBlockFactor = 2.0;
} // namespace

std::string MemoryCalculator4X::getVersion() const
{
    return storageFormatName(StorageFormat::Format4X).toStdString();
}

// Works from the daily volume to the stored data, then the service files and the whole database,
// and last the three memory figures. Both validations come before the first step, so refused input
// leaves the report untouched.
void MemoryCalculator4X::calculateWithReport(CalculationReport& report, const SourceConfig& source,
                                             const DatabaseConfig& database) const
{
    source.validate();
    database.validate();

    const int index = source.sourceIndex;
    const double p = source.piecesPerSecond;
    const double r = source.avgRecordSize;
    const double f = source.alarmFrequency;
    const double s = source.avgAlarmDataSize;
    const double n = source.itemCount;
    const double k = database.keySectionSize;
    const double c = database.chunkSize;

    double perDayVolume = 0.0;
    FormulaBuilder dayFormula;
    // Alarms count only when they are switched on and have a positive rate; otherwise the shorter
    // formula is shown and no alarm term appears in it.
    if (source.alarmsEnabled && f > 0.0) {
        // 1000 values a second of 20 bytes make 1,728,000,000 bytes a day, or about 1647.95 MB.
        // One alarm a second of 100 bytes adds 8,640,000 bytes and brings the day to about 1656.19
        // MB.
        perDayVolume = (f * kSecondsPerDay * s + kSecondsPerDay * p * r) / kBytesPerMegabyte;
        dayFormula << "PerDayVolumeSizeEstimation";
        dayFormula.addEquals() << "(piecesPerSecond";
        dayFormula.addMultiply() << "86400";
        dayFormula.addMultiply() << "avgRecordSize)";
        dayFormula.addPlus() << "(alarmFrequency";
        // Goes through addValue() with two decimals and so prints as "86400.00", unlike the
        // literal "86400" in the other places.
        dayFormula.addMultiply().addValue(kSecondsPerDay, 2);
        dayFormula.addMultiply() << "avgAlarmDataSizeEstimation)";
        dayFormula.addEquals() << "(";
        dayFormula.addFrequency(p, 2).addMultiply() << "86400";
        dayFormula.addMultiply().addValue(r, 2) << ")";
        dayFormula.addPlus() << "(";
        dayFormula.addFrequency(f, 2).addMultiply() << "86400";
        dayFormula.addMultiply().addValue(s, 2) << ")";
    } else {
        perDayVolume = kSecondsPerDay * p * r / kBytesPerMegabyte;
        dayFormula << "PerDayVolumeSizeEstimation";
        dayFormula.addEquals() << "piecesPerSecond";
        dayFormula.addMultiply().addValue(kSecondsPerDay, 2);
        dayFormula.addMultiply() << "avgRecordSize";
        // This branch starts from one decimal where the branch with alarms starts from two, so a
        // record of 20.25 bytes prints as 20.3 here. The calculated volume is not affected.
        dayFormula.addEquals().addFrequency(p, 1).addMultiply() << "86400";
        dayFormula.addMultiply().addValue(r, 1);
    }
    // GrowthModel takes its 4X daily growth from this step, with or without alarms.
    addStep(report, index, FigureId::PerDayVolumeSizeEstimation,
            "Среднесуточный объём данных (PerDayVolumeSizeEstimation)", dayFormula.str(), perDayVolume, kUnitMegabytes);

    // GrowthModel repeats this product as days times daily volume, then adds the service size, and
    // so meets DatabaseSizeEstimation at full depth.
    const double dataSize = database.storageDepth * perDayVolume;
    FormulaBuilder dataFormula;
    dataFormula << "DataSizeEstimation";
    dataFormula.addEquals() << "StorageDepth";
    dataFormula.addMultiply() << "PerDayVolumeSizeEstimation";
    dataFormula.addEquals().addValue(database.storageDepth, 0).addMultiply().addValue(perDayVolume, 2);
    addStep(report, index, FigureId::DataSizeEstimation, "Оценка объёма хранимых данных (DataSizeEstimation)",
            dataFormula.str(), dataSize, kUnitMegabytes);

    // Must follow the stored data size, which it needs for the database total. Its steps therefore
    // stand before the memory figures in the report.
    calculateServiceFiles(report, source, database, dataSize);

    const double vmax = calculateOperationalMemory(source, database);
    FormulaBuilder vmaxFormula;
    vmaxFormula << "Vmax";
    vmaxFormula.addEquals() << "(Items";
    vmaxFormula.addDivide() << "keySectionSize)";
    vmaxFormula.addMultiply() << "chunk_size";
    vmaxFormula.addMultiply() << "1.5";
    vmaxFormula.addEquals() << "(";
    vmaxFormula.addValue(n, 0).addDivide().addValue(k, 0) << ")";
    vmaxFormula.addMultiply().addValue(c, 0).addMultiply() << "1.5";
    addStep(report, index, FigureId::Vmax, "Верхняя граница оперативной памяти (Vmax)", vmaxFormula.str(), vmax,
            kUnitMegabytes);
    addResult(report, index, FigureId::Vmax, "Оперативная память - верхняя граница (Vmax)", vmax);

    // The cache limit is added as it stands, so it has to be in MB already. This sum is recorded
    // as a step only and does not enter the total.
    const double totalRam = vmax + database.maxSize;
    FormulaBuilder ramFormula;
    ramFormula << "TotalRAM";
    ramFormula.addEquals() << "Vmax";
    ramFormula.addPlus() << "max_size";
    ramFormula.addEquals().addValue(vmax, 2).addPlus().addValue(database.maxSize, 0);
    addStep(report, index, FigureId::TotalRAM, "Общий объем оперативной памяти", ramFormula.str(), totalRam,
            kUnitMegabytes);

    // Uses the same ratio of items to section size as Vmax, with 2 in place of 1.5: 10,000 items,
    // sections of 5000 and chunks of 10 MB give 40 MB, against 30 MB for Vmax.
    const double maxClusterMemory = n / k * kClusterBlockFactor * c;
    FormulaBuilder clusterFormula;
    clusterFormula << "MaxClusterMem";
    clusterFormula.addEquals() << "(Items";
    clusterFormula.addDivide() << "keySectionSize)";
    clusterFormula.addMultiply() << "2";
    clusterFormula.addMultiply() << "chunk_size";
    clusterFormula.addEquals() << "(";
    clusterFormula.addValue(n, 0).addDivide().addValue(k, 0) << ")";
    clusterFormula.addMultiply() << "2";
    clusterFormula.addMultiply().addValue(c, 0);
    addStep(report, index, FigureId::MaxClusterMem, "Верхний предел потребляемого объема памяти блоком кластеризации",
            clusterFormula.str(), maxClusterMemory, kUnitMegabytes);
}

// Sizes the object registry and the transaction log, adds them up as the service files, and then
// adds the stored data passed in to get the whole database. None of the service part depends on
// the storage depth, which is why GrowthModel counts it from day 0.
void MemoryCalculator4X::calculateServiceFiles(CalculationReport& report, const SourceConfig& source,
                                               const DatabaseConfig& database, double dataSize) const
{
    const int index = source.sourceIndex;
    const double n = source.itemCount;
    const double k = database.keySectionSize;
    const double c = database.chunkSize;

    // At 28 bytes each, up to 1,198,372 items fit in one 32 MiB block; one item more doubles the
    // file from 32 to 64 MB.
    const double objectFileSize = alignedMegabytes(n * kObjectRecordBytes, k32MiB);
    FormulaBuilder objectFormula;
    objectFormula << "ObjectFileSize";
    objectFormula.addEquals() << "Align32MB(Items";
    objectFormula.addMultiply().addValue(kObjectRecordBytes, 0) << ")";
    objectFormula.addEquals() << "Align32MB(";
    objectFormula.addValue(n, 0).addMultiply().addValue(kObjectRecordBytes, 0) << ")";
    addStep(report, index, FigureId::ObjectFileSize, "Размер файла реестра объектов 'objects'", objectFormula.str(),
            objectFileSize, kUnitMegabytes);

    // The share of a section is not rounded up: 2500 items with sections of 5000 take half a
    // chunk. The chunk size is already in MB, so no conversion follows.
    const double txLog = n / k * c;
    FormulaBuilder txFormula;
    txFormula << "TxLogUsedSpaceSizeEstimation";
    txFormula.addEquals() << "(Items";
    txFormula.addDivide() << "keySectionSize)";
    txFormula.addMultiply() << "chunk_size";
    // The signal count is shown as it is, not rounded like the other values.
    txFormula.addEquals() << "(" << std::to_string(source.itemCount);
    txFormula.addDivide().addValue(k, 0) << ")";
    txFormula.addMultiply().addValue(c, 0);
    addStep(report, index, FigureId::TxLogUsedSpaceSizeEstimation,
            "Оценка размера журнала транзакций 'tx' (TxLogUsedSpaceSizeEstimation)", txFormula.str(), txLog,
            kUnitMegabytes);

    const double serviceSize = objectFileSize + txLog;
    FormulaBuilder serviceFormula;
    serviceFormula << "ServiceSizeEstimation";
    serviceFormula.addEquals() << "ObjectFileSize";
    serviceFormula.addPlus() << "TxLogUsedSpaceSizeEstimation";
    serviceFormula.addEquals().addValue(objectFileSize, 2).addPlus().addValue(txLog, 2);
    addStep(report, index, FigureId::ServiceSizeEstimation, "Оценка объёма служебных файлов (ServiceSizeEstimation)",
            serviceFormula.str(), serviceSize, kUnitMegabytes);
    addResult(report, index, FigureId::ServiceSizeEstimation, "Размер служебных файлов (ServiceSizeEstimation)",
              serviceSize);

    // Adds the unrounded figures, while the formula below prints both operands rounded up to two
    // decimals.
    const double databaseSize = dataSize + serviceSize;
    FormulaBuilder databaseFormula;
    databaseFormula << "DatabaseSizeEstimation";
    databaseFormula.addEquals() << "DataSizeEstimation";
    databaseFormula.addPlus() << "ServiceSizeEstimation";
    databaseFormula.addEquals().addValue(dataSize, 2).addPlus().addValue(serviceSize, 2);
    addStep(report, index, FigureId::DatabaseSizeEstimation, "Общий объём базы данных (DatabaseSizeEstimation)",
            databaseFormula.str(), databaseSize, kUnitMegabytes);
    addResult(report, index, FigureId::DatabaseSizeEstimation, "Общий размер базы данных (DatabaseSizeEstimation)",
              databaseSize);
}

double MemoryCalculator4X::calculateOperationalMemory(const SourceConfig& source,
                                                      const DatabaseConfig& database) const
{
    // The cast makes the division a floating-point one; in whole numbers 2500 items over a section
    // size of 5000 would give 0 and no memory at all.
    return static_cast<double>(source.itemCount) / database.keySectionSize * database.chunkSize * kVmaxFactor;
}

// --- 3X --------------------------------------------------------------------

namespace {
constexpr double kIndexIdOverheadBytes = 4.0;
constexpr double kShortServiceBytes = 16.0;
constexpr double kLongServiceBytes = 4096.0;
// The product of the 4 and the 1.2 that the formula text in recordWorkingSetCacheLimit() shows
// separately.
constexpr double kWorksetBytesPerItem = 4.8;
constexpr double kWorksetDivisor = 1024.0;
// Appears as QRHS in the formula text and is added to the size of each queued value or alarm
// record.
constexpr double kQueueRecordHeaderBytes = 54.0;
// In MB, unlike the byte constants above, so it may be added only after the conversion from bytes.
constexpr double kQueueReserve = 32.0;
} // namespace

std::string MemoryCalculator3X::getVersion() const
{
    return storageFormatName(StorageFormat::Format3X).toStdString();
}

// The partitions and the service data are calculated first because calculateFinalResults() adds up
// the structures they return. The order of the calls is also the order of the steps in the report.
// Validation comes before all of them, so refused input adds nothing.
void MemoryCalculator3X::calculateWithReport(CalculationReport& report, const SourceConfig& source,
                                             const DatabaseConfig& database) const
{
    source.validate();
    database.validate();

    calculateDailyVolumes(report, source);
    const StoragePartitions partitions = calculateStoragePartitions(report, source, database);
    const ServiceData serviceData = calculateServiceData(report, source, database);
    calculateFinalResults(report, source.sourceIndex, partitions, serviceData);

    // These last three figures are recorded as steps only: they enter neither the results and
    // their total nor the database size ОРБД.
    recordUncompressedSize(report, source, database);
    recordWorkingSetCacheLimit(report, source);
    recordQueueStorage(report, source, database);
}

// Records the volume of the value history, and with alarms also the alarm volume and the sum of
// the two. The partitions do not read these steps; they calculate the daily volume again from the
// source.
void MemoryCalculator3X::calculateDailyVolumes(CalculationReport& report, const SourceConfig& source) const
{
    const int index = source.sourceIndex;

    const double valueVolume = calculatePerDayVolumeSize(source);
    FormulaBuilder valueFormula;
    valueFormula << "PerDayValueHistorySize";
    valueFormula.addEquals() << "piecesPerSecond";
    valueFormula.addMultiply() << "86400";
    valueFormula.addMultiply() << "tagValueRecordBodySize";
    valueFormula.addEquals().addFrequency(source.piecesPerSecond, 2).addMultiply() << "86400";
    valueFormula.addMultiply().addValue(source.avgRecordSize, 2);
    addStep(report, index, FigureId::PerDayValueHistorySize, "Суточный объем истории значений", valueFormula.str(),
            valueVolume, kUnitMegabytes);

    // Without alarms the report has neither an alarm step nor a total. GrowthModel relies on this
    // and then takes the value history as the daily volume.
    if (!(source.alarmsEnabled && source.alarmFrequency > 0.0))
        return;

    const double alarmVolume = calculatePerDayAlarmVolumeSize(source);
    FormulaBuilder alarmFormula;
    alarmFormula << "PerDayAlarmSize";
    alarmFormula.addEquals() << "86400";
    alarmFormula.addMultiply() << "alarmFrequency";
    alarmFormula.addMultiply() << "avgAlarmDataSizeEstimation";
    alarmFormula.addEquals() << "86400";
    alarmFormula.addMultiply().addFrequency(source.alarmFrequency, 2);
    alarmFormula.addMultiply().addValue(source.avgAlarmDataSize, 2);
    addStep(report, index, FigureId::PerDayAlarmSize, "Суточный объем истории алармов", alarmFormula.str(), alarmVolume,
            kUnitMegabytes);

    // Validation allows an alarm size of 0, so alarms can be on and still add nothing. The alarm
    // step is then recorded with 0 and the total is left out.
    if (!(alarmVolume > 0.0))
        return;

    FormulaBuilder totalFormula;
    totalFormula << "TotalPerDayVolume";
    totalFormula.addEquals() << "PerDayValueHistorySize";
    totalFormula.addPlus() << "PerDayAlarmSize";
    totalFormula.addEquals().addValue(valueVolume, 2).addPlus().addValue(alarmVolume, 2);
    addStep(report, index, FigureId::TotalPerDayVolume, "Общий суточный объем данных", totalFormula.str(),
            valueVolume + alarmVolume, kUnitMegabytes);
}

// Sizes the archive and the active partition, records each as a step and a result, and returns
// both for the final sums.
MemoryCalculator3X::StoragePartitions MemoryCalculator3X::calculateStoragePartitions(
    CalculationReport& report, const SourceConfig& source, const DatabaseConfig& database) const
{
    const int index = source.sourceIndex;
    // Only for the formula texts; the two partition methods work out the same volume from the
    // source themselves.
    const double perDayVolume = calculateTotalPerDayVolumeSize(source);

    StoragePartitions partitions;
    partitions.archivePartitionSize = calculateArchivePartition(source, database);
    FormulaBuilder archiveFormula;
    archiveFormula << "РАР";
    archiveFormula.addEquals() << "PerDayVolumeSizeEstimation";
    archiveFormula.addMultiply() << "(StorageDepth - ActiveStorageDepth)";
    archiveFormula.addDivide() << "CompressRatio";
    archiveFormula.addEquals().addValue(perDayVolume, 2).addMultiply() << "(";
    archiveFormula.addValue(database.storageDepth, 0) << " - ";
    archiveFormula.addValue(database.activeStorageDepth, 0) << ")";
    archiveFormula.addDivide().addValue(database.compressRatio, 2);
    addStep(report, index, FigureId::PAR, "Размер архивного раздела (РАР)", archiveFormula.str(),
            partitions.archivePartitionSize, kUnitMegabytes);
    addResult(report, index, FigureId::PAR, "Архивный раздел (РАР)", partitions.archivePartitionSize);

    partitions.activePartitionSize = calculateActiveDataPartition(source, database);
    // Repeats the alignment done inside calculateActiveDataPartition() so that the formula can
    // show the aligned day. The two must stay alike, or the printed factors no longer give the
    // step's value.
    const double alignedDayVolume = alignedMegabytes(perDayVolume * kBytesPerMegabyte, k16MiB);
    FormulaBuilder activeFormula;
    activeFormula << "РХДАР";
    activeFormula.addEquals() << "Align16MiB(PerDayVolumeSizeEstimation)";
    activeFormula.addMultiply() << "ActiveStorageDepth";
    activeFormula.addEquals().addValue(alignedDayVolume, 2).addMultiply().addValue(database.activeStorageDepth, 0);
    addStep(report, index, FigureId::PHDAR, "Размер активного раздела (РХДАР)", activeFormula.str(),
            partitions.activePartitionSize, kUnitMegabytes);
    addResult(report, index, FigureId::PHDAR, "Активный раздел (РХДАР)", partitions.activePartitionSize);

    return partitions;
}

// Sizes the parts that depend on the number of items and not on the storage depth. GrowthModel
// reads both steps by their ids and counts them in full from day 0.
MemoryCalculator3X::ServiceData MemoryCalculator3X::calculateServiceData(CalculationReport& report,
                                                                         const SourceConfig& source,
                                                                         const DatabaseConfig& database) const
{
    const int index = source.sourceIndex;
    const double n = source.itemCount;

    ServiceData serviceData;
    serviceData.mainIndexFileSize = calculateMainIndexFile(source, database);
    FormulaBuilder indexFormula;
    indexFormula << "РФОИ";
    indexFormula.addEquals() << "Align16MiB(Items";
    indexFormula.addMultiply() << "(4";
    indexFormula.addPlus() << "AvgItemIdSize)" << ")";
    indexFormula.addEquals() << "Align16MiB(";
    // With no decimals asked for, a fractional average identifier size would print rounded up,
    // while the file size is calculated from the exact one.
    indexFormula.addValue(n, 0).addMultiply() << "(4";
    indexFormula.addPlus().addValue(database.avgItemIdSize, 0) << "))";
    addStep(report, index, FigureId::RFOI, "Размер файла основного индекса (РФОИ)", indexFormula.str(),
            serviceData.mainIndexFileSize, kUnitMegabytes);
    addResult(report, index, FigureId::RFOI, "Файл основного индекса (РФОИ)", serviceData.mainIndexFileSize);

    serviceData.activeAreasServiceDataSize = calculateActiveAreasServiceData(source);
    FormulaBuilder areasFormula;
    // The text names the 16-byte part first and the method adds the 4096-byte part first; a sum of
    // two doubles is the same either way.
    areasFormula << "РСДАО";
    areasFormula.addEquals() << "RedundancyScaleFactor";
    areasFormula.addMultiply() << "(Align16MiB(Items";
    areasFormula.addMultiply().addValue(kShortServiceBytes, 2) << ")";
    areasFormula.addPlus() << "Align16MiB(Items";
    areasFormula.addMultiply().addValue(kLongServiceBytes, 2) << "))";
    areasFormula.addEquals().addValue(source.redundancyScaleFactor, 0);
    areasFormula.addMultiply() << "(Align16MiB(";
    areasFormula.addValue(n, 0).addMultiply().addValue(kShortServiceBytes, 0) << ")";
    areasFormula.addPlus() << "Align16MiB(";
    areasFormula.addValue(n, 0).addMultiply().addValue(kLongServiceBytes, 0) << "))";
    addStep(report, index, FigureId::RSDAO, "Служебные данные активных областей (РСДАО)", areasFormula.str(),
            serviceData.activeAreasServiceDataSize, kUnitMegabytes);
    addResult(report, index, FigureId::RSDAO, "Служебные данные активных областей (РСДАО)",
              serviceData.activeAreasServiceDataSize);

    return serviceData;
}

// Adds archive and active partition, then index and area data, and then the two sums. GrowthModel
// keeps the same grouping, since adding the four terms in another order could change the last
// bits. No result is added here: the four parts already went through addResult(), and adding their
// sum would count them twice.
void MemoryCalculator3X::calculateFinalResults(CalculationReport& report, int sourceIndex,
                                               const StoragePartitions& partitions,
                                               const ServiceData& serviceData) const
{
    const double storedData = partitions.archivePartitionSize + partitions.activePartitionSize;
    FormulaBuilder storedFormula;
    storedFormula << "РХД";
    storedFormula.addEquals() << "РАР";
    storedFormula.addPlus() << "РХДАР";
    storedFormula.addEquals().addValue(partitions.archivePartitionSize, 2).addPlus().addValue(
        partitions.activePartitionSize, 2);
    addStep(report, sourceIndex, FigureId::RHD, "Общий размер хранимых данных (РХД)", storedFormula.str(), storedData,
            kUnitMegabytes);

    const double serviceTotal = serviceData.mainIndexFileSize + serviceData.activeAreasServiceDataSize;
    FormulaBuilder serviceFormula;
    serviceFormula << "РСД";
    serviceFormula.addEquals() << "РФОИ";
    serviceFormula.addPlus() << "РСДАО";
    serviceFormula.addEquals().addValue(serviceData.mainIndexFileSize, 2).addPlus().addValue(
        serviceData.activeAreasServiceDataSize, 2);
    addStep(report, sourceIndex, FigureId::RSD, "Общий размер служебных данных (РСД)", serviceFormula.str(),
            serviceTotal, kUnitMegabytes);

    FormulaBuilder databaseFormula;
    databaseFormula << "ОРБД";
    databaseFormula.addEquals() << "РХД";
    databaseFormula.addPlus() << "РСД";
    databaseFormula.addEquals().addValue(storedData, 2).addPlus().addValue(serviceTotal, 2);
    addStep(report, sourceIndex, FigureId::ORBD, "Общий размер базы данных (ОРБД)", databaseFormula.str(),
            storedData + serviceTotal, kUnitMegabytes);
}

// The value comes from the byte count in the source; the database is used only to print the
// storage time in the formula.
void MemoryCalculator3X::recordUncompressedSize(CalculationReport& report, const SourceConfig& source,
                                                const DatabaseConfig& database) const
{
    // The byte count comes with the source, where the row sizes are known.
    const double uncompressed = static_cast<double>(source.uncompressedSize) / kBytesPerMegabyte;
    FormulaBuilder formula;
    formula << "D";
    formula.addEquals() << "Items";
    formula.addMultiply() << "tagValueRecordBodySize";
    formula.addMultiply() << "T";
    formula.addEquals().addValue(source.itemCount, 0).addMultiply().addValue(source.avgRecordSize, 2);
    formula.addMultiply().addValue(database.storageTime, 0);
    addStep(report, source.sourceIndex, FigureId::UncompressedSize, "Объем дискового пространства без сжатия",
            formula.str(), uncompressed, kUnitMegabytes);
}

// One million items give 1,000,000 × 4.8 × 2 / 1024 = 9375 with a single copy, and half of that,
// 4687.5, with two copies or more.
void MemoryCalculator3X::recordWorkingSetCacheLimit(CalculationReport& report, const SourceConfig& source) const
{
    // The factor is 2 for a single copy and 1 for any redundancy, not the redundancy factor itself.
    const double cacheFactor = source.redundancyScaleFactor == 1 ? 2.0 : 1.0;
    const double n = source.itemCount;
    const double cacheLimit = n * kWorksetBytesPerItem * cacheFactor / kWorksetDivisor;

    FormulaBuilder formula;
    formula << "workset_cache_limit";
    formula.addEquals() << "(4";
    formula.addMultiply() << "1.2";
    formula.addMultiply() << "Items";
    // The R in this text is the cache factor of 2 or 1 chosen above, so the numeric half prints
    // cacheFactor and not the number of copies.
    formula.addMultiply() << "R" << ") / 1024";
    formula.addEquals() << "(4";
    formula.addMultiply() << "1.2";
    formula.addMultiply().addValue(n, 0).addMultiply().addValue(cacheFactor, 0) << ") / 1024";
    addStep(report, source.sourceIndex, FigureId::WorksetCacheLimit,
            "Предельный размер кэша рабочего множества активных разделов", formula.str(), cacheLimit, kUnitMegabytes);
}

// Estimates the queue store as duration times the bytes arriving per second, each record with its
// header, plus the fixed reserve. For 3600 seconds, one value a second per item and records of 46
// bytes this is 3600 × 100 = 360,000 bytes, or 0.34 MB, and 32.34 MB with the reserve. A duration
// of 0 is allowed and leaves just the reserve.
void MemoryCalculator3X::recordQueueStorage(CalculationReport& report, const SourceConfig& source,
                                            const DatabaseConfig& database) const
{
    const double du = database.duration;
    const double r = source.avgRecordSize;
    // The division needs an item count above 0, which validate() has ensured before this method is
    // called.
    const double valuesPerItem = source.piecesPerSecond / source.itemCount;
    const bool withAlarms = source.alarmsEnabled && source.alarmFrequency > 0.0;

    // The product is a byte count; it is converted to MB before the fixed
    // reserve is added, so the step matches its unit.
    double queueSize = 0.0;
    FormulaBuilder formula;
    formula << "EQFS";
    formula.addEquals() << "Duration";
    // Each branch sets the size and opens the matching text up to the second QRHS or the only one;
    // the lines after the branches finish the value term for both. The brackets balance only if
    // the two places are changed together.
    if (withAlarms) {
        const double s = source.avgAlarmDataSize;
        const double f = source.alarmFrequency;
        queueSize = du
                * ((kQueueRecordHeaderBytes + s) * f + (kQueueRecordHeaderBytes + r) * valuesPerItem)
                / kBytesPerMegabyte
            + kQueueReserve;
        formula.addMultiply() << "((QRHS";
        formula.addPlus() << "avgAlarmDataSizeEstimation)";
        formula.addMultiply() << "alarmFrequency";
        formula.addPlus() << "(QRHS";
    } else {
        queueSize = du * ((kQueueRecordHeaderBytes + r) * valuesPerItem) / kBytesPerMegabyte + kQueueReserve;
        formula.addMultiply() << "((QRHS";
    }
    formula.addPlus() << "tagValueRecordBodySize)";
    formula.addMultiply() << "(piecesPerSecond";
    formula.addDivide() << "Items))" << " / 1048576" << " + 32";

    // The numeric half follows the same pattern. The example without alarms prints "3600 × ((54 +
    // 46.00) × 1.00) / 1048576 + 32".
    formula.addEquals().addValue(du, 0).addMultiply() << "((";
    formula.addValue(kQueueRecordHeaderBytes, 0);
    if (withAlarms) {
        formula.addPlus().addValue(source.avgAlarmDataSize, 2) << ")";
        formula.addMultiply().addFrequency(source.alarmFrequency, 2);
        formula.addPlus() << "(";
        formula.addValue(kQueueRecordHeaderBytes, 0);
    }
    formula.addPlus().addValue(r, 2) << ")";
    // Values per item can be a very small rate when many items share a slow flow, so it gets the
    // extra decimals of a frequency.
    formula.addMultiply().addFrequency(valuesPerItem, 2) << ")";
    formula.addDivide().addValue(kBytesPerMegabyte, 0).addPlus().addValue(kQueueReserve, 0);

    addStep(report, source.sourceIndex, FigureId::EQFS, "Оценки объема временного хранилища очереди данных",
            formula.str(), queueSize, kUnitMegabytes);
}

double MemoryCalculator3X::calculatePerDayVolumeSize(const SourceConfig& source) const
{
    return kSecondsPerDay * source.piecesPerSecond * source.avgRecordSize / kBytesPerMegabyte;
}

// Checks the alarm switch itself because calculateTotalPerDayVolumeSize() calls it for each
// source, with or without alarms, and needs a plain 0 when there are none.
double MemoryCalculator3X::calculatePerDayAlarmVolumeSize(const SourceConfig& source) const
{
    if (!(source.alarmsEnabled && source.alarmFrequency > 0.0))
        return 0.0;
    return source.alarmFrequency * kSecondsPerDay * source.avgAlarmDataSize / kBytesPerMegabyte;
}

// The common base of both partitions, in MB and not yet aligned to blocks.
double MemoryCalculator3X::calculateTotalPerDayVolumeSize(const SourceConfig& source) const
{
    return calculatePerDayVolumeSize(source) + calculatePerDayAlarmVolumeSize(source);
}

// Only the days beyond the active depth are archived and compressed. With 1647.95 MB a day, 365
// days stored, 5 of them active, and a ratio of 2, it is 360 days and about 296,631 MB. Equal
// depths give an empty archive.
double MemoryCalculator3X::calculateArchivePartition(const SourceConfig& source, const DatabaseConfig& database) const
{
    const int archiveDays = database.storageDepth - database.activeStorageDepth;
    // Multiplying before dividing is the order GrowthModel repeats; another order could differ in
    // the last bits at full depth.
    return calculateTotalPerDayVolumeSize(source) * archiveDays / database.compressRatio;
}

double MemoryCalculator3X::calculateActiveDataPartition(const SourceConfig& source,
                                                        const DatabaseConfig& database) const
{
    // The daily volume is in MB and alignedMegabytes() expects bytes, so it is converted back
    // first. Each day is aligned by itself: 20 MB a day over 5 days takes 5 × 32 = 160 MB, where
    // aligning the 100 MB at once would give 112.
    const double alignedDayVolume = alignedMegabytes(calculateTotalPerDayVolumeSize(source) * kBytesPerMegabyte, k16MiB);
    return alignedDayVolume * database.activeStorageDepth;
}

double MemoryCalculator3X::calculateMainIndexFile(const SourceConfig& source, const DatabaseConfig& database) const
{
    // One million items with identifiers of 20 bytes need 24,000,000 bytes, which is 1.43 blocks,
    // so the file takes 2 blocks or 32 MB.
    return alignedMegabytes(source.itemCount * (kIndexIdOverheadBytes + database.avgItemIdSize), k16MiB);
}

double MemoryCalculator3X::calculateActiveAreasServiceData(const SourceConfig& source) const
{
    const double n = source.itemCount;
    // Both parts are aligned separately and then multiplied by the number of copies. For 10,000
    // items the parts take 48 and 16 MB, so two copies need 128 MB. As the item count is at least
    // 1, each copy costs no less than 32 MB.
    return (alignedMegabytes(n * kLongServiceBytes, k16MiB) + alignedMegabytes(n * kShortServiceBytes, k16MiB))
        * source.redundancyScaleFactor;
}
