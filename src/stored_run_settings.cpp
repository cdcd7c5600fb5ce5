/*
 * Builds the run settings of one storage format from an INI file, starting from that format's
 * built-in defaults. read() overwrites a field where the file holds a usable value, so a missing
 * file or key leaves the default standing. Both storedInt() and the record-size loop fetch through
 * readValue(), which turns an exception during the lookup into an invalid QVariant, the same
 * answer as for an absent key.
 */
#include "stored_run_settings.h"

#include <QDebug>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <cmath>
#include <exception>
#include <limits>

namespace {

// A hand-edited "@Variant(...)" value can throw from inside QSettings; it then
// reads as absent, as in the settings store.
QVariant readValue(const QSettings& settings, const QString& key)
{
    try {
        return settings.value(key);
    } catch (const std::exception& error) {
        qWarning().noquote() << "Stored value cannot be read, using the default:" << key << error.what();
        return QVariant();
    }
}

// An absent key gives the fallback, but a present value that is no int gives 0: "abc" fails the
// conversion, and 3000000000 converts to qlonglong yet exceeds the int maximum of 2147483647.
int storedInt(const QSettings& settings, const QString& key, int fallback)
{
    const QVariant value = readValue(settings, key);
    if (!value.isValid())
        return fallback;
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(number);
}

} // namespace

namespace StoredRunSettings {

QString filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/settings.ini");
}

RunSettings read(StorageFormat format, const QString& path)
{
    RunSettings run = RunSettings::defaults(format);
    if (!QFileInfo(path).isFile())
        return run;

    // Only read: nothing is set, so the destructor's sync writes nothing.
    const QSettings settings(path, QSettings::IniFormat);
    const bool is4X = format == StorageFormat::Format4X;
    run.coefString = storedInt(settings, is4X ? QStringLiteral("Settings/coefString4X")
                                              : QStringLiteral("Settings/coefString3X"),
                               run.coefString);
    run.keySectionSize = storedInt(settings, QStringLiteral("Settings/keySectionSize"), run.keySectionSize);
    run.avgItemIdSize = storedInt(settings, QStringLiteral("Settings/avgItemIdSize"), run.avgItemIdSize);

    // No separator goes between "Settings" and the format's name; the slash after them ends the
    // INI group.
    const QString prefix = QStringLiteral("Settings") + storageFormatName(format) + QLatin1Char('/');
    for (auto it = run.recordSizes.begin(); it != run.recordSizes.end(); ++it) {
        const QVariant value = readValue(settings, prefix + it.key());
        if (!value.isValid())
            continue;
        bool ok = false;
        const double size = value.toDouble(&ok);
        if (ok && std::isfinite(size))
            it.value() = size;
        else
            qWarning().noquote() << "Stored record size is not a number, using the default:" << prefix + it.key();
    }
    return run;
}

} // namespace StoredRunSettings
