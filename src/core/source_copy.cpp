/*
 * Builds the target format's inputs from another format's sources. copySources starts each source
 * from the target's defaults, then overwrites the name, data-type rows and alarms with the
 * origin's values. Each number passes through clampInto, which returns the fitted value and
 * appends any change to the copy's list.
 */
#include "core/source_copy.h"

#include <algorithm>

// Compares the doubles exactly, so an entry whose original value was NaN equals nothing, not even
// itself.
bool ClampedValue::operator==(const ClampedValue& other) const
{
    return sourceNumber == other.sourceNumber && dataType == other.dataType && field == other.field
        && from == other.from && to == other.to;
}

namespace {

// The value inside the range, as the field would hold it; a change is listed.
template <typename T>
T clampInto(T value, const InputRange& range, ClampedValue::Field field, int number, const QString& type,
            QVector<ClampedValue>& clamped)
{
    const double original = static_cast<double>(value);
    // A NaN compares false everywhere and goes to the low end.
    const double bounded =
        range.rounded(original >= range.minimum ? std::min(original, range.maximum) : range.minimum);
    // Compared after rounding, so a value inside the limits is listed too if rounding changed it.
    // NaN differs from everything and is listed as well.
    if (bounded != original)
        clamped.append({number, type, field, original, bounded});
    return static_cast<T>(bounded);
}

} // namespace

namespace SourceCopying {

SourceCopy copySources(const FormatInputs& origin, const FormatInputs& target)
{
    using Field = ClampedValue::Field;
    namespace R = InputRanges;
    const InputRange stringLength = R::stringLength(target.format);

    SourceCopy copy;
    // Copying the whole target first keeps its database parameters and settings; only the sources
    // are emptied.
    copy.inputs = target;
    copy.inputs.sources.clear();
    const std::vector<DataTypeConfig>& table = dataTypeTable(target.format);

    for (const SourceInputs& from : origin.sources) {
        SourceInputs to = SourceInputs::withDefaults(target.format, from.number);
        to.redundancy = 1;
        to.name = from.name;
        const int number = from.number;
        // The target's table drives the loop, so a type known only to the origin is dropped
        // without an entry in the list.
        for (const DataTypeConfig& config : table) {
            const auto row = from.dataTypes.constFind(config.key);
            DataTypeInput& into = to.dataTypes[config.key];
            if (row == from.dataTypes.constEnd()) {
                // Without this the default count would remain and size signals the origin doesn't
                // have. The frequency and length keep their defaults.
                into.count = 0;
                continue;
            }
            into.count = clampInto(row->count, R::kSignalCount, Field::Count, number, config.key, copy.clamped);
            into.frequency =
                clampInto(row->frequency, R::kDataTypeFrequency, Field::Frequency, number, config.key, copy.clamped);
            // Only the string type has a length; the others keep the table's.
            if (config.isString)
                into.stringLength =
                    clampInto(row->stringLength, stringLength, Field::StringLength, number, config.key, copy.clamped);
        }
        to.alarmsEnabled = from.alarmsEnabled;
        // Alarm values are fitted even when alarms are off, so they can appear in the list then
        // too.
        to.alarmFrequency =
            clampInto(from.alarmFrequency, R::kAlarmFrequency, Field::AlarmFrequency, number, QString(), copy.clamped);
        to.alarmSize = clampInto(from.alarmSize, R::kAlarmSize, Field::AlarmSize, number, QString(), copy.clamped);
        copy.inputs.sources.append(to);
    }
    return copy;
}

} // namespace SourceCopying
