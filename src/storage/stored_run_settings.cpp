#include "storage/stored_run_settings.h"

#include "storage/settings_file_guard.h"
#include "storage/settings_manager.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <functional>

namespace StoredRunSettings {

QString filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/settings.ini");
}

namespace {

// Opens the file as QSettings, read only, and hands it to read; false when
// there is no file to read. Qt never decodes a value there itself.
bool readSettingsFile(const QString& path, const std::function<void(const QSettings&)>& read)
{
    // A FIFO or device would block or never end; a link is followed as the window follows it.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxFileSize)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = file.read(kMaxFileSize);
    file.close();

    const auto readFrom = [&read](const QString& iniPath) {
        // Only read: nothing is set, so nothing is ever written back.
        QSettings settings(iniPath, QSettings::IniFormat);
        settings.setIniCodec("UTF-8");
        read(settings);
    };
    QByteArray cleaned;
    if (SettingsFileGuard::findEncodedValues(text, &cleaned).isEmpty()) {
        readFrom(path);
        return true;
    }
    // Qt must never decode such values; it reads a cleaned copy instead,
    // which the temporary folder holds only while it is read.
    QTemporaryFile copy;
    if (!copy.open() || copy.write(cleaned) != cleaned.size() || !copy.flush())
        return false;
    readFrom(copy.fileName());
    return true;
}

} // namespace

RunSettingsByFormat read(const QString& path)
{
    RunSettingsByFormat settings = {RunSettings::defaults(StorageFormat::Format4X),
                                    RunSettings::defaults(StorageFormat::Format3X)};
    readSettingsFile(path, [&settings](const QSettings& stored) {
        settings = {SettingsManager::runSettingsFrom(stored, StorageFormat::Format4X),
                    SettingsManager::runSettingsFrom(stored, StorageFormat::Format3X)};
    });
    return settings;
}

QString rememberedLanguage(const QString& path)
{
    QString language;
    readSettingsFile(path, [&language](const QSettings& stored) {
        const QString value = stored.value(QLatin1String(kLanguageKey)).toString();
        if (value == QLatin1String("ru") || value == QLatin1String("en"))
            language = value;
    });
    return language;
}

} // namespace StoredRunSettings
