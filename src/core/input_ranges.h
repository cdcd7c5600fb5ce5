#pragma once

// The range and precision of every input field, in one place: the tabs, the
// settings dialog, the project file and the command line must all accept
// exactly the same values, or a file could hold a value the window cannot show.

#include "core/settings_table.h"
#include "core/storage_format.h"

#include <QString>

struct InputRange {
    double minimum = 0.0;
    double maximum = 0.0;
    int decimals = 0;

    bool contains(double value) const { return value >= minimum && value <= maximum; }
    // The value as the field's spin box would hold it (rounded to its decimals).
    double rounded(double value) const;
    // "1.00 … 1000.00": the limits as a file or command line writes them.
    QString text() const;
};

namespace InputRanges {

// One data-type row of a source.
inline constexpr InputRange kSignalCount{0, 10000000, 0};
// Slow signals write once in many seconds: a record a day is 1/86400; the
// fields show six decimals and hold the rate exactly (typed as a period).
inline constexpr InputRange kDataTypeFrequency{0.000001, 1000.0, 6};
// The string length range depends on the format (the data-type table's limits).
InputRange stringLength(StorageFormat format);

// The rates as project files of version 1 hold them: four decimals, read
// rounded to them as they always were.
inline constexpr InputRange kDataTypeFrequencyVersion1{0.0001, 1000.0, 4};
inline constexpr InputRange kAlarmFrequencyVersion1{0.0001, 10000.0, 4};

// Alarm history of a source.
inline constexpr InputRange kAlarmFrequency{0.000001, 10000.0, 6};
inline constexpr InputRange kAlarmSize{1.0, 10000.0, 2};

// 3X copies of a source.
inline constexpr InputRange kRedundancy{1, 10, 0};

// The number a source carries in the window; it only grows as sources are added.
inline constexpr InputRange kSourceNumber{1, 1000000, 0};
inline constexpr int kMaxSources = 40;

// Database parameters of 4X.
inline constexpr InputRange kChunkSize{1, 10000, 0};
// A 4X archive keeps at least its active depth (3 days).
inline constexpr InputRange kStorageDepth4X{3, 10000, 0};
inline constexpr InputRange kMaxCacheSize{1, 10000, 0};

// Database parameters of 3X.
inline constexpr InputRange kStorageDepth3X{1, 10000, 0};
inline constexpr InputRange kActiveStorageDepth{1, 1000, 0};
inline constexpr InputRange kCompressRatio{0.1, 10.0, 1};
inline constexpr InputRange kStorageTime{1, 1000000000, 0};
inline constexpr InputRange kDuration{1, 1000000000, 0};

// The settings that enter a run: the settings table's ranges.
inline constexpr InputRange kCoefString{kMinCoefString, kMaxCoefString, 0};
inline constexpr InputRange kSettingSize{kMinSettingSize, kMaxSettingSize, 0}; // key section, identifier, record sizes

// The plan view: capacities in decimal gigabytes (0 = not given), share kept free.
inline constexpr InputRange kCapacityGB{0.0, 10000000.0, 2};
inline constexpr InputRange kKeepFreePercent{0.0, 99.0, 0};

} // namespace InputRanges
