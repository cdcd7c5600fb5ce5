#include "storage/settings_manager.h"

#include "core/file_error_text.h"
#include "storage/private_files.h"
#include "storage/settings_file_guard.h"
#include "core/settings_table.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <cmath>
#include <exception>
#include <limits>

namespace {

Q_LOGGING_CATEGORY(lcSettings, "lumetra.settings")
const QString kSavePathKey = settingPath(SettingKey::ReportsSavePath);
const QString kAvgItemIdSizeKey = settingPath(SettingKey::AvgItemIdSize);
const QString kKeySectionSizeKey = settingPath(SettingKey::KeySectionSize);
const QString kCoefString4XKey = settingPath(SettingKey::CoefString4X);
const QString kCoefString3XKey = settingPath(SettingKey::CoefString3X);
const QString kReportsSubfolder = QStringLiteral("/Reports");

QString basesPrefix(const QString& format)
{
    return QStringLiteral("Settings") + format + QLatin1Char('/');
}

// A hand-edited "@Variant(...)" value is decoded by Qt with the element
// count it claims, so a few bytes can demand gigabytes and throw from
// inside QSettings. Every read goes through here: such a file then reads as
// if the key were absent instead of ending the program.
QVariant readValue(const QSettings& settings, const QString& key, const QVariant& fallback = QVariant())
{
    try {
        return settings.value(key, fallback);
    } catch (const std::exception& error) {
        qCWarning(lcSettings).noquote() << "Stored value cannot be read, using the default:" << key << error.what();
        return fallback;
    }
}

bool holdsKey(const QSettings& settings, const QString& key)
{
    try {
        return settings.contains(key);
    } catch (const std::exception& error) {
        qCWarning(lcSettings).noquote() << "Stored value cannot be read, using the default:" << key << error.what();
        return false;
    }
}

void writeFile(QSettings& settings)
{
    SettingsFileGuard::sync(settings);
}

// A relative folder would resolve against wherever the program was started.
bool isRelativeBasePath(const QString& path)
{
    if (path.isEmpty() || !QDir::isRelativePath(path))
        return false;
    qCWarning(lcSettings).noquote() << "Reports base path is relative, using the default folder:" << path;
    return true;
}

// QVariant narrows a stored number beyond the int range without a word
// (99999999999 would read as 1215752191, a plausible size); such a value
// reads as 0 like any other unusable one, so the validation reports it.
// A whole number written with a fraction ("32768.0", by hand or another
// tool) is that number.
int storedInt(const QSettings& settings, const QString& key)
{
    const QVariant stored = readValue(settings, key);
    bool ok = false;
    qlonglong value = stored.toLongLong(&ok);
    if (!ok) {
        const double number = stored.toDouble(&ok);
        if (!ok || !std::isfinite(number) || std::trunc(number) != number || std::fabs(number) > 1e18)
            return 0;
        value = static_cast<qlonglong>(number);
    }
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        qCWarning(lcSettings).noquote() << "Stored value is out of range:" << key << value;
        return 0;
    }
    return static_cast<int>(value);
}

// A key the file lacks reads as its default, as the window has it after
// initializeDefaults; only a reading without a store meets one.
int storedIntOrDefault(const QSettings& settings, SettingKey key)
{
    const QString path = settingPath(key);
    return holdsKey(settings, path) ? storedInt(settings, path) : settingDefinition(key).defaultValue;
}

QMap<QString, double> storedBases(const QSettings& settings, const QString& format,
                                  const QMap<QString, double>& defaults)
{
    const QString prefix = basesPrefix(format);
    QMap<QString, double> bases;
    for (const QString& typeKey : SettingsManager::BASE_TYPE_KEYS) {
        const double fallback = defaults.value(typeKey, 0.0);
        const QString key = prefix + typeKey;
        double size = fallback;
        if (holdsKey(settings, key)) {
            // A hand-edited file must not turn a record size into 0 unnoticed.
            bool ok = false;
            const double stored = readValue(settings, key).toDouble(&ok);
            if (ok && std::isfinite(stored))
                size = stored;
            else
                qCWarning(lcSettings).noquote() << "Stored record size is not a number, using the default:" << key;
        }
        bases.insert(typeKey, size);
    }
    return bases;
}
} // namespace

QString SettingsManager::settingsFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/settings.ini");
}

const QStringList SettingsManager::BASE_TYPE_KEYS = {
    QStringLiteral("string"), QStringLiteral("bool"), QStringLiteral("int1"),
    QStringLiteral("int2"),   QStringLiteral("int4"), QStringLiteral("int8"),
};

SettingsManager::SettingsManager(QObject* parent)
    : QObject(parent)
    , settings(SettingsFileGuard::prepare(settingsFilePath()), QSettings::IniFormat)
{
    SettingsFileGuard::guardDeferredWrites(settings);
    // Without an explicit codec Qt 5 reads hand-written non-ASCII paths as
    // Latin-1. Set before the first value is read: sections are parsed lazily.
    settings.setIniCodec("UTF-8");

    defaultValues.insert(kSavePathKey, QCoreApplication::applicationDirPath());

    // A failure shows up later as an unwritable settings file; nothing to do here.
    PrivateFiles::ensureFolder(QFileInfo(settings.fileName()).absolutePath());
}

