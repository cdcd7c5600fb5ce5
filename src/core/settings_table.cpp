#include "core/settings_table.h"

const SettingDefinition& settingDefinition(SettingKey key)
{
    for (const SettingDefinition& definition : kSettingsTable) {
        if (definition.key == key)
            return definition;
    }
    // Every key has a row; the first is as good as any for an impossible one.
    return kSettingsTable.front();
}

QString settingPath(SettingKey key)
{
    const SettingDefinition& definition = settingDefinition(key);
    return QLatin1String(definition.group) + QLatin1Char('/') + QLatin1String(definition.name);
}

bool settingInRange(SettingKey key, int value)
{
    const SettingDefinition& definition = settingDefinition(key);
    return value >= definition.minimum && value <= definition.maximum;
}

SettingKey coefStringSetting(StorageFormat format)
{
    return format == StorageFormat::Format4X ? SettingKey::CoefString4X : SettingKey::CoefString3X;
}

