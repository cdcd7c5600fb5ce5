#include "core/sizing_summary.h"

QString sourceName(const FormatInputs& inputs, int number)
{
    for (const SourceInputs& source : inputs.sources) {
        if (source.number == number)
            return source.name;
    }
    return QString();
}

FormatSummary summarizeRun(const CalculationRun& run)
{
    FormatSummary summary;
    summary.format = run.inputs.format;
    summary.total = run.report.totalSize;
    const bool is4X = run.inputs.format == StorageFormat::Format4X;

    for (const SourceConfig& config : run.report.sources) {
        SourceSummary source;
        source.number = config.sourceIndex;
        source.name = sourceName(run.inputs, config.sourceIndex);
        source.signalCount = config.itemCount;
        source.valuesPerSecond = config.piecesPerSecond;
        for (const MemoryResult& result : run.report.results) {
            if (result.sourceIndex != config.sourceIndex)
                continue;
            source.total += result.value;
            if (is4X && result.id == FigureId::DatabaseSizeEstimation)
                source.disk = result.value;
            if (is4X && result.id == FigureId::Vmax)
                source.ram = result.value;
        }
        if (!is4X) {
            for (const CalculationStep& step : run.report.steps) {
                if (step.sourceIndex != config.sourceIndex)
                    continue;
                if (step.id == FigureId::ORBD)
                    source.disk = step.value;
                if (step.id == FigureId::WorksetCacheLimit)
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