QString SettingsManager::getDefaultReportPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/')
        + QCoreApplication::organizationName() + QLatin1Char('/') + QCoreApplication::applicationName();
}

bool SettingsManager::ensureReportDirectoryExists(const QString& path)
{
    // An empty path would otherwise resolve to the working directory.
    if (path.isEmpty() || !PrivateFiles::ensureFolder(path)) {
        qCWarning(lcSettings).noquote() << tr("Ошибка при создании каталога отчетов: ") + path;
        return false;
    }
    if (!QFileInfo(path).isWritable()) {
        qCWarning(lcSettings).noquote() << tr("Каталог отчетов недоступен для записи: ") + path;
        return false;
    }
    return true;
}

bool SettingsManager::ensureReportsSubfolderExists(const QString& basePath)
{
    if (!ensureReportDirectoryExists(basePath)) {
        qCWarning(lcSettings).noquote() << "Failed to create base directory:" << basePath;
        return false;
    }
    const QString reportsPath = basePath + kReportsSubfolder;
    const bool ok = ensureReportDirectoryExists(reportsPath);
    if (!ok)
        qCWarning(lcSettings).noquote() << "Failed to create Reports folder:" << reportsPath;
    return ok;
}

void SettingsManager::initializeDefaults()
{
    bool changed = false;
    for (auto it = defaultValues.cbegin(); it != defaultValues.cend(); ++it) {
        if (!holdsKey(settings, it.key())) {
            settings.setValue(it.key(), it.value());
            changed = true;
        }
    }
    if (changed)
        writeFile(settings);
}

void SettingsManager::initializeReportPath()
{
    const QString stored = readValue(settings, kSavePathKey).toString();
    if (!isRelativeBasePath(stored) && !stored.isEmpty() && QFileInfo(stored).isDir())
        return;

    const QStringList candidates = {
        getDefaultReportPath(),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/LumetraCalculator"),
    };
    for (const QString& candidate : candidates) {
        if (ensureReportDirectoryExists(candidate)) {
            ensureReportsSubfolderExists(candidate);
            store(kSavePathKey, candidate);
            return;
        }
    }
}

QString SettingsManager::getReportsSavePath() const
{
    return readValue(settings, kSavePathKey).toString();
}

QString SettingsManager::getReportsFullPath() const
{
    QString basePath = getReportsSavePath();
    if (basePath.isEmpty()) {
        qCWarning(lcSettings) << "Reports base path is empty";
        basePath = getDefaultReportPath();
    } else if (isRelativeBasePath(basePath)) {
        basePath = getDefaultReportPath();
    }
    if (basePath.isEmpty())
        return QString();
    // The caller finds out about a missing folder when it writes the file.
    ensureReportsSubfolderExists(basePath);
    return basePath + kReportsSubfolder;
}

void SettingsManager::setReportsSavePath(const QString& path)
{
    store(kSavePathKey, path);
    if (!path.isEmpty())
        ensureReportsSubfolderExists(path);
}

int SettingsManager::getAvgItemIdSize() const
{
    return storedInt(settings, kAvgItemIdSizeKey);
}

int SettingsManager::getKeySectionSize() const
{
    return storedInt(settings, kKeySectionSizeKey);
}

int SettingsManager::getCoefString4x() const
{
    return storedInt(settings, kCoefString4XKey);
}

int SettingsManager::getCoefString3x() const
{
    return storedInt(settings, kCoefString3XKey);
}

void SettingsManager::setAvgItemIdSize(int value)
{
    store(kAvgItemIdSizeKey, value);
}

void SettingsManager::setKeySectionSize(int value)
{
    store(kKeySectionSizeKey, value);
}

void SettingsManager::setCoefString4x(int value)
{
    store(kCoefString4XKey, value);
}

void SettingsManager::setCoefString3x(int value)
{
    store(kCoefString3XKey, value);
}

QMap<QString, QVariant> SettingsManager::tableDefaults()
{
    QMap<QString, QVariant> defaults;
    for (const SettingDefinition& definition : kSettingsTable) {
        if (definition.type == QMetaType::Int)
            defaults.insert(settingPath(definition.key), definition.defaultValue);
    }
    return defaults;
}

RunSettings SettingsManager::runSettings(StorageFormat format) const
{
    return runSettingsFrom(settings, format);
}

