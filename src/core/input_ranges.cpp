#include "core/input_ranges.h"

#include "core/data_type_table.h"

#include <cmath>

double InputRange::rounded(double value) const
{
    // QDoubleSpinBox rounds through the same text form; doing it alike keeps
    // a value read from a file equal to what the field then holds.
    // A whole number below 2^53 reads back unchanged at any precision; most
    // values of a project are such, and skip the text.
    if (std::trunc(value) == value && std::fabs(value) < 9007199254740992.0)
        return value;
    return QString::number(value, 'f', decimals).toDouble();
}

QString InputRange::text() const
{
    return QString::number(minimum, 'f', decimals) + QStringLiteral(" \u2026 ") + QString::number(maximum, 'f', decimals);
}

namespace InputRanges {

InputRange stringLength(StorageFormat format)
{
    for (const DataTypeConfig& config : dataTypeTable(format)) {
        if (config.isString)
            return {static_cast<double>(config.minLength), static_cast<double>(config.maxLength), 0};
    }
    return {1, 1, 0};
}

} // namespace InputRanges
