/*
 * Turns one format's entered inputs into the records the calculation engine takes, runs the engine
 * for each source and returns the report with a copy of the inputs it came from. For a source,
 * sourceMetrics sums the data-type rows and sourceConfig builds the engine record from those sums;
 * databaseConfig builds the one database record that all sources share. An engine refusal is
 * traced back to an input field and rethrown as CalculationError. The rest is the value
 * comparison, defaults and interval lookups that these inputs need.
 */
#include "core/sizing_inputs.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdint>

namespace {

struct IntervalEntry {
    RecordInterval interval;
    int overhead;
    const char* name;
};
// One table serves the lookups by class, by overhead and by name. Each search stops at the first
// match, so overheads and names must stay unique for a value to survive the way there and back.
const IntervalEntry kIntervals[] = {
    {RecordInterval::Below250ms, 2, "lt250ms"},
    {RecordInterval::Below1min, 3, "lt1min"},
    {RecordInterval::Below4_5h, 4, "lt4.5h"},
    {RecordInterval::Above4_5h, 5, "gt4.5h"},
};

// Fields of the database record that a format does not read; validation
// still checks them, so they keep values that pass.
constexpr int k4XActiveStorageDepth = 3;
constexpr double k4XCompressRatio = 1.0;
constexpr int k4XStorageTime = 1;
constexpr double k4XDuration = 0.0;
constexpr double k4XAvgItemIdSize = 40.0;
constexpr int k3XChunkSize = 128;
constexpr int k3XKeySectionSize = 32768;
constexpr int k3XMaxSize = 128;

// 2^63: the first double that no longer fits a signed 64-bit integer.
constexpr double kInt64Limit = 9223372036854775808.0;

// Record size of a source without signals; the report shows it as the average.
double emptySourceRecordSize(const FormatInputs& inputs)
{
    // With the default interval class this gives 3 + 9 = 12 bytes.
    if (inputs.format == StorageFormat::Format4X)
        return serviceOverhead(inputs.database4X.recordInterval) + 9.0;
    return 25.0;
}

int serviceOverheadOf(const FormatInputs& inputs)
{
    return inputs.format == StorageFormat::Format4X ? serviceOverhead(inputs.database4X.recordInterval) : 0;
}

// Hand-edited record sizes can push the figures past the range of a double;
// such a report must not reach the screen.
bool reportIsFinite(const CalculationReport& report)
{
    // isfinite is false for both infinities and for NaN, so an overflow as well as an undefined
    // result such as infinity minus infinity is caught, in the total, in a step or in a single
    // result.
    if (!std::isfinite(report.totalSize))
        return false;
    for (const CalculationStep& step : report.steps) {
        if (!std::isfinite(step.value))
            return false;
    }
    for (const MemoryResult& result : report.results) {
        if (!std::isfinite(result.value))
            return false;
    }
    return true;
}

// The input to blame for a source record the engine refuses; the checks
// follow SourceConfig::validate.
QString rejectedSourceField(const SourceConfig& source)
{
    // The first failing check wins, so the order decides which field is named when several are
    // wrong. The conditions are written as a negated "good" case because a NaN fails every
    // comparison: !(x >= 0.0) refuses it, while x < 0.0 would let it pass.
    if (!(source.itemCount > 0))
        return QStringLiteral("count");
    if (!(source.redundancyScaleFactor > 0))
        return QStringLiteral("redundancy");
    if (!(source.alarmFrequency >= 0.0))
        return QStringLiteral("alarmFrequency");
    if (!(source.avgAlarmDataSize >= 0.0))
        return QStringLiteral("alarmSize");
    return QString();
}

// The same for the database record (DatabaseConfig::validate); the fixed
// fields of a format and the settings have no input on the tab.
QString rejectedDatabaseField(const DatabaseConfig& database)
{
    // Depth is compared with the active depth here, so 5 against an active depth of 8 blames
    // storageDepth. In 4X the active depth is fixed at 3, so a storage depth of 2 is blamed here
    // as well, on a field that the user can change.
    if (!(database.storageDepth > 0 && database.storageDepth >= database.activeStorageDepth))
        return QStringLiteral("storageDepth");
    if (!(database.activeStorageDepth > 0))
        return QStringLiteral("activeStorageDepth");
    if (!(database.compressRatio > 0.0))
        return QStringLiteral("compressRatio");
    if (!(database.chunkSize > 0))
        return QStringLiteral("chunkSize");
    if (!(database.maxSize > 0))
        return QStringLiteral("maxCacheSize");
    if (!(database.storageTime > 0))
        return QStringLiteral("storageTime");
    if (!(database.duration >= 0.0))
        return QStringLiteral("duration");
    return QString();
}

bool databaseIsValid(const DatabaseConfig& database)
{
    // Turns the throwing check into a yes or no. Only std::invalid_argument counts as "not valid";
    // other exceptions pass through to the caller.
    try {
        database.validate();
        return true;
    } catch (const std::invalid_argument&) {
        return false;
    }
}

} // namespace

