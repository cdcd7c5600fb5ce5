#include "core/growth_model.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcGrowth, "lumetra.growth", QtInfoMsg)

namespace {
SourceGrowth readSource(const CalculationReport& report, int number, bool is4X)
{
    SourceGrowth growth;
    growth.number = number;
    double valueDay = 0.0;
    double alarmDay = 0.0;
    bool hasTotalDay = false;
    for (const CalculationStep& step : report.steps) {
        if (step.sourceIndex != number)
            continue;
        if (is4X) {
            if (step.id == FigureId::PerDayVolumeSizeEstimation)
                growth.dailyVolume = step.value;
            else if (step.id == FigureId::ServiceSizeEstimation)
                growth.serviceFiles = step.value;
            continue;
        }
        switch (step.id) {
        case FigureId::PerDayValueHistorySize: valueDay = step.value; break;
        case FigureId::PerDayAlarmSize: alarmDay = step.value; break;
        case FigureId::TotalPerDayVolume:
            growth.dailyVolume = step.value;
            hasTotalDay = true;
            break;
        case FigureId::PHDAR: growth.activePartition = step.value; break;
        case FigureId::RFOI: growth.mainIndex = step.value; break;
        case FigureId::RSDAO: growth.activeAreasService = step.value; break;
        default: break;
        }
    }
    // Without alarms the engine records no total: the value history alone
    // (plus an alarm volume of 0) is what the archive was sized from.
    if (!is4X && !hasTotalDay)
        growth.dailyVolume = valueDay + alarmDay;
    return growth;
}
} // namespace

GrowthModel::GrowthModel(const CalculationRun& run)
    : format_(run.inputs.format)
    , storageDepth_(run.database.storageDepth)
    , activeDepth_(run.inputs.format == StorageFormat::Format3X ? run.database.activeStorageDepth : 0)
    , compressRatio_(run.database.compressRatio)
{
    const bool is4X = format_ == StorageFormat::Format4X;
    for (const SourceConfig& source : run.report.sources)
        sources_.append(readSource(run.report, source.sourceIndex, is4X));
    qCDebug(lcGrowth) << storageFormatName(format_) << "growth of" << sources_.size() << "sources over"
                      << storageDepth_ << "days";
}

double GrowthModel::sourceDiskAt(int position, int day) const
{
    const SourceGrowth& source = sources_.at(position);
    const int days = std::clamp(day, 0, storageDepth_);
    // Each sum is written in the engine's order, so that at full depth the
    // figure is the step's own value to the last bit.
    if (format_ == StorageFormat::Format4X)
        return days * source.dailyVolume + source.serviceFiles;
    const int archiveDays = std::max(0, days - activeDepth_);
    const double archive = source.dailyVolume * archiveDays / compressRatio_;
    const double stored = archive + source.activePartition;
    const double service = source.mainIndex + source.activeAreasService;
    return stored + service;
}

double GrowthModel::diskAt(int day) const
{
    double total = 0.0;
    for (int i = 0; i < sources_.size(); ++i)
        total += sourceDiskAt(i, day);
    return total;
}

int GrowthModel::firstDayAbove(double limitMB) const
{
    if (!(diskAt(storageDepth_) > limitMB))
        return -1;
    // Disk use never falls from one day to the next: find the first day over.
    int low = 0;
    int high = storageDepth_;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (diskAt(middle) > limitMB)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}