RunSettings SettingsManager::runSettingsFrom(const QSettings& settings, StorageFormat format)
{
    RunSettings run = RunSettings::defaults(format);
    const SettingKey coefKey = coefStringSetting(format);
    const int coefString = storedIntOrDefault(settings, coefKey);
    if (settingInRange(coefKey, coefString)) {
        run.coefString = coefString;
    } else {
        // A hand-edited file may hold anything; 0 would make every string free.
        qCWarning(lcSettings).noquote() << "Stored string coefficient is out of range, using the default:"
                                        << settingPath(coefKey) << coefString;
        run.coefString = settingDefinition(coefKey).defaultValue;
    }
    run.keySectionSize = storedIntOrDefault(settings, SettingKey::KeySectionSize);
    run.avgItemIdSize = storedIntOrDefault(settings, SettingKey::AvgItemIdSize);
    QMap<QString, double> builtIn;
    for (const DataTypeConfig& config : dataTypeTable(format))
        builtIn.insert(config.key, config.recordSize);
    run.recordSizes = storedBases(settings, storageFormatName(format), builtIn);
    return run;
}

void SettingsManager::setRunSettings(StorageFormat format, const RunSettings& run)
{
    settings.setValue(settingPath(coefStringSetting(format)), run.coefString);
    if (format == StorageFormat::Format4X)
        settings.setValue(kKeySectionSizeKey, run.keySectionSize);
    else
        settings.setValue(kAvgItemIdSizeKey, run.avgItemIdSize);
    // Whole numbers, as the dialog's spin boxes write them.
    const QString prefix = basesPrefix(storageFormatName(format));
    for (auto it = run.recordSizes.cbegin(); it != run.recordSizes.cend(); ++it) {
        if (BASE_TYPE_KEYS.contains(it.key()))
            settings.setValue(prefix + it.key(), qRound(it.value()));
    }
    writeFile(settings);
}

double SettingsManager::getDefaultValue(QString key) const
{
    // The save path default is text, not a number.
    bool ok = false;
    const double value = defaultValues.value(key).toDouble(&ok);
    return ok ? value : 0.0;
}

void SettingsManager::setDefaultBases(QMap<QString, double>& target,
                                      std::vector<DataTypeConfig>& configs)
{
    for (const DataTypeConfig& config : configs)
        target.insert(config.key, config.recordSize);
}

void SettingsManager::setDefaultBases4X(std::vector<DataTypeConfig> configs)
{
    setDefaultBases(defaultBases4X, configs);
}

void SettingsManager::setDefaultBases3X(std::vector<DataTypeConfig> configs)
{
    setDefaultBases(defaultBases3X, configs);
}

QMap<QString, double> SettingsManager::getBases(QString format, const QMap<QString, double>& defaults) const
{
    return storedBases(settings, format, defaults);
}

QMap<QString, double> SettingsManager::getBases4X() const
{
    return getBases(storageFormatName(StorageFormat::Format4X), defaultBases4X);
}

QMap<QString, double> SettingsManager::getBases3X() const
{
    return getBases(storageFormatName(StorageFormat::Format3X), defaultBases3X);
}

QMap<QString, double> SettingsManager::getDefaultBases(QString format) const
{
    // Exact name only: "4x" has always meant the 3X table here.
    return format == storageFormatName(StorageFormat::Format4X) ? defaultBases4X : defaultBases3X;
}

QString SettingsManager::recordSizeKey(StorageFormat format, const QString& typeKey)
{
    return basesPrefix(storageFormatName(format)) + typeKey;
}

bool SettingsManager::storeChanges(const QMap<QString, QVariant>& changes, QString* reason)
{
    if (changes.isEmpty())
        return true;
    const QString name = settings.fileName();
    const QString folder = QFileInfo(name).absolutePath();
    // Room for the whole file as it will be; a read-only or full disk is
    // found before any value is set, since Qt keeps the values of a failed
    // write pending and a later write of any value would take them along.
    const qint64 room = QFileInfo(name).size() + 4096;
    int error = PrivateFiles::probeFolderWrite(folder, room);
    if (error == 0) {
        // Its own QSettings: Qt keeps an object's first failure as its status.
        // Qt re-reads the file on writing and writes only what was set here.
        QSettings writer(name, QSettings::IniFormat);
        writer.setIniCodec("UTF-8");
        QMap<QString, QVariant> before;
        for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
            before.insert(it.key(), holdsKey(writer, it.key()) ? readValue(writer, it.key()) : QVariant());
            writer.setValue(it.key(), it.value());
        }
        if (SettingsFileGuard::sync(writer))
            return true;
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (it.value().isValid())
                writer.setValue(it.key(), it.value());
            else
                writer.remove(it.key());
        }
        error = PrivateFiles::probeFolderWrite(folder, room);
    }
    *reason = error != 0 ? fileErrorText(error) : tr("файл не удалось записать");
    qCWarning(lcSettings).noquote() << "Settings not saved:" << settingsFilePath() << *reason;
    return false;
}

QVariant SettingsManager::getValue(const QString& key, const QVariant& defaultValue) const
{
    return readValue(settings, key, defaultValue);
}

void SettingsManager::setValue(const QString& key, const QVariant& value)
{
    store(key, value);
}

bool SettingsManager::contains(const QString& key) const
{
    return holdsKey(settings, key);
}

void SettingsManager::store(const QString& key, const QVariant& value)
{
    settings.setValue(key, value);
    writeFile(settings);
}
