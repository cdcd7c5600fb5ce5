// Writes the program's tables of input ranges, decimals and defaults as JSON,
// in the shape scripts/docs/program_tables.py reads, so that the help site's
// checker compares the pages with the program itself:
//
//   program_tables <output.json>
//   python3 scripts/docs/check_site.py --tables <output.json>
//
// A name on the pages ("4X.storageDepth", "3X.int4.recordSize", "maxSources")
// maps to an entry {minimum, maximum, decimals[, default]}.

#include "core/data_type_table.h"
#include "core/input_ranges.h"
#include "core/plan_settings.h"
#include "core/settings_table.h"
#include "core/sizing_inputs.h"
#include "core/storage_format.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cstdio>
#include <optional>

namespace {

// Without a default the key is left out altogether, so a reader can tell "no default" from a
// default of zero.
QJsonObject entry(const InputRange& range, std::optional<double> defaultValue = std::nullopt)
{
    QJsonObject object{{QStringLiteral("minimum"), range.minimum},
                       {QStringLiteral("maximum"), range.maximum},
                       {QStringLiteral("decimals"), range.decimals}};
    // Tests whether a value is present, not what it is, so a default of 0 is still written.
    if (defaultValue)
        object.insert(QStringLiteral("default"), *defaultValue);
    return object;
}

QString prefixOf(StorageFormat format)
{
    // Every format other than Format4X gets "3X.", so a further format needs its own branch here,
    // or its entries would replace the 3X ones under the same names.
    return format == StorageFormat::Format4X ? QStringLiteral("4X.") : QStringLiteral("3X.");
}

// A setting is the field's range with the settings table's default; the
// table's own range must be the field's, or the dialog and a run would differ.
bool addSetting(QJsonObject& tables, const QString& name, const InputRange& range, SettingKey key)
{
    const SettingDefinition& setting = settingDefinition(key);
    // Only the two limits are compared; the decimals written out come from the field's range. On a
    // mismatch nothing is inserted for this name.
    if (setting.minimum != range.minimum || setting.maximum != range.maximum) {
        std::fprintf(stderr, "setting %s: its range differs from the field's\n", setting.name);
        return false;
    }
    tables.insert(name, entry(range, setting.defaultValue));
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    // Exit code 2 means wrong usage; 1 means that a setting's range disagrees or the output could
    // not be written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.json>\n", argv[0]);
        return 2;
    }

    using namespace InputRanges;
    // These default-constructed objects supply the defaults below, so a changed initial value in
    // one of the structs reaches the JSON without an edit here.
    const DataTypeInput dataType;
    const SourceInputs source;
    const Database4XInputs database4X;
    const Database3XInputs database3X;
    const PlanSettings plan;

    // Names without a "4X." or "3X." prefix hold for both formats. "count" and "recordSize" carry
    // no default here because theirs differ by data type and are added per type further down. For
    // "maxSources" the limit serves as both maximum and default.
    QJsonObject tables{
        {QStringLiteral("count"), entry(kSignalCount)},
        {QStringLiteral("frequency"), entry(kDataTypeFrequency, dataType.frequency)},
        {QStringLiteral("alarmFrequency"), entry(kAlarmFrequency, source.alarmFrequency)},
        {QStringLiteral("alarmSize"), entry(kAlarmSize, source.alarmSize)},
        {QStringLiteral("redundancy"), entry(kRedundancy, source.redundancy)},
        {QStringLiteral("4X.chunkSize"), entry(kChunkSize, database4X.chunkSize)},
        {QStringLiteral("4X.storageDepth"), entry(kStorageDepth4X, database4X.storageDepth)},
        {QStringLiteral("4X.maxCacheSize"), entry(kMaxCacheSize, database4X.maxCacheSize)},
        {QStringLiteral("3X.storageDepth"), entry(kStorageDepth3X, database3X.storageDepth)},
        {QStringLiteral("3X.activeStorageDepth"), entry(kActiveStorageDepth, database3X.activeStorageDepth)},
        {QStringLiteral("3X.compressRatio"), entry(kCompressRatio, database3X.compressRatio)},
        {QStringLiteral("3X.storageTime"), entry(kStorageTime, database3X.storageTime)},
        {QStringLiteral("3X.duration"), entry(kDuration, database3X.duration)},
        {QStringLiteral("recordSize"), entry(kSettingSize)},
        {QStringLiteral("plan.diskCapacityGB"), entry(kCapacityGB, plan.diskCapacityGB)},
        {QStringLiteral("plan.ramCapacityGB"), entry(kCapacityGB, plan.ramCapacityGB)},
        {QStringLiteral("plan.keepFreePercent"), entry(kKeepFreePercent, plan.keepFreePercent)},
        {QStringLiteral("maxSources"), entry({1, double(kMaxSources), 0}, kMaxSources)},
    };
    // The chain stops at the first setting that disagrees, so one run reports one mismatch. This
    // happens before the output file is opened, so a file from an earlier run stays as it was.
    const bool settingsAgree = addSetting(tables, QStringLiteral("4X.coefString"), kCoefString, SettingKey::CoefString4X)
        && addSetting(tables, QStringLiteral("3X.coefString"), kCoefString, SettingKey::CoefString3X)
        && addSetting(tables, QStringLiteral("keySectionSize"), kSettingSize, SettingKey::KeySectionSize)
        && addSetting(tables, QStringLiteral("avgItemIdSize"), kSettingSize, SettingKey::AvgItemIdSize);
    if (!settingsAgree)
        return 1;

    for (const StorageFormat format : kStorageFormats) {
        const QString prefix = prefixOf(format);
        // Each row gives three names: with the 3X prefix and the key "int4" they are
        // "3X.int4.count", "3X.int4.frequency" and "3X.int4.recordSize".
        for (const DataTypeConfig& row : dataTypeTable(format)) {
            const QString type = prefix + row.key + QLatin1Char('.');
            tables.insert(type + QStringLiteral("count"), entry(kSignalCount, row.defaultCount));
            tables.insert(type + QStringLiteral("frequency"), entry(kDataTypeFrequency, row.defaultFrequency));
            tables.insert(type + QStringLiteral("recordSize"), entry(kSettingSize, row.recordSize));
            // The length is named by format alone, as in "4X.length", without the type's key. If a
            // format's table had two string rows, the later one would replace the earlier.
            if (row.isString)
                tables.insert(prefix + QStringLiteral("length"), entry(stringLength(format), row.defaultLength));
        }
    }

    QFile output(QString::fromLocal8Bit(argv[1]));
    const QByteArray json = QJsonDocument(tables).toJson(QJsonDocument::Indented);
    // The order matters: opening empties the file, write() may only fill a buffer, and flush()
    // brings out errors such as a full disk while they can still be reported. A failure after
    // opening can leave an empty or partial file, so callers should go by the exit code.
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate) || output.write(json) != json.size()
        || !output.flush()) {
        std::fprintf(stderr, "cannot write %s: %s\n", argv[1], qPrintable(output.errorString()));
        return 1;
    }
    return 0;
}
