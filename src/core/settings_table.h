#pragma once

// Every stored setting once: its place in the settings file, its type, its
// default and the range the dialog offers and a run accepts. The store, the
// settings dialog and the reading for a run all take them from here.

#include "core/storage_format.h"

#include <QMetaType>
#include <QString>

#include <array>

enum class SettingKey { ReportsSavePath, AvgItemIdSize, KeySectionSize, CoefString4X, CoefString3X };

struct SettingDefinition {
    SettingKey key;
    const char* group;
    const char* name;
    QMetaType::Type type;
    // Numbers only; the save path's default is the program's folder, known at run time.
    int defaultValue;
    int minimum;
    int maximum;
};

// A UTF-8 character takes up to four bytes (Cyrillic 2, CJK 3, emoji 4).
constexpr int kMinCoefString = 1;
constexpr int kMaxCoefString = 4;
// The sizes a user may set: key section, identifier and per-type record sizes.
constexpr int kMinSettingSize = 1;
constexpr int kMaxSettingSize = 1000000;

constexpr std::array<SettingDefinition, 5> kSettingsTable = {{
    {SettingKey::ReportsSavePath, "Reports", "SavePath", QMetaType::QString, 0, 0, 0},
    {SettingKey::AvgItemIdSize, "Settings", "avgItemIdSize", QMetaType::Int, 40, kMinSettingSize, kMaxSettingSize},
    {SettingKey::KeySectionSize, "Settings", "keySectionSize", QMetaType::Int, 32768, kMinSettingSize,
     kMaxSettingSize},
    {SettingKey::CoefString4X, "Settings", "coefString4X", QMetaType::Int, 1, kMinCoefString, kMaxCoefString},
    {SettingKey::CoefString3X, "Settings", "coefString3X", QMetaType::Int, 1, kMinCoefString, kMaxCoefString},
}};

const SettingDefinition& settingDefinition(SettingKey key);

// "group/name", the key in the settings file.
QString settingPath(SettingKey key);

// Whether value lies in the setting's range.
bool settingInRange(SettingKey key, int value);

SettingKey coefStringSetting(StorageFormat format);
