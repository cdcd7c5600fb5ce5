#pragma once

// Disk use of a finished run against time, taken from the run's own steps so
// that at full storage depth it is exactly the disk figure of the summary.
//   4X, per source: service files (ServiceSizeEstimation) from day 0, plus
//   min(d, D) days of the daily volume (PerDayVolumeSizeEstimation).
//   3X, per source: the main index (РФОИ), the active areas' service data
//   (РСДАО) and the active partition (РХДАР) from day 0, plus the archive
//   (РАР): the daily volume × max(0, min(d, D) − A) / CompressRatio.
// Sizes in MB of 1,048,576 bytes; d counts whole days from the start.

#include "core/sizing_inputs.h"
#include "core/storage_format.h"

#include <QVector>

// One source's terms, as its steps give them.
struct SourceGrowth {
    int number = 0;
    double dailyVolume = 0.0; // 4X: PerDayVolumeSizeEstimation; 3X: the total daily volume
    double serviceFiles = 0.0; // 4X only
    double mainIndex = 0.0; // 3X only, and the three below
    double activeAreasService = 0.0;
    double activePartition = 0.0;
};

class GrowthModel {
public:
    GrowthModel() = default;
    explicit GrowthModel(const CalculationRun& run);

    StorageFormat format() const { return format_; }
    int storageDepth() const { return storageDepth_; }
    // 3X only: the days held in the active partition before the archive starts; 0 for 4X.
    int activeDepth() const { return activeDepth_; }
    const QVector<SourceGrowth>& sources() const { return sources_; }

    // The disk use of one source (by position) and of the whole database on day `day`.
    double sourceDiskAt(int position, int day) const;
    double diskAt(int day) const;

    // The first day on which the disk use exceeds limitMB, or -1 when it
    // stays within it up to full depth (and therefore for ever).
    int firstDayAbove(double limitMB) const;

private:
    StorageFormat format_ = StorageFormat::Format4X;
    int storageDepth_ = 0;
    int activeDepth_ = 0;
    double compressRatio_ = 1.0;
    QVector<SourceGrowth> sources_;
};
