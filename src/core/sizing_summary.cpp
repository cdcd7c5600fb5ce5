#include "core/sizing_summary.h"

#include <string>

namespace {
// The engine's own texts of the figures that make disk and RAM.
const std::string k4XDiskResult = "Общий размер базы данных (DatabaseSizeEstimation)";
const std::string k4XRamResult = "Оперативная память - верхняя граница (Vmax)";
const std::string k3XDiskStep = "Общий размер базы данных (ОРБД)";
const std::string k3XRamStep = "Предельный размер кэша рабочего множества активных разделов";
} // namespace

FormatSummary summarizeRun(const CalculationRun& run)
{
    FormatSummary summary;
    summary.format = run.inputs.format;
    summary.total = run.report.totalSize;
    const bool is4X = run.inputs.format == StorageFormat::Format4X;

    for (const SourceConfig& config : run.report.sources) {
        SourceSummary source;
        source.number = config.sourceIndex;
        source.signalCount = config.itemCount;
        source.valuesPerSecond = config.piecesPerSecond;
        for (const MemoryResult& result : run.report.results) {
            if (result.sourceIndex != config.sourceIndex)
                continue;
            source.total += result.value;
            if (is4X && result.name == k4XDiskResult)
                source.disk = result.value;
            if (is4X && result.name == k4XRamResult)
                source.ram = result.value;
        }
        if (!is4X) {
            for (const CalculationStep& step : run.report.steps) {
                if (step.sourceIndex != config.sourceIndex)
                    continue;
                if (step.description == k3XDiskStep)
                    source.disk = step.value;
                if (step.description == k3XRamStep)
                    source.ram = step.value;
            }
        }
        summary.disk += source.disk;
        summary.ram += source.ram;
        summary.sources.append(source);
    }
    if (is4X)
        summary.ram += run.database.maxSize;
    return summary;
}
