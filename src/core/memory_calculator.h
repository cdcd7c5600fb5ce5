#pragma once

// Calculation engine: the records that carry a calculation's inputs and
// outcome, the formula-text helpers and the two format calculators.
// Sizes are megabytes of 1,048,576 bytes unless a step's unit says otherwise;
// every text member is UTF-8.

#include "core/figure_ids.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Parameters of one data source.
struct SourceConfig {
    int itemCount = 0;
    int redundancyScaleFactor = 1;
    double piecesPerSecond = 1157.0;
    double avgRecordSize = 25.0;
    double avgAlarmDataSize = 0.0;
    bool alarmsEnabled = false;
    double alarmFrequency = 0.0;
    std::int64_t uncompressedSize = 0;
    int coefString = 0;
    int sourceIndex = 1;

    // Throws std::invalid_argument with a translated message when a count or
    // size is out of range (NaN included).
    void validate() const;
};

// Database-wide parameters; each format reads only the fields it uses, but
// all of them are validated.
struct DatabaseConfig {
    int storageDepth = 1000;
    int activeStorageDepth = 3;
    double compressRatio = 1.0;
    int chunkSize = 128;
    int storageTime = 1;
    double duration = 0.0;
    double avgItemIdSize = 40.0;
    int keySectionSize = 32768;
    int maxSize = 128;

    // Throws std::invalid_argument with a translated message.
    void validate() const;
};

// One data-type row of one source as it enters the report.
struct DataTypeInfo {
    int sourceIndex = 0;
    std::string name;
    int count = 0;
    double recordSize = 0.0;
    double frequency = 0.0;
    int stringLength = 0;

    DataTypeInfo() = default;
    DataTypeInfo(int sourceIndex, std::string name, int count, double recordSize, double frequency,
                 int stringLength);
};

// One recorded step: description, formula text and value. Readers find a
// step by its id; the description is only shown.
struct CalculationStep {
    int sourceIndex = 0;
    std::string description;
    std::string formula;
    double value = 0.0;
    std::string unit;
    bool isApproximate = false;
    FigureId id = FigureId::None;

    CalculationStep() = default;
    CalculationStep(int sourceIndex, std::string description, std::string formula, double value,
                    std::string unit, bool isApproximate, FigureId id = FigureId::None);
};

// One named size (MB) in the result list, with the id of its step.
struct MemoryResult {
    int sourceIndex = 0;
    std::string name;
    double value = 0.0;
    FigureId id = FigureId::None;

    MemoryResult() = default;
    MemoryResult(int sourceIndex, std::string name, double value, FigureId id = FigureId::None);
};

// The whole outcome of one calculation run over all sources of a format.
struct CalculationReport {
    std::vector<CalculationStep> steps;
    std::vector<MemoryResult> results;
    std::vector<DataTypeInfo> dataTypes;
    std::vector<SourceConfig> sources;
    double totalSize = 0.0;
    std::string version;
    std::map<int, std::string> sourceNames; // UTF-8, by source number; unnamed sources are absent
};

namespace MemoryCalc {
namespace Utils {

// Formats value in fixed notation with `precision` decimals, rounding up at
// the last shown decimal unless the value is within 1e-9 of it (classic
// locale, no grouping).
std::string formatNumber(double value, int precision);

// Frequencies are entered with up to four decimals; a sum of slow signals
// such as 0.0003 must not print as 0.0.
inline constexpr int kFrequencyDecimals = 4;

// The decimals a frequency needs: `precision` when that shows it exactly or
// with two significant digits, otherwise the fewest up to kFrequencyDecimals
// that do (or that many).
int frequencyDecimals(double value, int precision);

// Builds a formula text; every operation appends and returns the builder.
class FormulaBuilder {
public:
    FormulaBuilder& append(std::string_view text);
    FormulaBuilder& operator<<(std::string_view text) { return append(text); }
    // Numbers go through addValue; a literal 0 must not turn into a null text.
    FormulaBuilder& append(std::nullptr_t) = delete;
    FormulaBuilder& operator<<(std::nullptr_t) = delete;

    FormulaBuilder& addValue(double value, int precision);
    // A frequency with at least `precision` decimals and as many more as it needs.
    FormulaBuilder& addFrequency(double value, int precision);
    FormulaBuilder& addEquals();   // " = "
    FormulaBuilder& addMultiply(); // " × "
    FormulaBuilder& addDivide();   // " / "
    FormulaBuilder& addPlus();     // " + "