bool DataTypeInput::operator==(const DataTypeInput& other) const
{
    return count == other.count && frequency == other.frequency && stringLength == other.stringLength;
}

SourceInputs SourceInputs::withDefaults(StorageFormat format, int number)
{
    SourceInputs source;
    source.number = number;
    // Every type of the format's table gets a row, including those whose default count is 0.
    for (const DataTypeConfig& config : dataTypeTable(format))
        source.dataTypes.insert(config.key, {config.defaultCount, config.defaultFrequency, config.defaultLength});
    return source;
}

bool SourceInputs::operator==(const SourceInputs& other) const
{
    // Alarm frequency and size are compared even while alarms are off: they are kept as entered,
    // so editing them is a change although the run would use 0 for both. Doubles are compared
    // exactly.
    return number == other.number && name == other.name && redundancy == other.redundancy && dataTypes == other.dataTypes
        && alarmsEnabled == other.alarmsEnabled && alarmFrequency == other.alarmFrequency
        && alarmSize == other.alarmSize;
}

int serviceOverhead(RecordInterval interval)
{
    for (const IntervalEntry& entry : kIntervals) {
        if (entry.interval == interval)
            return entry.overhead;
    }
    // The same overhead as kDefaultRecordInterval, so a value outside the table is sized like the
    // default class.
    return 3;
}

RecordInterval recordIntervalFromOverhead(int overhead)
{
    for (const IntervalEntry& entry : kIntervals) {
        if (entry.overhead == overhead)
            return entry.interval;
    }
    return kDefaultRecordInterval;
}

QString recordIntervalName(RecordInterval interval)
{
    for (const IntervalEntry& entry : kIntervals) {
        if (entry.interval == interval)
            return QString::fromLatin1(entry.name);
    }
    return QString();
}

bool recordIntervalFromName(const QString& name, RecordInterval* interval)
{
    // The match is exact, including case. Without one, *interval keeps its previous value; a null
    // interval is allowed and makes this a plain check of the name.
    for (const IntervalEntry& entry : kIntervals) {
        if (name == QLatin1String(entry.name)) {
            if (interval)
                *interval = entry.interval;
            return true;
        }
    }
    return false;
}

bool Database4XInputs::operator==(const Database4XInputs& other) const
{
    return chunkSize == other.chunkSize && storageDepth == other.storageDepth
        && recordInterval == other.recordInterval && maxCacheSize == other.maxCacheSize;
}

bool Database3XInputs::operator==(const Database3XInputs& other) const
{
    return storageDepth == other.storageDepth && activeStorageDepth == other.activeStorageDepth
        && compressRatio == other.compressRatio && storageTime == other.storageTime && duration == other.duration;
}

RunSettings RunSettings::defaults(StorageFormat format)
{
    RunSettings settings;
    for (const DataTypeConfig& config : dataTypeTable(format))
        settings.recordSizes.insert(config.key, config.recordSize);
    return settings;
}

bool RunSettings::operator==(const RunSettings& other) const
{
    return coefString == other.coefString && keySectionSize == other.keySectionSize
        && avgItemIdSize == other.avgItemIdSize && recordSizes == other.recordSizes;
}

FormatInputs FormatInputs::defaults(StorageFormat format)
{
    FormatInputs inputs;
    inputs.format = format;
    inputs.sources.append(SourceInputs::withDefaults(format, 1));
    inputs.settings = RunSettings::defaults(format);
    return inputs;
}

std::vector<DataTypeConfig> FormatInputs::dataTypes() const
{
    // Works on a copy, so the overrides never reach the shared table. The loop runs over the
    // table's types, so a key in recordSizes that the format does not have is ignored.
    std::vector<DataTypeConfig> table = dataTypeTable(format);
    for (DataTypeConfig& config : table) {
        const auto stored = settings.recordSizes.constFind(config.key);
        if (stored != settings.recordSizes.constEnd())
            config.recordSize = stored.value();
    }
    return table;
}

