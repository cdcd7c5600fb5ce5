#pragma once

// Carries one format's sources into the other, so that both formats can be
// sized for the same installation: the data-type rows and the alarms are
// copied, the values are brought into the target tab's ranges
// (InputRanges), and every
// value that had to change is listed.

#include "core/input_ranges.h"
#include "core/sizing_inputs.h"

#include <QString>
#include <QVector>

// One value that did not fit the target's range.
struct ClampedValue {
    enum class Field { Count, Frequency, StringLength, AlarmFrequency, AlarmSize };
    int sourceNumber = 0;
    QString dataType; // the type key; empty for the alarm fields
    Field field = Field::Count;
    double from = 0.0;
    double to = 0.0;

    bool operator==(const ClampedValue& other) const;
};

struct SourceCopy {
    FormatInputs inputs; // the target with its sources replaced
    QVector<ClampedValue> clamped;
};

namespace SourceCopying {

// `target` with its sources replaced by those of `origin` (numbers kept).
// The database parameters and settings of `target` stay as they are; 3X
// sources get redundancy 1, as nothing in 4X says otherwise.
SourceCopy copySources(const FormatInputs& origin, const FormatInputs& target);

} // namespace SourceCopying
