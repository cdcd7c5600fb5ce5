/*
 * Reads and writes project files as JSON. Reading runs from readFile() through read() into a
 * Reader, which fills a document with defaults and then overwrites what the file gives; the first
 * value it cannot accept throws a Refusal, which read() turns into an error with the key's path.
 * Unknown keys and rounded numbers do not stop it but are noted in the document. Writing goes the
 * other way through one function per object. Both sides build the same comment paths, which is how
 * a user's comments find their place again.
 */
#include "core/project_file.h"

#include "core/data_type_table.h"
#include "core/file_writing.h"
#include "core/input_ranges.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QLocale>
#include <QLoggingCategory>
#include <QSet>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcProjectFile, "lumetra.project")

const QString ProjectFile::kType = QStringLiteral("lumetra-calculator-project");
const QString ProjectFile::kFileExtension = QStringLiteral("lumetra");
const QString ProjectFile::kMimeType = QStringLiteral("application/x-lumetra-calculator-project");

namespace {

// Keys of the file, written and read in one place each.
const QString kTypeKey = QStringLiteral("type");
const QString kVersionKey = QStringLiteral("version");
const QString kNameKey = QStringLiteral("name");
const QString kViewKey = QStringLiteral("view");
const QString kTabKey = QStringLiteral("tab");
const QString kSourceKey = QStringLiteral("source");
const QString kFormatsKey = QStringLiteral("formats");
const QString kDatabaseKey = QStringLiteral("database");
const QString kSourcesKey = QStringLiteral("sources");
const QString kNumberKey = QStringLiteral("number");
const QString kRedundancyKey = QStringLiteral("redundancy");
const QString kDataTypesKey = QStringLiteral("dataTypes");
const QString kCountKey = QStringLiteral("count");
const QString kFrequencyKey = QStringLiteral("frequency");
const QString kLengthKey = QStringLiteral("length");
const QString kAlarmsKey = QStringLiteral("alarms");
const QString kEnabledKey = QStringLiteral("enabled");
const QString kSizeKey = QStringLiteral("size");
const QString kChunkSizeKey = QStringLiteral("chunkSize");
const QString kStorageDepthKey = QStringLiteral("storageDepth");
const QString kRecordIntervalKey = QStringLiteral("recordInterval");
const QString kMaxCacheSizeKey = QStringLiteral("maxCacheSize");
const QString kActiveStorageDepthKey = QStringLiteral("activeStorageDepth");
const QString kCompressRatioKey = QStringLiteral("compressRatio");
const QString kStorageTimeKey = QStringLiteral("storageTime");
const QString kDurationKey = QStringLiteral("duration");
const QString kSettingsKey = QStringLiteral("settings");
const QString kCoefStringKey = QStringLiteral("coefString");
const QString kKeySectionSizeKey = QStringLiteral("keySectionSize");
const QString kAvgItemIdSizeKey = QStringLiteral("avgItemIdSize");
const QString kRecordSizesKey = QStringLiteral("recordSizes");
const QString kPlanKey = QStringLiteral("plan");
const QString kDiskCapacityKey = QStringLiteral("diskCapacityGB");
const QString kRamCapacityKey = QStringLiteral("ramCapacityGB");
const QString kKeepFreeKey = QStringLiteral("keepFreePercent");
// Allowed in every object, never read, written back where it was.
const QString kCommentKey = QStringLiteral("comment");

// Used to list the allowed names in a refusal; the parsing itself goes through
// recordIntervalFromName(). A new interval has to be added here too, or the message would leave it
// out.
const RecordInterval kRecordIntervals[] = {RecordInterval::Below250ms, RecordInterval::Below1min,
                                           RecordInterval::Below4_5h, RecordInterval::Above4_5h};

// An empty parent means the root, whose keys stand alone: "plan" there, "plan.keepFreePercent" one
// level down.
QString childPath(const QString& parent, const QString& key)
{
    return parent.isEmpty() ? key : parent + QLatin1Char('.') + key;
}

// Counts from zero, as in "sources[0]", and is meant for messages about the file as it was read.
QString indexPath(const QString& parent, int index)
{
    return parent + QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
}

// Where a source's comment is kept: by its number, not its place in the list.
QString sourceCommentPath(const QString& sourcesPath, int number)
{
    // The "#" keeps these paths apart from the "[0]" of indexPath(). If sources are reordered
    // before saving, each comment still follows its source's number.
    return sourcesPath + QLatin1Char('#') + QString::number(number);
}

// Edits between two keys (a swap of neighbours is one edit); case does not count.
int keyDistance(const QString& a, const QString& b)
{
    const QString x = a.toLower();
    const QString y = b.toLower();
    // d[i][j] is the number of edits from the first i letters of x to the first j letters of y.
    // The extra row and column stand for an empty prefix, which costs one edit per letter.
    QVector<QVector<int>> d(x.size() + 1, QVector<int>(y.size() + 1));
    for (int i = 0; i <= x.size(); ++i)
        d[i][0] = i;
    for (int j = 0; j <= y.size(); ++j)
        d[0][j] = j;
    for (int i = 1; i <= x.size(); ++i) {
        for (int j = 1; j <= y.size(); ++j) {
            const int cost = x.at(i - 1) == y.at(j - 1) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // Two neighbours in swapped order cost one edit instead of two, so "coutn" is at
            // distance 1 from "count".
            if (i > 1 && j > 1 && x.at(i - 1) == y.at(j - 2) && x.at(i - 2) == y.at(j - 1))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[x.size()][y.size()];
}

// The known key a typist most likely meant: a few letters off, or the start
// of a longer key ("keepFree"); empty when none is close.
QString closestKey(const QString& key, const QStringList& known)
{
    QString best;
    // Starts one above the largest distance accepted, so at most two edits pass.
    int bestDistance = 3;
    for (const QString& candidate : known) {
        const int distance = keyDistance(key, candidate);
        // Short keys tolerate less: a five-letter candidate allows two edits (4 < 5), a
        // four-letter one just a single edit (4 < 4 fails). The strict comparison also keeps the
        // earlier candidate on a tie. A key that is wrong in case alone has distance 0 and is
        // suggested at once.
        if (distance < bestDistance && distance * 2 < candidate.size()) {
            best = candidate;
            bestDistance = distance;
        }
    }
    // Tried when no candidate was close, since a long missing tail costs too many edits:
    // "keepFree" is seven away from "keepFreePercent". Under four letters a start would fit too
    // many keys. The first match in the order of `known` wins.
    if (best.isEmpty() && key.size() >= 4) {
        for (const QString& candidate : known) {
            if (candidate.startsWith(key, Qt::CaseInsensitive))
                return candidate;
        }
    }
    return best;
}

QString shortest(double value)
{
    // Whole numbers as a user typed them: 20000000, not 2e+07.
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    // Fractions, very large numbers and NaN end up here, with as few digits as read back to the
    // same double.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString quotedList(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted.append(QLatin1Char('"') + name + QLatin1Char('"'));
    return quoted.join(QStringLiteral(", "));
}

QString recordIntervalNames()
{
    QStringList names;
    for (RecordInterval interval : kRecordIntervals)
        names.append(recordIntervalName(interval));
    return quotedList(names);
}

QString formatNames()
{
    QStringList names;
    for (StorageFormat format : kStorageFormats)
        names.append(storageFormatName(format));
    return quotedList(names);
}

// Thrown inside the reader only; read() turns it into its result.
struct Refusal {
    ProjectFileError error;
};

// Ends the reading at once. Being noreturn, it lets callers test a value, refuse it and then go on
// using it without an else branch.
[[noreturn]] void refuse(ProjectFileError::Kind kind, const QString& keyPath, const QString& reason,
                         const QString& allowedRange = QString())
{
    throw Refusal{{kind, keyPath, reason, allowedRange}};
}

// Reads one JSON document into a ProjectDocument, keeping the key path of
// every value so that a refusal can name it.
class Reader {
public:
    Reader(const RunSettingsByFormat& storedSettings, ProjectDocument& document)
        : stored(storedSettings)
        , doc(document)
    {
    }

    // The order of the steps matters. The header comes first, so that a foreign JSON file is
    // refused as such before its keys are looked at. The view comes after the formats, since its
    // source positions are checked against the sources read.
    void readRoot(const QJsonObject& root)
    {
        readHeader(root);
        checkKeys(root, QString(), {kTypeKey, kVersionKey, kNameKey, kViewKey, kFormatsKey, kSettingsKey, kPlanKey});

        const QJsonValue name = root.value(kNameKey);
        // The name may be missing, which leaves the document's own; a JSON null is not the same as
        // missing and is refused.
        if (!name.isUndefined()) {
            if (!name.isString())
                wrongType(kNameKey, ProjectFile::tr("Ожидается строка"));
            doc.name = name.toString();
        }

        const QJsonObject formats = object(root, kFormatsKey, QString());
        const QJsonObject settings = object(root, kSettingsKey, QString());
        QStringList formatKeys;
        for (StorageFormat format : kStorageFormats)
            formatKeys.append(storageFormatName(format));
        checkKeys(formats, kFormatsKey, formatKeys);
        checkKeys(settings, kSettingsKey, formatKeys);
        // Runs for each format, whether or not the file has it, because readFormat() also sets the
        // defaults.
        for (StorageFormat format : kStorageFormats)
            readFormat(format, formats, settings);

        readView(object(root, kViewKey, QString()));
        readPlan(object(root, kPlanKey, QString()));
    }

private:
    void readHeader(const QJsonObject& root)
    {
        const QJsonValue type = root.value(kTypeKey);
        // A missing type is undefined, not a string, and so is refused in the same way as a wrong
        // one.
        if (!type.isString() || type.toString() != ProjectFile::kType)
            refuse(ProjectFileError::Kind::NotAProject, kTypeKey,
                   ProjectFile::tr("Это не файл проекта LumetraCalculator"),
                   QLatin1Char('"') + ProjectFile::kType + QLatin1Char('"'));

        const QJsonValue version = root.value(kVersionKey);
        const QString supported = QString::number(ProjectFile::kVersion);
        if (version.isUndefined())
            refuse(ProjectFileError::Kind::MissingKey, kVersionKey, ProjectFile::tr("Обязательный ключ отсутствует"),
                   supported);
        if (!version.isDouble())
            wrongType(kVersionKey, ProjectFile::tr("Ожидается число"), supported);
        // Kept as a double, since a cast to int would cut a version with a fraction down to a
        // whole one and accept it.
        const double value = version.toDouble();
        // Tested before the general mismatch so that a newer file gets its own message. Whatever
        // is left unequal after that is lower and is reported as out of range.
        if (value > ProjectFile::kVersion)
            refuse(ProjectFileError::Kind::NewerVersion, kVersionKey,
                   ProjectFile::tr("Проект записан более новой версией программы (версия файла %1)")
                       .arg(shortest(value)),
                   supported);
        if (value != ProjectFile::kVersion)
            outOfRange(kVersionKey, value, supported);
    }

    // Layers the values: the format's defaults, then the stored run settings, then what the file
    // says. Each read below passes the current value as its fallback, so a key left out keeps the
    // layer beneath.
    void readFormat(StorageFormat format, const QJsonObject& formats, const QJsonObject& settings)
    {
        const QString name = storageFormatName(format);
        ProjectFormat& target = doc.format(format);
        target.inputs = FormatInputs::defaults(format);
        target.inputs.settings = stored[storageFormatIndex(format)];

        const QString settingsPath = childPath(kSettingsKey, name);
        // Settings are read before the test for the format's own block, so a file may carry
        // settings for a format it has no inputs for.
        target.hasSettings = settings.contains(name);
        if (target.hasSettings)
            readSettings(format, object(settings, name, kSettingsKey), settingsPath, target.inputs.settings);

        const QString path = childPath(kFormatsKey, name);
        target.present = formats.contains(name);
        // An absent format keeps its default inputs and is marked as not present, and toJson()
        // then leaves it out again.
        if (!target.present)
            return;
        const QJsonObject formatObject = object(formats, name, kFormatsKey);
        checkKeys(formatObject, path, {kDatabaseKey, kSourcesKey});

        const QJsonObject database = object(formatObject, kDatabaseKey, path);
        const QString databasePath = childPath(path, kDatabaseKey);
        // The two formats know different database keys; a key of the other one is noted as
        // unknown, not refused.
        if (format == StorageFormat::Format4X) {
            checkKeys(database, databasePath, {kChunkSizeKey, kStorageDepthKey, kRecordIntervalKey, kMaxCacheSizeKey});
            readDatabase4X(database, databasePath, target.inputs.database4X);
        } else {
            checkKeys(database, databasePath,
                      {kStorageDepthKey, kActiveStorageDepthKey, kCompressRatioKey, kStorageTimeKey, kDurationKey});
            readDatabase3X(database, databasePath, target.inputs.database3X);
        }

        // Asked for explicitly because readSources() refuses an undefined value as not being an
        // array. Without the key the default sources stay.
        if (formatObject.contains(kSourcesKey))
            target.inputs.sources = readSources(format, formatObject.value(kSourcesKey), childPath(path, kSourcesKey));
    }

    void readDatabase4X(const QJsonObject& object, const QString& path, Database4XInputs& db)
    {
        db.chunkSize = integer(object, kChunkSizeKey, path, InputRanges::kChunkSize, db.chunkSize);
        db.storageDepth = integer(object, kStorageDepthKey, path, InputRanges::kStorageDepth4X, db.storageDepth);
        const QJsonValue interval = object.value(kRecordIntervalKey);
        const QString intervalPath = childPath(path, kRecordIntervalKey);
        // Two different refusals: a value that is not a string, and a string that names no
        // interval. Both list the allowed names.
        if (!interval.isUndefined()) {
            if (!interval.isString())
                wrongType(intervalPath, ProjectFile::tr("Ожидается строка"), recordIntervalNames());
            if (!recordIntervalFromName(interval.toString(), &db.recordInterval))
                refuse(ProjectFileError::Kind::UnknownName, intervalPath,
                       ProjectFile::tr("Неизвестное значение «%1»").arg(interval.toString()), recordIntervalNames());
        }
        db.maxCacheSize = integer(object, kMaxCacheSizeKey, path, InputRanges::kMaxCacheSize, db.maxCacheSize);
    }

    void readDatabase3X(const QJsonObject& object, const QString& path, Database3XInputs& db)
    {
        db.storageDepth = integer(object, kStorageDepthKey, path, InputRanges::kStorageDepth3X, db.storageDepth);
        db.activeStorageDepth =
            integer(object, kActiveStorageDepthKey, path, InputRanges::kActiveStorageDepth, db.activeStorageDepth);
        db.compressRatio = number(object, kCompressRatioKey, path, InputRanges::kCompressRatio, db.compressRatio);
        db.storageTime = integer(object, kStorageTimeKey, path, InputRanges::kStorageTime, db.storageTime);
        db.duration = integer(object, kDurationKey, path, InputRanges::kDuration, db.duration);
    }

    QVector<SourceInputs> readSources(StorageFormat format, const QJsonValue& value, const QString& path)
    {
        const QString allowedCount = QStringLiteral("1 \u2026 ") + QString::number(InputRanges::kMaxSources);
        if (!value.isArray())
            wrongType(path, ProjectFile::tr("Ожидается массив"), allowedCount);
        const QJsonArray array = value.toArray();
        // An empty list is refused together with one that is too long, so a format that gives its
        // sources has at least one.
        if (array.isEmpty() || array.size() > InputRanges::kMaxSources)
            refuse(ProjectFileError::Kind::TooManySources, path,
                   ProjectFile::tr("Источников в формате: %1").arg(array.size()), allowedCount);

        QVector<SourceInputs> sources;
        QSet<int> numbers;
        for (int i = 0; i < array.size(); ++i) {
            const QString sourcePath = indexPath(path, i);
            if (!array.at(i).isObject())
                wrongType(sourcePath, ProjectFile::tr("Ожидается объект"));
            // The place in the list, counted from 1, is the number of a source that gives none:
            // the second one becomes 2.
            SourceInputs source = readSource(format, array.at(i).toObject(), sourcePath, i + 1, path);
            // Numbers have to be unique because comments are kept under them. A number filled in
            // from the position counts too: if the first source says 2 and the second says
            // nothing, the second is refused.
            if (numbers.contains(source.number))
                refuse(ProjectFileError::Kind::DuplicateNumber, childPath(sourcePath, kNumberKey),
                       ProjectFile::tr("Номер %1 уже есть у другого источника").arg(source.number),
                       ProjectFile::tr("номер, которого нет у других источников"));
            numbers.insert(source.number);
            sources.append(source);
        }
        return sources;
    }

    SourceInputs readSource(StorageFormat format, const QJsonObject& object, const QString& path, int position,
                            const QString& sourcesPath)
    {
        // Read before the rest, since both the defaults and the comment path need it.
        const int sourceNumber = integer(object, kNumberKey, path, InputRanges::kSourceNumber, position);
        SourceInputs source = SourceInputs::withDefaults(format, sourceNumber);
        // Comments of a source and its parts are kept by its number.
        const QString commentPath = sourceCommentPath(sourcesPath, sourceNumber);
        // "redundancy" has always been allowed, and ignored, in a 4X source.
        checkKeys(object, path, {kNumberKey, kRedundancyKey, kDataTypesKey, kAlarmsKey}, commentPath);
        // Read for 3X alone; in a 4X source the key passes checkKeys() but its value has no
        // effect.
        if (format == StorageFormat::Format3X)
            source.redundancy = integer(object, kRedundancyKey, path, InputRanges::kRedundancy, source.redundancy);

        // The parameter hides the method of the same name, hence this->object() here and below.
        const QJsonObject dataTypes = this->object(object, kDataTypesKey, path);
        const QString typesPath = childPath(path, kDataTypesKey);
        const QString typesComment = childPath(commentPath, kDataTypesKey);
        QStringList typeKeys;
        for (const DataTypeConfig& config : dataTypeTable(format))
            typeKeys.append(config.key);
        checkKeys(dataTypes, typesPath, typeKeys, typesComment);
        for (const DataTypeConfig& config : dataTypeTable(format)) {
            const QJsonObject row = this->object(dataTypes, config.key, typesPath);
            const QString rowPath = childPath(typesPath, config.key);
            // The length belongs to string types; on another type it is noted as an unknown key.
            checkKeys(row, rowPath,
                      config.isString ? QStringList{kCountKey, kFrequencyKey, kLengthKey}
                                      : QStringList{kCountKey, kFrequencyKey},
                      childPath(typesComment, config.key));
            // A reference into the source's map, so the reads below change the entry in place and
            // fall back on the values it already has.
            DataTypeInput& input = source.dataTypes[config.key];
            input.count = integer(row, kCountKey, rowPath, InputRanges::kSignalCount, input.count);
            input.frequency =
                number(row, kFrequencyKey, rowPath, InputRanges::kDataTypeFrequency, input.frequency);
            // The allowed length depends on the format as well, so the range is asked for rather
            // than being a constant.
            if (config.isString)
                input.stringLength =
                    integer(row, kLengthKey, rowPath, InputRanges::stringLength(format), input.stringLength);
        }

        const QJsonObject alarms = this->object(object, kAlarmsKey, path);
        const QString alarmsPath = childPath(path, kAlarmsKey);
        // Alarm comments go under the source's number like those of the data types, so
        // sourceObject() has to build the same path.
        checkKeys(alarms, alarmsPath, {kEnabledKey, kFrequencyKey, kSizeKey}, childPath(commentPath, kAlarmsKey));
        source.alarmsEnabled = boolean(alarms, kEnabledKey, alarmsPath, source.alarmsEnabled);
        source.alarmFrequency =
            number(alarms, kFrequencyKey, alarmsPath, InputRanges::kAlarmFrequency, source.alarmFrequency);
        source.alarmSize = number(alarms, kSizeKey, alarmsPath, InputRanges::kAlarmSize, source.alarmSize);
        return source;
    }

    void readSettings(StorageFormat format, const QJsonObject& object, const QString& path, RunSettings& settings)
    {
        // One key differs by format: the key section size for 4X, the average item id size for 3X.
        // The one that does not fit is noted as unknown and its value ignored.
        checkKeys(object, path,
                  {kCoefStringKey,
                   format == StorageFormat::Format4X ? kKeySectionSizeKey : kAvgItemIdSizeKey, kRecordSizesKey});
        settings.coefString = integer(object, kCoefStringKey, path, InputRanges::kCoefString, settings.coefString);
        if (format == StorageFormat::Format4X)
            settings.keySectionSize =
                integer(object, kKeySectionSizeKey, path, InputRanges::kSettingSize, settings.keySectionSize);
        else
            settings.avgItemIdSize =
                integer(object, kAvgItemIdSizeKey, path, InputRanges::kSettingSize, settings.avgItemIdSize);

        const QJsonObject sizes = this->object(object, kRecordSizesKey, path);
        const QString sizesPath = childPath(path, kRecordSizesKey);
        QStringList typeKeys;
        for (const DataTypeConfig& config : dataTypeTable(format))
            typeKeys.append(config.key);
        checkKeys(sizes, sizesPath, typeKeys);
        for (const DataTypeConfig& config : dataTypeTable(format)) {
            // An absent size falls back on the stored settings and, if they have none either, on
            // the data type table. After the loop each type of the format has an entry of its own.
            const double fallback = settings.recordSizes.value(config.key, config.recordSize);
            settings.recordSizes[config.key] =
                number(sizes, config.key, sizesPath, InputRanges::kSettingSize, fallback);
        }
    }

    void readView(const QJsonObject& view)
    {
        checkKeys(view, kViewKey, {kTabKey, kSourceKey});
        const QJsonValue tab = view.value(kTabKey);
        const QString tabPath = childPath(kViewKey, kTabKey);
        if (!tab.isUndefined()) {
            if (!tab.isString())
                wrongType(tabPath, ProjectFile::tr("Ожидается строка"), formatNames());
            // An empty optional means the name is not a format's; it is refused here, so the
            // dereference below has a value.
            const std::optional<StorageFormat> format = storageFormatFromName(tab.toString());
            if (!format)
                refuse(ProjectFileError::Kind::UnknownName, tabPath,
                       ProjectFile::tr("Неизвестное значение «%1»").arg(tab.toString()), formatNames());
            doc.view.tab = *format;
        }

        const QJsonObject shown = object(view, kSourceKey, kViewKey);
        const QString shownPath = childPath(kViewKey, kSourceKey);
        QStringList formatKeys;
        for (StorageFormat format : kStorageFormats)
            formatKeys.append(storageFormatName(format));
        checkKeys(shown, shownPath, formatKeys);
        for (StorageFormat format : kStorageFormats) {
            // Positions run from 1 to the number of sources in this format's inputs. With three
            // sources, 3 is accepted and 4 refused. This is why the formats have to be read first.
            const InputRange positions{1, static_cast<double>(doc.inputs(format).sources.size()), 0};
            // Without the key the first source is shown; the fallback is returned as it is, not
            // checked against the range.
            doc.view.shownSource[storageFormatIndex(format)] =
                integer(shown, storageFormatName(format), shownPath, positions, 1);
        }
    }

    // Absent keys keep the plan's own defaults, so a file without a reserve gets 20 percent, and
    // one without capacities counts them as not given.
    void readPlan(const QJsonObject& plan)
    {
        checkKeys(plan, kPlanKey, {kDiskCapacityKey, kRamCapacityKey, kKeepFreeKey});
        doc.plan.diskCapacityGB =
            number(plan, kDiskCapacityKey, kPlanKey, InputRanges::kCapacityGB, doc.plan.diskCapacityGB);
        doc.plan.ramCapacityGB =
            number(plan, kRamCapacityKey, kPlanKey, InputRanges::kCapacityGB, doc.plan.ramCapacityGB);
        doc.plan.keepFreePercent =
            number(plan, kKeepFreeKey, kPlanKey, InputRanges::kKeepFreePercent, doc.plan.keepFreePercent);
    }

    // Notes every key of `object` (at `path`) the format does not know, and
    // keeps its comment under `commentPath` (by default the object's path).
    void checkKeys(const QJsonObject& object, const QString& path, const QStringList& known,
                   const QString& commentPath = QString())
    {
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            // Stored as the JSON value it is, not just as a string, so whatever was put there can
            // be written back.
            if (it.key() == kCommentKey) {
                // isNull() tells "no path passed" from an empty one. For the root both are unset
                // and the comment is kept under an empty path, where toJson() looks it up.
                doc.comments.insert(commentPath.isNull() ? path : commentPath, it.value());
                continue;
            }
            // The match is exact, case included. An unknown key does not stop the reading; it is
            // noted with a suggestion, and its value is not taken over.
            if (known.contains(it.key()))
                continue;
            doc.unknownKeys.append({childPath(path, it.key()), closestKey(it.key(), known)});
        }
    }

    // An optional object; an empty one when the key is absent.
    QJsonObject object(const QJsonObject& parent, const QString& key, const QString& parentPath)
    {
        // Only a missing key counts as absent. A JSON null is defined and no object, so it is
        // refused.
        const QJsonValue value = parent.value(key);
        if (value.isUndefined())
            return QJsonObject();
        if (!value.isObject())
            wrongType(childPath(parentPath, key), ProjectFile::tr("Ожидается объект"));
        return value.toObject();
    }

    // An optional number inside range, rounded to the field's precision.
    double number(const QJsonObject& parent, const QString& key, const QString& parentPath, const InputRange& range,
                  double fallback)
    {
        const QJsonValue value = parent.value(key);
        if (value.isUndefined())
            return fallback;
        // The path is only spelled out when it is reported: a project has thousands of numbers.
        if (!value.isDouble())
            wrongType(childPath(parentPath, key), ProjectFile::tr("Ожидается число"), range.text());
        const double raw = value.toDouble();
        // The range is checked on the number as written, before rounding, so a value just past the
        // limit is refused instead of being rounded back inside.
        if (!range.contains(raw))
            outOfRange(childPath(parentPath, key), raw, range.text());
        const double rounded = range.rounded(raw);
        // A number with too many decimals is accepted in its rounded form, and its path is noted
        // so that the change need not go unseen.
        if (rounded != raw) {
            const QString path = childPath(parentPath, key);
            doc.roundedKeys.append(path);
            // 17 significant digits tell any two doubles apart, so even a tiny rounding shows in
            // the log.
            qCDebug(lcProjectFile, "rounded %s: %.17g to %.17g", qUtf8Printable(path), raw, rounded);
        }
        return rounded;
    }

    int integer(const QJsonObject& parent, const QString& key, const QString& parentPath, const InputRange& range,
                int fallback)
    {
        // The cast drops whatever fraction is left, so the ranges passed here have to round to
        // whole numbers and stay within int.
        return static_cast<int>(number(parent, key, parentPath, range, fallback));
    }

    bool boolean(const QJsonObject& parent, const QString& key, const QString& parentPath, bool fallback)
    {
        const QJsonValue value = parent.value(key);
        if (value.isUndefined())
            return fallback;
        // Strict on purpose of the format: 0, 1 or "true" in quotes are refused, not converted.
        if (!value.isBool())
            wrongType(childPath(parentPath, key), ProjectFile::tr("Ожидается логическое значение"),
                      QStringLiteral("true, false"));
        return value.toBool();
    }

    [[noreturn]] void wrongType(const QString& path, const QString& expected, const QString& allowed = QString())
    {
        refuse(ProjectFileError::Kind::WrongJsonType, path, expected, allowed);
    }

    [[noreturn]] void outOfRange(const QString& path, double value, const QString& allowed)
    {
        refuse(ProjectFileError::Kind::OutOfRange, path,
               ProjectFile::tr("Значение %1 вне допустимого диапазона").arg(shortest(value)), allowed);
    }

    // Both members are references, so the settings and the document have to outlive the reader.
    // The document is filled in place and is half done after a refusal, which is why read() hands
    // it on only when readRoot() returns.
    const RunSettingsByFormat& stored;
    ProjectDocument& doc;
};

// ---------------------------------------------------------------------------
// Writing

using Comments = QMap<QString, QJsonValue>;

// The object with the comment the file held at `path`, if any.
QJsonObject commented(QJsonObject object, const Comments& comments, const QString& path)
{
    // Works on its own copy of the object and returns it, so calls can be nested while a tree is
    // being built. Without a comment at the path the object comes back unchanged.
    const auto found = comments.constFind(path);
    if (found != comments.constEnd())
        object.insert(kCommentKey, *found);
    return object;
}

QJsonObject dataTypesObject(StorageFormat format, const SourceInputs& source, const Comments& comments,
                            const QString& commentPath)
{
    QJsonObject rows;
    for (const DataTypeConfig& config : dataTypeTable(format)) {
        // A type missing from the source is written with the table's defaults, so each type of the
        // format has a row in the file.
        const DataTypeInput input = source.dataTypes.value(
            config.key, DataTypeInput{config.defaultCount, config.defaultFrequency, config.defaultLength});
        QJsonObject row{{kCountKey, input.count}, {kFrequencyKey, input.frequency}};
        // Follows the same condition as readSource(); a length on another type would come back as
        // an unknown key.
        if (config.isString)
            row.insert(kLengthKey, input.stringLength);
        rows.insert(config.key, commented(row, comments, childPath(commentPath, config.key)));
    }
    return commented(rows, comments, commentPath);
}

QJsonObject sourceObject(StorageFormat format, const SourceInputs& source, const Comments& comments,
                         const QString& sourcesPath)
{
    // Has to match the path used in readSource(), or the comments of the source and its parts
    // would be lost on saving.
    const QString commentPath = sourceCommentPath(sourcesPath, source.number);
    QJsonObject object{{kNumberKey, source.number}};
    // Written for 3X alone, so a redundancy given in a 4X source is gone after the next save.
    if (format == StorageFormat::Format3X)
        object.insert(kRedundancyKey, source.redundancy);
    object.insert(kDataTypesKey, dataTypesObject(format, source, comments, childPath(commentPath, kDataTypesKey)));
    object.insert(kAlarmsKey, commented(QJsonObject{{kEnabledKey, source.alarmsEnabled},
                                                    {kFrequencyKey, source.alarmFrequency},
                                                    {kSizeKey, source.alarmSize}},
                                        comments, childPath(commentPath, kAlarmsKey)));
    return commented(object, comments, commentPath);
}

// Writes the block of the inputs' own format. The keys are those readFormat() allows for it, so a
// saved file raises no unknown keys here.
QJsonObject databaseObject(const FormatInputs& inputs)
{
    if (inputs.format == StorageFormat::Format4X) {
        const Database4XInputs& db = inputs.database4X;
        return {{kChunkSizeKey, db.chunkSize},
                {kStorageDepthKey, db.storageDepth},
                {kRecordIntervalKey, recordIntervalName(db.recordInterval)},
                {kMaxCacheSizeKey, db.maxCacheSize}};
    }
    const Database3XInputs& db = inputs.database3X;
    return {{kStorageDepthKey, db.storageDepth},
            {kActiveStorageDepthKey, db.activeStorageDepth},
            {kCompressRatioKey, db.compressRatio},
            {kStorageTimeKey, db.storageTime},
            {kDurationKey, db.duration}};
}

QJsonObject formatObject(const FormatInputs& inputs, const Comments& comments)
{
    const QString path = childPath(kFormatsKey, storageFormatName(inputs.format));
    const QString sourcesPath = childPath(path, kSourcesKey);
    QJsonArray sources;
    // Keeps the order of the list. Each source also writes its number, so reading does not have to
    // fall back on positions.
    for (const SourceInputs& source : inputs.sources)
        sources.append(sourceObject(inputs.format, source, comments, sourcesPath));
    return commented({{kDatabaseKey, commented(databaseObject(inputs), comments, childPath(path, kDatabaseKey))},
                      {kSourcesKey, sources}},
                     comments, path);
}

QJsonObject settingsObject(StorageFormat format, const RunSettings& settings, const Comments& comments)
{
    const QString path = childPath(kSettingsKey, storageFormatName(format));
    QJsonObject sizes;
    // A size without an entry is written as the table's. The file then holds the full set and does
    // not depend on the settings stored where it is opened.
    for (const DataTypeConfig& config : dataTypeTable(format))
        sizes.insert(config.key, settings.recordSizes.value(config.key, config.recordSize));
    QJsonObject object{{kCoefStringKey, settings.coefString}};
    // The counterpart of the choice in readSettings(): one format-specific key, never both.
    if (format == StorageFormat::Format4X)
        object.insert(kKeySectionSizeKey, settings.keySectionSize);
    else
        object.insert(kAvgItemIdSizeKey, settings.avgItemIdSize);
    object.insert(kRecordSizesKey, commented(sizes, comments, childPath(path, kRecordSizesKey)));
    return commented(object, comments, path);
}

} // namespace

// ---------------------------------------------------------------------------

bool sameRunSettings(StorageFormat format, const RunSettings& a, const RunSettings& b)
{
    if (a.coefString != b.coefString)
        return false;
    // Compares just the setting this format uses; a difference in the other format's one does not
    // count.
    if (format == StorageFormat::Format4X ? a.keySectionSize != b.keySectionSize : a.avgItemIdSize != b.avgItemIdSize)
        return false;
    for (const DataTypeConfig& config : dataTypeTable(format)) {
        // A missing entry counts as the table's size, so an empty map equals one that spells out
        // the same sizes.
        if (a.recordSizes.value(config.key, config.recordSize) != b.recordSizes.value(config.key, config.recordSize))
            return false;
    }
    return true;
}

bool ProjectFormat::operator==(const ProjectFormat& other) const
{
    // Both flags take part because they decide what toJson() writes: the same inputs with and
    // without a settings block give different files.
    return present == other.present && hasSettings == other.hasSettings && inputs == other.inputs;
}

ProjectDocument::ProjectDocument()
{
    // The defaults depend on the format, so each slot is filled with its own, and a new document
    // has inputs for each format before anything is read.
    for (StorageFormat format : kStorageFormats)
        inputs(format) = FormatInputs::defaults(format);
}

bool ProjectDocument::operator==(const ProjectDocument& other) const
{
    // Comments, unknown keys and rounded keys are left out, so two documents that differ in those
    // alone count as equal.
    return name == other.name && formats == other.formats && view == other.view && plan == other.plan;
}

QString ProjectUnknownKey::text() const
{
    return suggestion.isEmpty() ? ProjectFile::tr("%1 — неизвестный ключ").arg(keyPath)
                                : ProjectFile::tr("%1 — возможно, %2?").arg(keyPath, suggestion);
}

QString ProjectFileError::text() const
{
    // Errors about the file as a whole have no key path and show the reason alone. The allowed
    // range is added only when there is one.
    const QString where = keyPath.isEmpty() ? reason : keyPath + QStringLiteral(": ") + reason;
    return allowedRange.isEmpty() ? where : ProjectFile::tr("%1. Допустимо: %2").arg(where, allowedRange);
}

// Takes bytes, so it works without a file. Broken JSON and a top level that is not an object are
// settled here, before a Reader exists; what follows reports through the exception caught below.
ProjectFile::ReadResult ProjectFile::read(const QByteArray& json, const RunSettingsByFormat& storedSettings)
{
    ReadResult result;
    QJsonParseError parseError;
    const QJsonDocument parsed = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        result.error = {ProjectFileError::Kind::NotJson, QString(),
                        tr("Файл не является текстом JSON (ошибка в позиции %1)").arg(parseError.offset),
                        QString()};
        return result;
    }
    if (!parsed.isObject()) {
        result.error = {ProjectFileError::Kind::NotAProject, QString(),
                        tr("Это не файл проекта LumetraCalculator"), QString()};
        return result;
    }

