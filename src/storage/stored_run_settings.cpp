#include "storage/stored_run_settings.h"

#include "storage/settings_file_guard.h"
#include "storage/settings_manager.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

RunSettingsByFormat readFrom(const QString& iniPath)
{
    // Only read: nothing is set, so nothing is ever written back.
    QSettings settings(iniPath, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    return {SettingsManager::runSettingsFrom(settings, StorageFormat::Format4X),
            SettingsManager::runSettingsFrom(settings, StorageFormat::Format3X)};
}

} // namespace

namespace StoredRunSettings {

QString filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/settings.ini");
}

RunSettingsByFormat read(const QString& path)
{
    const RunSettingsByFormat defaults = {RunSettings::defaults(StorageFormat::Format4X),
                                          RunSettings::defaults(StorageFormat::Format3X)};
    // A FIFO or device would block or never end; a link is followed as the window follows it.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > SettingsFileGuard::kMaxFileSize)
        return defaults;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return defaults;
    const QByteArray text = file.read(SettingsFileGuard::kMaxFileSize);
    file.close();

    QByteArray cleaned;
    if (SettingsFileGuard::findEncodedValues(text, &cleaned).isEmpty())
        return readFrom(path);
    // Qt must never decode such values; it reads a cleaned copy instead,
    // which the temporary folder holds only while it is read.
    QTemporaryFile copy;
    if (!copy.open() || copy.write(cleaned) != cleaned.size() || !copy.flush())
        return defaults;
    return readFrom(copy.fileName());
}

} // namespace StoredRunSettings