    const std::string& str() const { return text_; }

private:
    std::string text_;
};

} // namespace Utils
} // namespace MemoryCalc

// Stateless calculator of one database format.
class MemoryCalculator {
public:
    virtual ~MemoryCalculator() = default;

    // Validates both records (throwing std::invalid_argument before anything
    // is recorded), then appends the source's steps and results to report
    // and adds the results to report.totalSize.
    virtual void calculateWithReport(CalculationReport& report, const SourceConfig& source,
                                     const DatabaseConfig& database) const = 0;

    // Runs one source with default parameters and the given signal count
    // (truncated toward zero) into a new report.
    virtual std::unique_ptr<CalculationReport> calculateWithReport(double itemCount) const;

    // The results of calculateWithReport(itemCount).
    std::vector<MemoryResult> calculate(double itemCount) const;

    // "4X" or "3X".
    virtual std::string getVersion() const = 0;

    // Test seam: every step's description and every result's name becomes
    // what the function returns for the figure's id and its own text, so a
    // test can reword them all. An empty function restores the texts.
    using TextSeam = std::function<std::string(FigureId id, const std::string& text)>;
    static void setTextSeam(TextSeam seam);

protected:
    MemoryCalculator() = default;
    MemoryCalculator(const MemoryCalculator&) = default;
    MemoryCalculator& operator=(const MemoryCalculator&) = default;

    // Appends one step; its approximate flag follows from value alone.
    void addStep(CalculationReport& report, int sourceIndex, FigureId id, const std::string& description,
                 const std::string& formula, double value, const std::string& unit) const;

    // Appends one result and adds its value to the report total.
    void addResult(CalculationReport& report, int sourceIndex, FigureId id, const std::string& name,
                   double value) const;
};

class MemoryCalculator4X : public MemoryCalculator {
public:
    using MemoryCalculator::calculateWithReport;

    void calculateWithReport(CalculationReport& report, const SourceConfig& source,
                             const DatabaseConfig& database) const override;
    std::string getVersion() const override;

    // Records the object registry, transaction log, service and database
    // size steps (and their two results), given the stored data size.
    void calculateServiceFiles(CalculationReport& report, const SourceConfig& source,
                               const DatabaseConfig& database, double dataSize) const;

    // Vmax = itemCount / keySectionSize × chunkSize × 1.5.
    double calculateOperationalMemory(const SourceConfig& source, const DatabaseConfig& database) const;
};

class MemoryCalculator3X : public MemoryCalculator {
public:
    struct StoragePartitions {
        double archivePartitionSize = 0.0;
        double activePartitionSize = 0.0;
    };

    struct ServiceData {
        double mainIndexFileSize = 0.0;
        double activeAreasServiceDataSize = 0.0;
    };

    using MemoryCalculator::calculateWithReport;

    void calculateWithReport(CalculationReport& report, const SourceConfig& source,
                             const DatabaseConfig& database) const override;
    std::string getVersion() const override;

    void calculateDailyVolumes(CalculationReport& report, const SourceConfig& source) const;
    StoragePartitions calculateStoragePartitions(CalculationReport& report, const SourceConfig& source,
                                                 const DatabaseConfig& database) const;
    ServiceData calculateServiceData(CalculationReport& report, const SourceConfig& source,
                                     const DatabaseConfig& database) const;
    void calculateFinalResults(CalculationReport& report, int sourceIndex, const StoragePartitions& partitions,
                               const ServiceData& serviceData) const;

    double calculatePerDayVolumeSize(const SourceConfig& source) const;
    double calculatePerDayAlarmVolumeSize(const SourceConfig& source) const;
    double calculateTotalPerDayVolumeSize(const SourceConfig& source) const;
    double calculateArchivePartition(const SourceConfig& source, const DatabaseConfig& database) const;
    double calculateActiveDataPartition(const SourceConfig& source, const DatabaseConfig& database) const;
    double calculateMainIndexFile(const SourceConfig& source, const DatabaseConfig& database) const;
    double calculateActiveAreasServiceData(const SourceConfig& source) const;

private:
    void recordUncompressedSize(CalculationReport& report, const SourceConfig& source,
                                const DatabaseConfig& database) const;
    void recordWorkingSetCacheLimit(CalculationReport& report, const SourceConfig& source) const;
    void recordQueueStorage(CalculationReport& report, const SourceConfig& source,
                            const DatabaseConfig& database) const;
};
