#pragma once

#include "core/data_type_table.h"
#include "core/sizing_inputs.h"
#include "core/storage_format.h"

#include <QMap>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>


// The application's persistent settings: five scalar values and the per-type
// record sizes of both formats, kept in one INI file in the application-data
// location, plus the rules that decide where reports are written.
class SettingsManager : public QObject {
    Q_OBJECT
public:
    // Type keys of the per-type record sizes, shared by both formats.
    static const QStringList BASE_TYPE_KEYS;

    explicit SettingsManager(QObject* parent = nullptr);

    static QString getDefaultReportPath();
    static bool ensureReportDirectoryExists(const QString& path);
    static bool ensureReportsSubfolderExists(const QString& basePath);

    void initializeDefaults();
    void initializeReportPath();

    QString getReportsSavePath() const;
    QString getReportsFullPath() const;
    void setReportsSavePath(const QString& path);

    int getAvgItemIdSize() const;
    int getKeySectionSize() const;
    int getCoefString4x() const;
    int getCoefString3x() const;
    void setAvgItemIdSize(int value);
    void setKeySectionSize(int value);
    void setCoefString4x(int value);
    void setCoefString3x(int value);

    double getDefaultValue(QString key) const;

    // The settings a run of the format reads. A string coefficient outside
    // its range falls back to the default (logged); unusable sizes pass
    // unchanged, so that the run's own check names them to the user.
    RunSettings runSettings(StorageFormat format) const;
    // Stores the settings a run of the format reads, as the settings dialog's
    // save does (coefficient, key section or identifier size, record sizes).
    void setRunSettings(StorageFormat format, const RunSettings& run);
    // The same reading from any settings object (the command line reads the file without a store).
    static RunSettings runSettingsFrom(const QSettings& settings, StorageFormat format);

    void setDefaultBases(QMap<QString, double>& target, std::vector<DataTypeConfig>& configs);
    void setDefaultBases4X(std::vector<DataTypeConfig> configs);
    void setDefaultBases3X(std::vector<DataTypeConfig> configs);

    QMap<QString, double> getBases(QString format, const QMap<QString, double>& defaults) const;
    QMap<QString, double> getBases4X() const;
    QMap<QString, double> getBases3X() const;

    QMap<QString, double> getDefaultBases(QString format) const;

    // The key of a per-type record size in the settings file: "Settings4X/int4".
    static QString recordSizeKey(StorageFormat format, const QString& typeKey);

    // The settings file the store writes, as the user would look for it.
    static QString settingsFilePath();

    // Writes just these values ("group/name" to value) over what the file
    // holds now, so that values another instance or a hand edit put there
    // stay. False when they did not reach the file, with the reason in the
    // interface's language in `reason`; the store then keeps its values.
    bool storeChanges(const QMap<QString, QVariant>& changes, QString* reason);

    QVariant getValue(const QString& key, const QVariant& defaultValue = QVariant()) const;
    void setValue(const QString& key, const QVariant& value);
    bool contains(const QString& key) const;

private:
    // Stores one value and writes the file at once, so that another instance
    // (or a crash right after) sees it.
    void store(const QString& key, const QVariant& value);

    // The numeric defaults of the settings table.
    static QMap<QString, QVariant> tableDefaults();

    QSettings settings;
    QMap<QString, QVariant> defaultValues = tableDefaults();
    QMap<QString, double> defaultBases4X;
    QMap<QString, double> defaultBases3X;
};
