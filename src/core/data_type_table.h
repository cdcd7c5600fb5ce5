#pragma once

#include "core/storage_format.h"

#include <QString>

#include <vector>

// One entry of a format's data-type table. Only recordSize may change at run
// time (the settings hold one per type); everything else is fixed.
struct DataTypeConfig {
    QString key;
    QString label;
    double recordSize = 0.0;
    bool isString = false;
    int defaultCount = 0;
    double defaultFrequency = 0.0;
    int defaultLength = 0;
    int minLength = 0;
    int maxLength = 0;
    QString displayName;
};

extern const std::vector<DataTypeConfig> kDataTypeConfigs4X;
extern const std::vector<DataTypeConfig> kDataTypeConfigs3X;

// The built-in table of a format.
const std::vector<DataTypeConfig>& dataTypeTable(StorageFormat format);
