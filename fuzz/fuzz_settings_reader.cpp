// The settings store reading a settings.ini of any content (a hand-edited or
// damaged file): no crash, and every record size it hands to the
// calculators is a real number.

#include "fuzz_support.h"
#include "core/data_type_table.h"
#include "storage/settings_file_guard.h"
#include "storage/settings_manager.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStandardPaths>
#include <QString>
#include <QVariant>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

QString& sandbox()
{
    static QString root;
    return root;
}

QString settingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/settings.ini");
}

// Smaller than the real tables, so that some types fall back to 0.
std::vector<DataTypeConfig> smallTable(double base)
{
    std::vector<DataTypeConfig> table(3);
    table[0].key = QStringLiteral("string");
    table[0].recordSize = base;
    table[1].key = QStringLiteral("int4");
    table[1].recordSize = base + 4;
    table[2].key = QStringLiteral("bool");
    table[2].recordSize = base - 8;
    return table;
}

// Exactly the six type keys, each a finite size; a type the file lacks gets
// the registered default, or 0 without one.
void checkBases(const SettingsManager& manager, const QString& format, const QMap<QString, double>& bases,
                const QMap<QString, double>& defaults)
{
    FUZZ_CHECK(bases.size() == SettingsManager::BASE_TYPE_KEYS.size(), format);
    for (const QString& key : SettingsManager::BASE_TYPE_KEYS) {
        const QString detail = QStringLiteral("getBases%1()[%2] = %3").arg(format, key).arg(bases.value(key));
        FUZZ_CHECK(bases.contains(key), detail);
        FUZZ_CHECK(std::isfinite(bases.value(key)), detail);
        if (!manager.contains(QStringLiteral("Settings") + format + QLatin1Char('/') + key))
            FUZZ_CHECK(bases.value(key) == defaults.value(key, 0.0), detail);
    }
}

// Folders the store would create for a stored reports path must stay in the
// sandbox; a fuzzed absolute path must not make the run litter the disk.
// Relative paths are taken from the sandbox.
bool insideSandbox(const QString& path)
{
    const QString resolved = QDir::cleanPath(QDir(sandbox()).absoluteFilePath(path));
    return resolved.startsWith(sandbox() + QLatin1Char('/'));
}

QByteArray readSettingsFile()
{
    QFile file(settingsFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The store keeps a copy of every damaged file it repairs; one run makes thousands.
void removeDamagedCopies()
{
    QDir folder(QFileInfo(settingsFile()).absolutePath());
    for (const QString& copy : folder.entryList({QStringLiteral("settings.ini.damaged-*")}, QDir::Files))
        folder.remove(copy);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    LumetraFuzz::silenceQtLog();
    sandbox() = LumetraFuzz::prepareIsolatedEnvironment();
    LumetraFuzz::createApplication("fuzz_settings_reader");
    QDir().mkpath(QFileInfo(settingsFile()).absolutePath());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString fileName = settingsFile();
    {
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            LumetraFuzz::fail(__FILE__, __LINE__, "open settings.ini", fileName);
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
        file.close();
        // Qt keeps parsed settings files in a cache and trusts it while size
        // and modification time match; a fresh time per input forces a read.
        static qint64 serial = 0;
        file.setFileTime(QDateTime::fromSecsSinceEpoch(946684800 + ++serial, Qt::UTC),
                         QFileDevice::FileModificationTime);
    }

    SettingsManager manager;

    // Values Qt would decode with QDataStream ("@Variant(...)", trusting the
    // sizes the bytes claim) never reach it: the store took them out first.
    const QByteArray stored = readSettingsFile();
    FUZZ_CHECK(SettingsFileGuard::findEncodedValues(stored).isEmpty(), QString::fromLatin1(stored.toHex()));

    const QString savePath = manager.getReportsSavePath();
    if (savePath.isEmpty() || QDir::isRelativePath(savePath)) {
        // Either would resolve against the working directory.
        FUZZ_CHECK(manager.getReportsFullPath() == SettingsManager::getDefaultReportPath() + QStringLiteral("/Reports"),
                   savePath);
    } else if (insideSandbox(savePath)) {
        FUZZ_CHECK(manager.getReportsFullPath() == savePath + QStringLiteral("/Reports"), savePath);
    }

    manager.getAvgItemIdSize();
    manager.getKeySectionSize();
    manager.getCoefString4x();
    manager.getCoefString3x();
    for (const char* key : {"Reports/SavePath", "Settings/avgItemIdSize", "Settings/keySectionSize",
                            "Settings/coefString4X", "Settings/coefString3X", "Settings4X/string"}) {
        const QString name = QLatin1String(key);
        FUZZ_CHECK(std::isfinite(manager.getDefaultValue(name)), name);
        manager.getValue(name);
        manager.getValue(name, 1);
        manager.contains(name);
    }

    const QString x4 = QStringLiteral("4X");
    const QString x3 = QStringLiteral("3X");
    checkBases(manager, x4, manager.getBases4X(), {});
    checkBases(manager, x3, manager.getBases3X(), {});

    manager.setDefaultBases4X(smallTable(13));
    manager.setDefaultBases3X(smallTable(21));
    FUZZ_CHECK(manager.getDefaultBases(x4).value(QStringLiteral("string")) == 13, x4);
    FUZZ_CHECK(manager.getDefaultBases(x3).value(QStringLiteral("string")) == 21, x3);
    checkBases(manager, x4, manager.getBases4X(), manager.getDefaultBases(x4));
    checkBases(manager, x3, manager.getBases3X(), manager.getDefaultBases(x3));

    // The writes QSettings defers to the event loop, as in the program.
    manager.setKeySectionSize(1024);
    QCoreApplication::processEvents();
    removeDamagedCopies();
    return 0;
}
