/*
 * Condenses a finished run into disk, RAM and total figures per source and for the whole database,
 * and supplies the one-line texts that explain them. summarizeRun makes one pass over the report's
 * sources and matches figures to each by sourceIndex. For 4X, disk and RAM come from the report's
 * results; for 3X, from its calculation steps. The database sums build up in the same pass, and
 * the shared cache is added after it.
 */
#include "core/sizing_summary.h"

#include <QCoreApplication>

QString sourceName(const FormatInputs& inputs, int number)
{
    for (const SourceInputs& source : inputs.sources) {
        // The first match wins, so a repeated number would get the name of the earlier source.
        if (source.number == number)
            return source.name;
    }
    return QString();
}

FormatSummary summarizeRun(const CalculationRun& run)
{
    FormatSummary summary;
    summary.format = run.inputs.format;
    // Taken from the report as it stands; the loop below never adds to it.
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
            // The total adds up every result of the source, while disk and RAM each pick out one
            // figure. In 4X, Vmax therefore counts in both total and RAM.
            source.total += result.value;
            if (is4X && result.id == FigureId::DatabaseSizeEstimation)
                source.disk = result.value;
            if (is4X && result.id == FigureId::Vmax)
                source.ram = result.value;
        }
        // A figure with no matching step leaves disk or RAM at 0; if an id repeats for a source,
        // the last step wins.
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
        summary.signalCount += source.signalCount;
        summary.valuesPerSecond += source.valuesPerSecond;
        summary.sources.append(source);
    }
    if (is4X) {
        // Added once, after the loop, and left out of each source's own RAM: with Vmax of 100 and
        // 150 and a max_size of 500, the database gets 750 while the sources keep 100 and 150.
        summary.sharedCache = run.database.maxSize;
        summary.ram += summary.sharedCache;
    }
    summary.storageDepth = run.database.storageDepth;
    // Every source of a run is given the run's coefficient.
    summary.coefString = run.report.sources.empty() ? run.inputs.settings.coefString
                                                    : run.report.sources.front().coefString;
    return summary;
}

namespace SizingSummaryText {

// The text is looked up on each call, so it follows the translator installed at that moment.
QString totalIncludes(StorageFormat format)
{
    if (format == StorageFormat::Format4X)
        return QCoreApplication::translate(
            "SizingSummary", "Сумма результатов источников: база данных (DatabaseSizeEstimation, уже со служебными "
                             "файлами), ещё раз служебные файлы (ServiceSizeEstimation) и Vmax — это не диск и не ОЗУ.");
    return QCoreApplication::translate("SizingSummary",
                                       "Сумма разделов и служебных данных источников (РАР + РХДАР + РФОИ + РСДАО): "
                                       "это диск; ОЗУ в него не входит.");
}

QString diskIncludes(StorageFormat format)
{
    if (format == StorageFormat::Format4X)
        return QCoreApplication::translate("SizingSummary", "DatabaseSizeEstimation всех источников: данные и "
                                                            "служебные файлы базы данных.");
    return QCoreApplication::translate("SizingSummary", "ОРБД всех источников: хранимые и служебные данные "
                                                        "(РХД + РСД).");
}

QString ramIncludes(StorageFormat format)
{
    if (format == StorageFormat::Format4X)
        return QCoreApplication::translate("SizingSummary",
                                           "Vmax всех источников и кэш max_size один раз на базу данных.");
    return QCoreApplication::translate("SizingSummary",
                                       "Кэш рабочего множества (workset_cache_limit) всех источников.");
}

} // namespace SizingSummaryText
