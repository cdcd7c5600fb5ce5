/*
 * Carries the sources of one set of inputs over to another set's format and reports each number
 * that had to change. The target supplies everything except its source list, which is rebuilt from
 * the origin's sources in their order. Each value passes through one clamping helper, which
 * appends to the record list returned beside the new inputs.
 */
#include "source_copy.h"

#include <algorithm>

bool ClampedValue::operator==(const ClampedValue& other) const
{
    return sourceNumber == other.sourceNumber && dataType == other.dataType && field == other.field
        && from == other.from && to == other.to;
}

namespace {

// With a range of 1 to 100, a value of 120 comes back as 100 and leaves a record from 120 to 100;
// a value within the range leaves none.
template <typename T>
T clampInto(T value, T low, T high, ClampedValue::Field field, int number, const QString& type,
            QVector<ClampedValue>& clamped)
{
    // A NaN compares false everywhere and goes to the low end.
    const T bounded = value >= low ? std::min(value, high) : low;
    // This also holds for a NaN, which equals nothing, so its replacement is recorded too.
    if (bounded != value)
        clamped.append({number, type, field, static_cast<double>(value), static_cast<double>(bounded)});
    return bounded;
}

} // namespace

namespace SourceCopying {

SourceCopy copySources(const FormatInputs& origin, const FormatInputs& target)
{
    using Field = ClampedValue::Field;
    namespace R = SourceInputRanges;

    SourceCopy copy;
    copy.inputs = target;
    copy.inputs.sources.clear();
    const std::vector<DataTypeConfig>& table = dataTypeTable(target.format);

    for (const SourceInputs& from : origin.sources) {
        SourceInputs to = SourceInputs::withDefaults(target.format, from.number);
        // The origin's redundancy is not carried over.
        to.redundancy = 1;
        const int number = from.number;
        // The target's table drives the loop, so a type known only to the origin is dropped
        // without a record.
        for (const DataTypeConfig& config : table) {
            const auto row = from.dataTypes.constFind(config.key);
            DataTypeInput& into = to.dataTypes[config.key];
            // A type the origin lacks gets a zero count, or the defaults would add data the source
            // never had.
            if (row == from.dataTypes.constEnd()) {
                into.count = 0;
                continue;
            }
            into.count = clampInto(row->count, R::kMinCount, R::kMaxCount, Field::Count, number, config.key,
                                   copy.clamped);
            into.frequency = clampInto(row->frequency, R::kMinFrequency, R::kMaxFrequency, Field::Frequency,
                                       number, config.key, copy.clamped);
            // Only the string type has a length; the others keep the table's.
            if (config.isString)
                into.stringLength = clampInto(row->stringLength, config.minLength, config.maxLength,
                                              Field::StringLength, number, config.key, copy.clamped);
        }
        to.alarmsEnabled = from.alarmsEnabled;
        // The empty type marks a value of the whole source, not of one data type.
        to.alarmFrequency = clampInto(from.alarmFrequency, R::kMinAlarmFrequency, R::kMaxAlarmFrequency,
                                      Field::AlarmFrequency, number, QString(), copy.clamped);
        to.alarmSize = clampInto(from.alarmSize, R::kMinAlarmSize, R::kMaxAlarmSize, Field::AlarmSize, number,
                                 QString(), copy.clamped);
        copy.inputs.sources.append(to);
    }
    return copy;
}

} // namespace SourceCopying