    ProjectDocument document;
    try {
        // The reader lives for this one statement, so its references to the settings and the
        // document stay valid throughout.
        Reader(storedSettings, document).readRoot(parsed.object());
    } catch (const Refusal& refusal) {
        qCInfo(lcProjectFile, "refused: %s", qUtf8Printable(refusal.error.text()));
        result.error = refusal.error;
        return result;
    }
    // Reached only after a complete read, so a result with an error carries no half-filled
    // document.
    result.document = document;
    return result;
}

ProjectFile::ReadResult ProjectFile::readFile(const QString& path, const RunSettingsByFormat& storedSettings)
{
    ReadResult result;
    const QFileInfo info(path);
    // Sets the error on the result outside and returns a copy of it, so each early exit is a
    // single line.
    auto unreadable = [&result](const QString& reason) {
        result.error = {ProjectFileError::Kind::Unreadable, QString(), reason, QString()};
        return result;
    };
    if (!info.exists())
        return unreadable(tr("Файл не найден"));
    // A FIFO or device would block the reader or never end.
    if (!info.isFile())
        return unreadable(tr("Это не обычный файл"));
    // Turns a large file away by its reported size before anything is opened or read.
    if (info.size() > kMaxFileSize)
        return unreadable(tr("Файл больше %1 МБ; проект столько не занимает").arg(kMaxFileSize / (1024 * 1024)));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(tr("Файл не удалось прочитать: %1").arg(file.errorString()));
    // Asks for one byte more than allowed. The file may have grown since its size was checked, and
    // the extra byte shows it without reading on to the end.
    const QByteArray bytes = file.read(kMaxFileSize + 1);
    // A failed read can still return some bytes, so the error is checked before they are parsed;
    // otherwise a disk fault would look like broken JSON.
    if (file.error() != QFileDevice::NoError)
        return unreadable(tr("Файл не удалось прочитать: %1").arg(file.errorString()));
    if (bytes.size() > kMaxFileSize)
        return unreadable(tr("Файл больше %1 МБ; проект столько не занимает").arg(kMaxFileSize / (1024 * 1024)));
    return read(bytes, storedSettings);
}

