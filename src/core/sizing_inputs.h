#pragma once

// What the user entered, as data: one source's inputs, a format's inputs and
// the settings that take part in a run, and the one road from them to the
// calculation records and the report. Knows no widget.

#include "core/data_type_table.h"
#include "core/memory_calculator.h"
#include "core/storage_format.h"

#include <QMap>
#include <QString>
#include <QVector>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// One data-type row of one source.
struct DataTypeInput {
    int count = 0;
    double frequency = 1.0;
    int stringLength = 0; // used by the "string" type only

    bool operator==(const DataTypeInput& other) const;
    bool operator!=(const DataTypeInput& other) const { return !(*this == other); }
};

// The longest name a source may carry, in characters.
constexpr int kMaxSourceNameLength = 100;

// One source as the user describes it. The alarm frequency and size are kept
// while alarm history is off, so that switching it on again brings them back;
// the calculation then uses 0 for both.
struct SourceInputs {
    int number = 1; // as the user sees it; never renumbered after a removal
    QString name; // free text of at most kMaxSourceNameLength characters; empty when unnamed
    int redundancy = 1; // 3X only
    QMap<QString, DataTypeInput> dataTypes; // by type key ("string", "bool", ...)
    bool alarmsEnabled = false;
    double alarmFrequency = 1.0;
    double alarmSize = 100.0;

    // A new source of the format: the table's default counts, frequencies and lengths.
    static SourceInputs withDefaults(StorageFormat format, int number);

    bool operator==(const SourceInputs& other) const;
    bool operator!=(const SourceInputs& other) const { return !(*this == other); }
};

// The 4X interval classes in the order the tab lists them.
enum class RecordInterval { Below250ms, Below1min, Below4_5h, Above4_5h };

constexpr RecordInterval kDefaultRecordInterval = RecordInterval::Below1min;

// Bytes each record carries for its time stamp in that class (2 to 5).
int serviceOverhead(RecordInterval interval);
// The class of a service overhead, or the default class for anything else.
RecordInterval recordIntervalFromOverhead(int overhead);
// "lt250ms", "lt1min", "lt4.5h", "gt4.5h": the names files and scripts use.
QString recordIntervalName(RecordInterval interval);
bool recordIntervalFromName(const QString& name, RecordInterval* interval);

struct Database4XInputs {
    int chunkSize = 128;
    int storageDepth = 1000;
    RecordInterval recordInterval = kDefaultRecordInterval;
    int maxCacheSize = 128;

    bool operator==(const Database4XInputs& other) const;
    bool operator!=(const Database4XInputs& other) const { return !(*this == other); }
};

struct Database3XInputs {
    int storageDepth = 1000;
    int activeStorageDepth = 3;
    double compressRatio = 1.0;
    int storageTime = 1;
    int duration = 1;

    bool operator==(const Database3XInputs& other) const;
    bool operator!=(const Database3XInputs& other) const { return !(*this == other); }
};

// The settings that enter a format's run. keySectionSize is read by 4X,
// avgItemIdSize by 3X; a type missing from recordSizes takes the table's size.
struct RunSettings {
    int coefString = 1;
    int keySectionSize = 32768;
    int avgItemIdSize = 40;
    QMap<QString, double> recordSizes;

    // The built-in defaults of a format (record sizes from its table).
    static RunSettings defaults(StorageFormat format);

    bool operator==(const RunSettings& other) const;
    bool operator!=(const RunSettings& other) const { return !(*this == other); }
};

// Everything one format's run reads.
struct FormatInputs {
    StorageFormat format = StorageFormat::Format4X;
    QVector<SourceInputs> sources;
    Database4XInputs database4X;
    Database3XInputs database3X;
    RunSettings settings;

    // What a new window shows: source 1 with the table's defaults.
    static FormatInputs defaults(StorageFormat format);

    // The format's table with the settings' record sizes in place.
    std::vector<DataTypeConfig> dataTypes() const;

    bool operator==(const FormatInputs& other) const;
    bool operator!=(const FormatInputs& other) const { return !(*this == other); }
};

// Figures derived from one source's rows; sizes in bytes, frequencies in records per second.
struct SourceMetrics {
    int totalSignals = 0;
    double totalRecordSize = 0.0;
    double totalFrequency = 0.0;
    double avgRecordSize = 0.0;
};

// A finished run: the inputs it read, the database record it built and its report.
struct CalculationRun {
    FormatInputs inputs;
    DatabaseConfig database;
    int serviceOverhead = 0; // 4X interval class in bytes; 0 for 3X
    CalculationReport report;
};

// Why a run was rejected: the translated message and, where known, the
// source (its number as the user sees it; 0 for the database parameters)
// and the field: the object name of its input ("count" for the signal
// counts of the source's rows), empty when no one field is to blame.
class CalculationError : public std::invalid_argument {
public:
    CalculationError(const std::string& message, int sourceNumber, const QString& field = QString());
    int sourceNumber() const { return sourceNumber_; }
    const QString& field() const { return field_; }

private:
    int sourceNumber_ = 0;
    QString field_;
};

namespace SizingCalculation {

// The metrics of one source and its data-type rows for the report.
std::pair<SourceMetrics, std::vector<DataTypeInfo>> sourceMetrics(const FormatInputs& inputs,
                                                                  const SourceInputs& source);

// The database record of a run (the format's fixed fields filled in).
DatabaseConfig databaseConfig(const FormatInputs& inputs);

// The source record of a run. Throws std::invalid_argument (translated) when
// the 3X uncompressed size leaves the 64-bit range.
SourceConfig sourceConfig(const FormatInputs& inputs, const SourceInputs& source, const SourceMetrics& metrics);

// The calculator of a format; stateless, alive until exit.
const MemoryCalculator& calculator(StorageFormat format);

// Runs every source of the format. Throws CalculationError with a
// translated message when an input is rejected or a figure is not finite;
// then nothing is returned.
CalculationRun calculate(const FormatInputs& inputs);
// The same with another engine for the format (a test seam).
CalculationRun calculate(const FormatInputs& inputs, const MemoryCalculator& engine);

} // namespace SizingCalculation
