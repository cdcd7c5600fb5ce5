/*
 * Holds the built-in data-type tables of the two formats and picks one by format. Rows are filled
 * by position in the field order of DataTypeConfig, so a field added in the middle of the struct
 * shifts the values after it.
 */
#include "core/data_type_table.h"

const std::vector<DataTypeConfig> kDataTypeConfigs4X = {
    {"string", "string:", 13.0, true, 0, 1.0, 10, 1, 10000, "string"},
    {"bool", "bool:", 5.0, false, 0, 1.0, 0, 0, 0, "bool"},
    {"int1", "int1/uint1:", 6.0, false, 0, 1.0, 0, 0, 0, "int1/uint1"},
    {"int2", "int2/uint2:", 7.0, false, 0, 1.0, 0, 0, 0, "int2/uint2"},
    {"int4", "int4/uint4/float:", 9.0, false, 0, 1.0, 0, 0, 0, "int4/uint4/float"},
    {"int8", "int8/uint8/double:", 13.0, false, 1000, 100.0, 0, 0, 0, "int8/uint8/double"},
};

// Unlike the 4X table, the rows that are not strings also carry the 1 to 1000 length range.
const std::vector<DataTypeConfig> kDataTypeConfigs3X = {
    {"string", "string:", 21.0, true, 0, 1.0, 20, 1, 1000, "string"},
    {"bool", "bool:", 17.0, false, 0, 1.0, 0, 1, 1000, "bool"},
    {"int1", "int1/uint1:", 18.0, false, 0, 1.0, 0, 1, 1000, "int1/uint1"},
    {"int2", "int2/uint2:", 19.0, false, 0, 1.0, 0, 1, 1000, "int2/uint2"},
    {"int4", "int4/uint4/float:", 21.0, false, 0, 1.0, 0, 1, 1000, "int4/uint4/float"},
    // The report has always shown this name; keep it as it is.
    {"int8", "int8/uint8/double:", 25.0, false, 1000, 100.0, 0, 1, 1000, "int8/uint8/dooble"},
};

// Any value other than Format4X gets the 3X table. The reference is to a global, so no copy is
// made.
const std::vector<DataTypeConfig>& dataTypeTable(StorageFormat format)
{
    return format == StorageFormat::Format4X ? kDataTypeConfigs4X : kDataTypeConfigs3X;
}