// Builds the tree that Reader takes apart, each object wrapped by commented() with the path it was
// read under. Keys noted as unknown are not written, since their values were never kept.
QJsonDocument ProjectFile::toJson(const ProjectDocument& document)
{
    const Comments& comments = document.comments;
    QJsonObject root{{kTypeKey, kType}, {kVersionKey, kVersion}};
    // An empty name is left out and reads back as empty.
    if (!document.name.isEmpty())
        root.insert(kNameKey, document.name);

    QJsonObject shown;
    for (StorageFormat format : kStorageFormats)
        shown.insert(storageFormatName(format), document.view.shown(format));
    root.insert(kViewKey, commented({{kTabKey, storageFormatName(document.view.tab)},
                                     {kSourceKey, commented(shown, comments, childPath(kViewKey, kSourceKey))}},
                                    comments, kViewKey));

    QJsonObject formats;
    QJsonObject settings;
    for (StorageFormat format : kStorageFormats) {
        const ProjectFormat& entry = document.format(format);
        // The two flags are independent, so a format can be saved with inputs, settings, both or
        // neither. The surrounding objects are written even when empty, which gives their comments
        // a place.
        if (entry.present)
            formats.insert(storageFormatName(format), formatObject(entry.inputs, comments));
        if (entry.hasSettings)
            settings.insert(storageFormatName(format), settingsObject(format, entry.inputs.settings, comments));
    }
    root.insert(kFormatsKey, commented(formats, comments, kFormatsKey));
    root.insert(kSettingsKey, commented(settings, comments, kSettingsKey));

    root.insert(kPlanKey, commented({{kDiskCapacityKey, document.plan.diskCapacityGB},
                                     {kRamCapacityKey, document.plan.ramCapacityGB},
                                     {kKeepFreeKey, document.plan.keepFreePercent}},
                                    comments, kPlanKey));
    // The comment of the root itself is kept under the empty path, as checkKeys() stored it.
    return QJsonDocument(commented(root, comments, QString()));
}

QByteArray ProjectFile::toBytes(const ProjectDocument& document)
{
    // Indented, so the file can be read and edited by hand, which the comment keys are there for.
    return toJson(document).toJson(QJsonDocument::Indented);
}

// No value means success. FileWriting reports a failure as text and success as an empty string;
// the text goes both to the log, with the path, and into the error returned.
std::optional<ProjectFileError> ProjectFile::writeFile(const QString& path, const ProjectDocument& document)
{
    const QString failure = FileWriting::write(path, toBytes(document), FileWriting::Access::UserFile);
    if (failure.isEmpty())
        return std::nullopt;
    qCWarning(lcProjectFile, "not saved: %s: %s", qUtf8Printable(path), qUtf8Printable(failure));
    return ProjectFileError{ProjectFileError::Kind::WriteFailed, QString(), tr("Файл не удалось записать: %1").arg(failure),
                            QString()};
}