bool FormatInputs::operator==(const FormatInputs& other) const
{
    // Only the database record of its own format enters a run.
    const bool sameDatabase = format == StorageFormat::Format4X ? database4X == other.database4X
                                                                : database3X == other.database3X;
    // Sources are compared in order: the same sources rearranged make the inputs different.
    return format == other.format && sources == other.sources && sameDatabase && settings == other.settings;
}

CalculationError::CalculationError(const std::string& message, int sourceNumber, const QString& field)
    : std::invalid_argument(message)
    , sourceNumber_(sourceNumber)
    , field_(field)
{
}

namespace SizingCalculation {

std::pair<SourceMetrics, std::vector<DataTypeInfo>> sourceMetrics(const FormatInputs& inputs,
                                                                  const SourceInputs& source)
{
    SourceMetrics metrics;
    std::vector<DataTypeInfo> entries;
    const int overhead = serviceOverheadOf(inputs);

    // Row size is string part plus type size plus interval overhead. A string row of length 10
    // with coefString 2, record size 8 and overhead 3 takes 20 + 8 + 3 = 31 bytes; a count of 5
    // adds 155 to the total size.
    for (const DataTypeConfig& config : inputs.dataTypes()) {
        const auto it = source.dataTypes.constFind(config.key);
        // A type without a row or with a count below 1 adds nothing and is left out of the report,
        // so negative counts cannot lower the totals.
        if (it == source.dataTypes.constEnd() || it->count < 1)
            continue;

        const int stringPart = config.isString ? it->stringLength * inputs.settings.coefString : 0;
        const double recordSize = stringPart + config.recordSize + overhead;

        metrics.totalSignals += it->count;
        metrics.totalRecordSize += recordSize * it->count;
        metrics.totalFrequency += it->count * it->frequency;

        const QString name = config.displayName.isEmpty() ? config.key : config.displayName;
        entries.emplace_back(source.number, name.toStdString(), it->count, recordSize, it->frequency,
                             config.isString ? it->stringLength : 0);
    }

    // The average is weighted by signal count: two signals of 10 bytes and one of 40 give 60 / 3 =
    // 20, not 25. A source without signals would divide by zero, hence the substitute size.
    metrics.avgRecordSize =
        metrics.totalSignals > 0 ? metrics.totalRecordSize / metrics.totalSignals : emptySourceRecordSize(inputs);
    return {metrics, entries};
}

DatabaseConfig databaseConfig(const FormatInputs& inputs)
{
    DatabaseConfig config;
    // Each branch fills the same set of fields, from inputs where the format has them and from the
    // fixed values otherwise. So avgItemIdSize of the settings has no effect on 4X, and
    // keySectionSize none on 3X.
    if (inputs.format == StorageFormat::Format4X) {
        const Database4XInputs& db = inputs.database4X;
        config.storageDepth = db.storageDepth;
        config.activeStorageDepth = k4XActiveStorageDepth;
        config.compressRatio = k4XCompressRatio;
        config.chunkSize = db.chunkSize;
        config.storageTime = k4XStorageTime;
        config.duration = k4XDuration;
        config.avgItemIdSize = k4XAvgItemIdSize;
        config.keySectionSize = inputs.settings.keySectionSize;
        config.maxSize = db.maxCacheSize;
    } else {
        const Database3XInputs& db = inputs.database3X;
        config.storageDepth = db.storageDepth;
        config.activeStorageDepth = db.activeStorageDepth;
        config.compressRatio = db.compressRatio;
        config.chunkSize = k3XChunkSize;
        config.storageTime = db.storageTime;
        config.duration = static_cast<double>(db.duration);
        config.avgItemIdSize = static_cast<double>(inputs.settings.avgItemIdSize);
        config.keySectionSize = k3XKeySectionSize;
        config.maxSize = k3XMaxSize;
    }
    return config;
}

SourceConfig sourceConfig(const FormatInputs& inputs, const SourceInputs& source, const SourceMetrics& metrics)
{
    SourceConfig config;
    // The metrics must come from sourceMetrics for this same source and inputs; nothing here
    // recomputes or checks them.
    config.itemCount = metrics.totalSignals;
    config.piecesPerSecond = metrics.totalFrequency;
    config.avgRecordSize = metrics.avgRecordSize;
    config.coefString = inputs.settings.coefString;
    config.sourceIndex = source.number;
    config.alarmsEnabled = source.alarmsEnabled;
    // Zeros pass the alarm checks, so a bad value left behind in switched-off alarm inputs cannot
    // reject the run.
    config.avgAlarmDataSize = source.alarmsEnabled ? source.alarmSize : 0.0;
    config.alarmFrequency = source.alarmsEnabled ? source.alarmFrequency : 0.0;

    if (inputs.format == StorageFormat::Format4X) {
        // A 4X source ignores its stored redundancy; 1 is used because the engine's check wants a
        // value above zero. Returning here also keeps the 3X storage time from failing a 4X run.
        config.redundancyScaleFactor = 1;
        config.uncompressedSize = 0;
        return config;
    }

    config.redundancyScaleFactor = source.redundancy;
    // Converting a double outside the int64 range is undefined, so refuse it
    // instead of storing a wrapped or clamped size.
    const double uncompressed = static_cast<double>(inputs.database3X.storageTime) * metrics.totalRecordSize;
    // For example, a storage time of 1000000000 with 10000000000 bytes of records gives 1e19,
    // above the limit of about 9.22e18, and is refused. The limit itself is refused too, as the
    // largest int64 is one less.
    if (!std::isfinite(uncompressed) || std::fabs(uncompressed) >= kInt64Limit)
        throw CalculationError(QCoreApplication::translate("CalculationTab3X",
                                                           "Объём данных без сжатия за время хранения (T) "
                                                           "слишком велик: уменьшите время хранения или число "
                                                           "сигналов.")
                                   .toStdString(),
                               source.number, QStringLiteral("storageTime"));
    // The cast drops the fraction: 12.5 bytes become 12.
    config.uncompressedSize = static_cast<std::int64_t>(uncompressed);
    return config;
}

const MemoryCalculator& calculator(StorageFormat format)
{
    // Built on first use and then shared, so callers may keep the reference but must not delete
    // it.
    static const MemoryCalculator4X calculator4X{};
    static const MemoryCalculator3X calculator3X{};
    if (format == StorageFormat::Format4X)
        return calculator4X;
    return calculator3X;
}

CalculationRun calculate(const FormatInputs& inputs)
{
    return calculate(inputs, calculator(inputs.format));
}

CalculationRun calculate(const FormatInputs& inputs, const MemoryCalculator& engine)
{
    CalculationRun run;
    // The copy lets a caller compare later inputs with the ones this run really used.
    run.inputs = inputs;
    run.database = databaseConfig(inputs);
    run.serviceOverhead = serviceOverheadOf(inputs);

    CalculationReport& report = run.report;
    report.version = engine.getVersion();

    std::vector<SourceConfig> sources;
    sources.reserve(static_cast<std::size_t>(inputs.sources.size()));
    // All source records are built before the engine starts, so a size that sourceConfig refuses
    // in the last source stops the run before any source is calculated.
    for (const SourceInputs& source : inputs.sources) {
        const auto [metrics, entries] = sourceMetrics(inputs, source);
        sources.push_back(sourceConfig(inputs, source, metrics));
        report.dataTypes.insert(report.dataTypes.end(), entries.begin(), entries.end());
    }

    for (const SourceConfig& source : sources) {
        try {
            // The same report is passed for each source, in the order of the inputs.
            engine.calculateWithReport(report, source, run.database);
        } catch (const CalculationError&) {
            throw;
        } catch (const std::invalid_argument& error) {
            // The engine's exception does not tell which record was refused, so the shared
            // database record is tested first and reported under number 0. Only if it passes is
            // the current source blamed.
            if (!databaseIsValid(run.database))
                throw CalculationError(error.what(), 0, rejectedDatabaseField(run.database));
            throw CalculationError(error.what(), source.sourceIndex, rejectedSourceField(source));
        }
    }
    report.sources = sources;
    for (const SourceInputs& source : inputs.sources) {
        if (!source.name.isEmpty())
            report.sourceNames[source.number] = source.name.toStdString();
    }

    // Checked after the last source, when the total and every step are in place. No source or
    // field is named, because the overflow may come from several inputs together.
    if (!reportIsFinite(report))
        throw CalculationError(QCoreApplication::translate("CalculationTabBase",
                                                           "Результат расчёта не является конечным числом: "
                                                           "проверьте введённые значения и настройки.")
                                   .toStdString(),
                               0);
    return run;
}

} // namespace SizingCalculation
