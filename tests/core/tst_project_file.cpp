// The project file: what is written reads back unchanged, missing keys take a
// new window's values, values with too many decimals are rounded and named,
// and every refusal names its key and the allowed range.

#include "core/input_ranges.h"
#include "support/lumetra_test_core.h"
#include "core/project_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <cmath>
#include <functional>

// Qt Test keeps the values of data rows as metatypes, so this enum has to be declared as one
// before addColumn() and QFETCH can use it. The macro must stand outside any namespace.
Q_DECLARE_METATYPE(ProjectFileError::Kind)

namespace {

using DocumentEdit = std::function<void(ProjectDocument&)>;

QString examplePath(const QString& name)
{
    return QStringLiteral(LUMETRA_SOURCE_DIR "/examples/") + name;
}

// Settings as a user may have stored them: unlike the built-in ones, so a
// test sees which of the two the reader took.
RunSettingsByFormat storedSettings()
{
    // The tests tell the store from a file or the built-in settings by these values: coefString 2
    // against 1, int8 records 3 larger than the defaults. Both formats get keySectionSize and
    // avgItemIdSize, although 4X reads just the first and 3X just the second; the unread one has
    // to come back from the store.
    RunSettingsByFormat stored;
    for (StorageFormat format : kStorageFormats) {
        RunSettings settings = RunSettings::defaults(format);
        settings.coefString = 2;
        settings.keySectionSize = 65536;
        settings.avgItemIdSize = 48;
        settings.recordSizes[QStringLiteral("int8")] += 3;
        stored[storageFormatIndex(format)] = settings;
    }
    return stored;
}

ProjectDocument readOrFail(const QByteArray& bytes)
{
    // QVERIFY cannot be used here, as it returns without a value from the function it stands in. A
    // refusal is therefore printed and a default document returned, which the caller's comparisons
    // have to catch.
    const ProjectFile::ReadResult result = ProjectFile::read(bytes, storedSettings());
    if (!result.ok())
        qWarning().noquote() << "refused:" << result.error.text();
    return result.ok() ? *result.document : ProjectDocument();
}

// A document as the window hands it over: both formats with the stored settings.
ProjectDocument windowDocument()
{
    ProjectDocument document;
    // A default document already has both formats marked as present and with settings. The stored
    // settings replace the built-in ones, since what a file leaves out is filled from the store
    // and would otherwise not compare equal after reading.
    for (StorageFormat format : kStorageFormats)
        document.inputs(format).settings = storedSettings()[storageFormatIndex(format)];
    return document;
}

QByteArray header()
{
    return QByteArrayLiteral(R"("type": "lumetra-calculator-project", "version": 1)");
}

// A file holding only the header and the given members.
QByteArray projectWith(const QByteArray& members)
{
    return "{" + header() + (members.isEmpty() ? QByteArray() : ", " + members) + "}";
}

SourceInputs& source4X(ProjectDocument& document, int index)
{
    return document.inputs(StorageFormat::Format4X).sources[index];
}

SourceInputs& source3X(ProjectDocument& document, int index)
{
    return document.inputs(StorageFormat::Format3X).sources[index];
}

void fillSources(ProjectDocument& document, StorageFormat format, int count)
{
    FormatInputs& inputs = document.inputs(format);
    inputs.sources.clear();
    for (int i = 0; i < count; ++i)
        inputs.sources.append(SourceInputs::withDefaults(format, i + 1));
}

} // namespace

// Stands after the anonymous namespace because the alias must be known and the macro needs global
// scope. It lets a data row carry the edit itself as a function.
Q_DECLARE_METATYPE(DocumentEdit)

class TestProjectFile : public QObject {
    Q_OBJECT

    // Every file this test writes, validated against the schema at the end.
    QTemporaryDir saved;
    // Written files in order of creation, and by its length the name of the next: 0.lumetra,
    // 1.lumetra and so on. A path is entered after a successful write, so cleanupTestCase() hands
    // the schema check no file that could not be written.
    QStringList savedFiles;
    void keepSaved(const QByteArray& bytes)
    {
        const QString path = saved.filePath(QString::number(savedFiles.size()) + QStringLiteral(".lumetra"));
        if (LumetraTest::writeFile(path, bytes))
            savedFiles << path;
    }

private slots:
    // Qt Test calls cleanupTestCase() once after the other slots, wherever it is declared, which
    // makes it the place for a check over what all of them kept.
    void cleanupTestCase();
    void examplesReadAndRoundTrip_data();
    void examplesReadAndRoundTrip();
    void documentedExampleReads();
    void smallExampleHoldsWhatItSays();
    void largeExampleHoldsWhatItSays();
    void editedDocumentsRoundTrip_data();
    void editedDocumentsRoundTrip();
    void writerWritesEveryKey();
    void missingKeysTakeNewWindowValues();
    void settingsFromFileOrStore();
    void roundedValuesAreNamed_data();
    void roundedValuesAreNamed();
    void unknownKeysAreNamed_data();
    void unknownKeysAreNamed();
    void commentsAreKept();
    void refusals_data();
    void refusals();
    void errorTextNamesKeyAndRange();
    void readFileRefusesWhatIsNoProjectFile();
    void writeFileReplacesOnlyWithCompleteFile();
};

void TestProjectFile::cleanupTestCase()
{
    // With no files the schema check would have nothing to show, so at least one is required. A
    // run narrowed down to tests that keep none stops here.
    QVERIFY(!savedFiles.isEmpty());
    const QString problems = LumetraTest::projectSchemaProblems(savedFiles);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestProjectFile::examplesReadAndRoundTrip_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("three 4X sources") << QStringLiteral("boiler_house_3_sources.lumetra");
    QTest::newRow("40 sources in both formats") << QStringLiteral("power_station_40_sources.lumetra");
}

void TestProjectFile::examplesReadAndRoundTrip()
{
    QFETCH(QString, file);
    const ProjectFile::ReadResult first = ProjectFile::readFile(examplePath(file), storedSettings());
    QVERIFY2(first.ok(), qPrintable(first.error.text()));
    QVERIFY(first.document->roundedKeys.isEmpty());

    // The second read gets the same stored settings: fields the file does not carry, such as the
    // identifier size in 4X, are filled from there, and a different store would make the documents
    // unequal though the file is right.
    const ProjectFile::ReadResult second = ProjectFile::read(ProjectFile::toBytes(*first.document), storedSettings());
    QVERIFY2(second.ok(), qPrintable(second.error.text()));
    QCOMPARE(*second.document == *first.document, true);

    // A shared project gives the colleague the same figures: every format it holds calculates.
    for (StorageFormat format : kStorageFormats) {
        if (!first.document->format(format).present)
            continue;
        // Calculated straight from the document's inputs, with no model or window in between. A
        // format missing from the file holds just a new window's values and is skipped above.
        const CalculationRun run = SizingCalculation::calculate(first.document->inputs(format));
        QVERIFY(run.report.totalSize > 0.0);
    }
}

void TestProjectFile::documentedExampleReads()
{
    // The indented block after "## A complete file" in the format's description.
    const QString text = QString::fromUtf8(
        LumetraTest::readFile(QStringLiteral(LUMETRA_SOURCE_DIR "/docs/project-file-format.md")));
    const int start = text.indexOf(QStringLiteral("## A complete file"));
    QVERIFY(start >= 0);
    QByteArray block;
    bool inBlock = false;
    // Text before the block is passed over, since inBlock is not yet set. An empty line neither
    // ends the block nor is copied, and the first unindented text after it ends it. The four
    // leading spaces stay, as JSON ignores space between tokens.
    for (const QString& line : text.mid(start).split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("    "))) {
            inBlock = true;
            block += line.toUtf8() + '\n';
        } else if (inBlock && !line.isEmpty()) {
            break;
        }
    }
    const ProjectDocument document = readOrFail(block);
    QCOMPARE(document.name, QStringLiteral("Plant North, stage 2"));
    for (StorageFormat format : kStorageFormats) {
        // The built-in inputs; the field a format does not read comes from the store.
        FormatInputs expected = FormatInputs::defaults(format);
        const RunSettings stored = storedSettings()[storageFormatIndex(format)];
        // In the file keySectionSize belongs to 4X and avgItemIdSize to 3X, so each format's other
        // field cannot come from there and has to be the stored one.
        if (format == StorageFormat::Format4X)
            expected.settings.avgItemIdSize = stored.avgItemIdSize;
        else
            expected.settings.keySectionSize = stored.keySectionSize;
        QCOMPARE(document.inputs(format) == expected, true);
        QVERIFY(document.format(format).present);
    }
}

void TestProjectFile::smallExampleHoldsWhatItSays()
{
    const ProjectFile::ReadResult result =
        ProjectFile::readFile(examplePath(QStringLiteral("boiler_house_3_sources.lumetra")), storedSettings());
    QVERIFY(result.ok());
    const ProjectDocument& document = *result.document;
    QCOMPARE(document.name, QStringLiteral("Котельная «Северная», три контроллера"));

    const ProjectFormat& format4X = document.format(StorageFormat::Format4X);
    QVERIFY(format4X.present);
    QVERIFY(format4X.hasSettings);
    QCOMPARE(format4X.inputs.sources.size(), 3);
    // Source 3 was removed; the numbers the user saw stay.
    QCOMPARE(format4X.inputs.sources.at(2).number, 4);
    QCOMPARE(format4X.inputs.sources.at(0).dataTypes.value(QStringLiteral("string")).stringLength, 24);
    QCOMPARE(format4X.inputs.sources.at(0).alarmFrequency, 3.5);
    QCOMPARE(format4X.inputs.database4X.storageDepth, 365);
    // The file's settings are the built-in ones; 4X does not read the identifier size.
    RunSettings expected4X = RunSettings::defaults(StorageFormat::Format4X);
    expected4X.avgItemIdSize = storedSettings()[0].avgItemIdSize;
    // The store has coefString 2 and larger int8 records, so equality here shows that the file's
    // settings won over it.
    QCOMPARE(format4X.inputs.settings, expected4X);

    // No 3X part: a new window's 3X with the stored settings.
    const ProjectFormat& format3X = document.format(StorageFormat::Format3X);
    // A format left out of the file still has complete inputs to show; present and hasSettings
    // tell that they did not come from the file.
    QVERIFY(!format3X.present);
    QVERIFY(!format3X.hasSettings);
    FormatInputs expected3X = FormatInputs::defaults(StorageFormat::Format3X);
    expected3X.settings = storedSettings()[storageFormatIndex(StorageFormat::Format3X)];
    QCOMPARE(format3X.inputs == expected3X, true);

    QCOMPARE(document.view.tab, StorageFormat::Format4X);
    // The shown source is a position counted from 1, not a source number: 2 is the second in the
    // list.
    QCOMPARE(document.view.shown(StorageFormat::Format4X), 2);
    QCOMPARE(document.plan.diskCapacityGB, 960.0);
}

void TestProjectFile::largeExampleHoldsWhatItSays()
{
    const ProjectFile::ReadResult result =
        ProjectFile::readFile(examplePath(QStringLiteral("power_station_40_sources.lumetra")), storedSettings());
    QVERIFY(result.ok());
    const ProjectDocument& document = *result.document;
    for (StorageFormat format : kStorageFormats) {
        QVERIFY(document.format(format).present);
        QCOMPARE(document.inputs(format).sources.size(), InputRanges::kMaxSources);
        const RunSettings& settings = document.inputs(format).settings;
        // Compared with the built-in sizes because the store's int8 size is 3 larger: settings
        // taken from the store by mistake would show.
        QCOMPARE(settings.recordSizes, RunSettings::defaults(format).recordSizes);
        QCOMPARE(settings.coefString, 1);
    }
    QCOMPARE(document.inputs(StorageFormat::Format4X).database4X.recordInterval, RecordInterval::Below250ms);
    QCOMPARE(document.inputs(StorageFormat::Format3X).database3X.compressRatio, 2.5);
    QCOMPARE(document.inputs(StorageFormat::Format3X).sources.at(39).redundancy, 1);
    QCOMPARE(document.view.tab, StorageFormat::Format3X);
    QCOMPARE(document.view.shown(StorageFormat::Format3X), 17);
    QCOMPARE(document.plan.keepFreePercent, 25.0);
}

void TestProjectFile::editedDocumentsRoundTrip_data()
{
    // Each row carries a function that changes a window's document. The test writes the result and
    // reads it back, so a row needs no expected values of its own.
    QTest::addColumn<DocumentEdit>("edit");
    using namespace InputRanges;
    const StorageFormat f4 = StorageFormat::Format4X;
    const StorageFormat f3 = StorageFormat::Format3X;

    QTest::newRow("new window") << DocumentEdit([](ProjectDocument&) {});
    // Range limits are themselves allowed, so a document full of them must be written and read
    // without refusal or rounding. Taking them from InputRanges lets the row follow when a range
    // changes.
    QTest::newRow("every field at its maximum") << DocumentEdit([=](ProjectDocument& d) {
        for (StorageFormat format : kStorageFormats) {
            for (DataTypeInput& input : d.inputs(format).sources[0].dataTypes) {
                input.count = static_cast<int>(kSignalCount.maximum);
                input.frequency = kDataTypeFrequency.maximum;
            }
            d.inputs(format).sources[0].dataTypes[QStringLiteral("string")].stringLength =
                static_cast<int>(stringLength(format).maximum);
            d.inputs(format).sources[0].alarmFrequency = kAlarmFrequency.maximum;
            d.inputs(format).sources[0].alarmSize = kAlarmSize.maximum;
            d.inputs(format).sources[0].number = static_cast<int>(kSourceNumber.maximum);
            d.inputs(format).settings.coefString = static_cast<int>(kCoefString.maximum);
            for (double& size : d.inputs(format).settings.recordSizes)
                size = kSettingSize.maximum;
        }
        source3X(d, 0).redundancy = static_cast<int>(kRedundancy.maximum);
        d.inputs(f4).database4X = {int(kChunkSize.maximum), int(kStorageDepth4X.maximum), RecordInterval::Above4_5h,
                                   int(kMaxCacheSize.maximum)};
        d.inputs(f3).database3X = {int(kStorageDepth3X.maximum), int(kActiveStorageDepth.maximum),
                                   kCompressRatio.maximum, int(kStorageTime.maximum), int(kDuration.maximum)};
        // Set for the one format that stores the field: the file has no keySectionSize for 3X and
        // no avgItemIdSize for 4X, so a changed value there would come back as the store's and the
        // documents would differ.
        d.inputs(f4).settings.keySectionSize = static_cast<int>(kSettingSize.maximum);
        d.inputs(f3).settings.avgItemIdSize = static_cast<int>(kSettingSize.maximum);
        d.plan = {kCapacityGB.maximum, kCapacityGB.maximum, kKeepFreePercent.maximum};
    });
    QTest::newRow("every field at its minimum") << DocumentEdit([=](ProjectDocument& d) {
        for (StorageFormat format : kStorageFormats) {
            for (DataTypeInput& input : d.inputs(format).sources[0].dataTypes) {
                input.count = int(kSignalCount.minimum);
                input.frequency = kDataTypeFrequency.minimum;
            }
            d.inputs(format).sources[0].dataTypes[QStringLiteral("string")].stringLength =
                static_cast<int>(stringLength(format).minimum);
            d.inputs(format).sources[0].alarmFrequency = kAlarmFrequency.minimum;
            d.inputs(format).sources[0].alarmSize = kAlarmSize.minimum;
            d.inputs(format).settings.coefString = int(kCoefString.minimum);
            for (double& size : d.inputs(format).settings.recordSizes)
                size = kSettingSize.minimum;
        }
        d.inputs(f4).database4X = {int(kChunkSize.minimum), int(kStorageDepth4X.minimum), RecordInterval::Below250ms,
                                   int(kMaxCacheSize.minimum)};
        d.inputs(f3).database3X = {int(kStorageDepth3X.minimum), int(kActiveStorageDepth.minimum),
                                   kCompressRatio.minimum, int(kStorageTime.minimum), int(kDuration.minimum)};
        d.inputs(f4).settings.keySectionSize = int(kSettingSize.minimum);
        d.inputs(f3).settings.avgItemIdSize = int(kSettingSize.minimum);
        d.plan = {kCapacityGB.minimum, kCapacityGB.minimum, kKeepFreePercent.minimum};
    });
    QTest::newRow("values at the fields' precision") << DocumentEdit([=](ProjectDocument& d) {
        // The values use the decimals a field holds, some of them as sums, since 1.0 + 0.01 or
        // 1920 + 0.07 may not hit the exact double of the written decimal. Such a tiny remainder
        // must not be named as rounding.
        source4X(d, 0).dataTypes[QStringLiteral("int4")].frequency = 333.33;
        source4X(d, 0).alarmFrequency = 0.01 + 1.0;
        source4X(d, 0).alarmSize = 9999.99;
        d.inputs(f3).database3X.compressRatio = 0.3;
        d.plan = {1.92e3 + 0.07, 0.1, 33.0};
    });
    QTest::newRow("alarms off keep their values") << DocumentEdit([=](ProjectDocument& d) {
        // Switching alarms off must not lose the entered values: frequency and size are written
        // next to the switch and have to come back with it.
        source4X(d, 0).alarmsEnabled = false;
        source4X(d, 0).alarmFrequency = 12.5;
        source4X(d, 0).alarmSize = 640.25;
        source3X(d, 0).alarmsEnabled = true;
    });
    QTest::newRow("40 sources, numbers with gaps") << DocumentEdit([=](ProjectDocument& d) {
        for (StorageFormat format : kStorageFormats) {
            fillSources(d, format, kMaxSources);
            for (int i = 0; i < kMaxSources; ++i)
                d.inputs(format).sources[i].number = 3 * i + 7;
        }
        d.view.tab = f3;
        // Positions in the list, not source numbers: the numbers above run 7, 10, 13 and so on up
        // to 124, so no source has number 23, yet 23 must be accepted and read back.
        d.view.shownSource = {40, 23};
    });
    QTest::newRow("each interval class") << DocumentEdit([=](ProjectDocument& d) {
        // Two further classes are covered by the rows above, Above4_5h by the maximum and
        // Below250ms by the minimum.
        d.inputs(f4).database4X.recordInterval = RecordInterval::Below4_5h;
    });
    QTest::newRow("one format only") << DocumentEdit([=](ProjectDocument& d) {
        // Both flags go, so neither inputs nor settings of 4X are written. The documents still
        // compare equal, because the reader fills the part with a new window's inputs and the
        // stored settings, which windowDocument() already holds.
        d.format(f4).present = false;
        d.format(f4).hasSettings = false;
    });
    QTest::newRow("name with quotes and line break")
        << DocumentEdit([=](ProjectDocument& d) { d.name = QStringLiteral("Цех \"Б\"\nстадия 2 — «резерв»"); });
}

void TestProjectFile::editedDocumentsRoundTrip()
{
    QFETCH(DocumentEdit, edit);
    ProjectDocument document = windowDocument();
    edit(document);
    keepSaved(ProjectFile::toBytes(document));

    const ProjectFile::ReadResult result = ProjectFile::read(ProjectFile::toBytes(document), storedSettings());
    QVERIFY2(result.ok(), qPrintable(result.error.text()));
    QCOMPARE(result.document->roundedKeys, QStringList());
    // The parts are compared first, so that a failure points at sources, database or settings; the
    // comparison of whole documents at the end covers the rest, such as name, view and plan.
    for (StorageFormat format : kStorageFormats) {
        const ProjectFormat& read = result.document->format(format);
        const ProjectFormat& written = document.format(format);
        if (!written.present)
            continue;
        // value() gives a default source where the list read back is shorter, so a lost source
        // fails the comparison instead of running past the end of the list.
        for (int i = 0; i < written.inputs.sources.size(); ++i)
            QCOMPARE(read.inputs.sources.value(i) == written.inputs.sources.at(i), true);
        QCOMPARE(read.inputs.database4X, written.inputs.database4X);
        QCOMPARE(read.inputs.database3X, written.inputs.database3X);
        QCOMPARE(read.inputs.settings, written.inputs.settings);
    }
    QCOMPARE(*result.document == document, true);
}

void TestProjectFile::writerWritesEveryKey()
{
    ProjectDocument document = windowDocument();
    const QJsonObject root = ProjectFile::toJson(document).object();
    QCOMPARE(root.value(QStringLiteral("type")).toString(), ProjectFile::kType);
    QCOMPARE(root.value(QStringLiteral("version")).toInt(), ProjectFile::kVersion);
    // An empty name is left out of the file instead of being written as an empty string; the same
    // document gets the key once it has a name.
    QVERIFY(!root.contains(QStringLiteral("name")));
    for (const char* key : {"view", "formats", "settings", "plan"})
        QVERIFY2(root.value(QLatin1String(key)).isObject(), key);

    const QJsonObject format3X = root.value(QStringLiteral("formats")).toObject().value(QStringLiteral("3X")).toObject();
    const QJsonObject source = format3X.value(QStringLiteral("sources")).toArray().at(0).toObject();
    // QJsonObject::keys() returns the names sorted, so the expected lists are alphabetical and a
    // new key has to go in at its place. Exact equality also catches keys too many.
    QCOMPARE(source.keys(), (QStringList{"alarms", "dataTypes", "number", "redundancy"}));
    QCOMPARE(source.value(QStringLiteral("dataTypes")).toObject().keys().size(),
             static_cast<int>(dataTypeTable(StorageFormat::Format3X).size()));
    QCOMPARE(source.value(QStringLiteral("dataTypes")).toObject().value(QStringLiteral("string")).toObject().keys(),
             (QStringList{"count", "frequency", "length"}));
    QCOMPARE(format3X.value(QStringLiteral("database")).toObject().keys(),
             (QStringList{"activeStorageDepth", "compressRatio", "duration", "storageDepth", "storageTime"}));
    const QJsonObject settings4X =
        root.value(QStringLiteral("settings")).toObject().value(QStringLiteral("4X")).toObject();
    // No avgItemIdSize: the 4X settings list what 4X reads, and the reader would report that key
    // as unknown.
    QCOMPARE(settings4X.keys(), (QStringList{"coefString", "keySectionSize", "recordSizes"}));

    document.name = QStringLiteral("Узел связи");
    QCOMPARE(ProjectFile::toJson(document).object().value(QStringLiteral("name")).toString(), document.name);
}

void TestProjectFile::missingKeysTakeNewWindowValues()
{
    const ProjectDocument bare = readOrFail(projectWith(QByteArray()));
    ProjectDocument expected = windowDocument();
    // A file with the header alone yields the same values as a window with the stored settings.
    // The flags are the difference: they record that neither inputs nor settings were in the file.
    for (ProjectFormat& format : expected.formats) {
        format.present = false;
        format.hasSettings = false;
    }
    QCOMPARE(bare == expected, true);
    QVERIFY(bare.name.isEmpty());

    // A source with only some keys: the rest from a new source; numbers by position.
    const ProjectDocument sparse = readOrFail(projectWith(R"("formats": {"3X": {"sources": [
        {"dataTypes": {"int4": {"count": 5}}}, {"number": 9}, {}]}})"));
    const FormatInputs& inputs = sparse.inputs(StorageFormat::Format3X);
    QCOMPARE(inputs.sources.size(), 3);
    // The first and third source have no number and take their position, 1 and 3; the 9 between
    // them does not make the count go on from 10.
    QCOMPARE(inputs.sources.at(0).number, 1);
    QCOMPARE(inputs.sources.at(1).number, 9);
    QCOMPARE(inputs.sources.at(2).number, 3);
    SourceInputs first = SourceInputs::withDefaults(StorageFormat::Format3X, 1);
    first.dataTypes[QStringLiteral("int4")].count = 5;
    // A single key in a data type changes that field alone: its frequency and the other types stay
    // as in a new source.
    QCOMPARE(inputs.sources.at(0) == first, true);
    QCOMPARE(inputs.database3X, Database3XInputs());
    QVERIFY(sparse.format(StorageFormat::Format3X).present);
    QVERIFY(!sparse.format(StorageFormat::Format4X).present);
}

void TestProjectFile::settingsFromFileOrStore()
{
    const ProjectDocument document = readOrFail(projectWith(R"("settings": {"4X": {"coefString": 1,
        "recordSizes": {"bool": 8}}})"));
    const RunSettings stored4X = storedSettings()[storageFormatIndex(StorageFormat::Format4X)];
    // Two keys are given and the rest must come from the store, not from the built-in settings:
    // keySectionSize stays 65536 and the int8 size keeps its extra 3. Filling works field by
    // field, inside recordSizes too.
    RunSettings expected = stored4X;
    expected.coefString = 1;
    expected.recordSizes[QStringLiteral("bool")] = 8;
    QVERIFY(document.format(StorageFormat::Format4X).hasSettings);
    QCOMPARE(document.inputs(StorageFormat::Format4X).settings, expected);
    QVERIFY(!document.format(StorageFormat::Format3X).hasSettings);
    QCOMPARE(document.inputs(StorageFormat::Format3X).settings,
             storedSettings()[storageFormatIndex(StorageFormat::Format3X)]);
}

void TestProjectFile::roundedValuesAreNamed_data()
{
    QTest::addColumn<QByteArray>("members");
    QTest::addColumn<QString>("key");
    QTest::addColumn<double>("expected");
    // One decimal more than the field holds: 2.3 and then a 6.
    const int decimals = InputRanges::kDataTypeFrequency.decimals;
    // With two decimals, say, this is 2.306 and must become 2.31, which is 2.3 plus one unit of
    // the last decimal. Working from the range's own decimals keeps the row right if the precision
    // changes. 17 significant digits write the double without loss, so the reader sees exactly
    // this value.
    const double frequency = 2.3 + 6.0 * std::pow(10.0, -(decimals + 1));
    QTest::newRow("frequency, one decimal too many")
        << QByteArray(R"("formats": {"4X": {"sources": [{"dataTypes": {"int8": {"frequency": )"
                      + QByteArray::number(frequency, 'g', 17) + "}}}]}}")
        << "formats.4X.sources[0].dataTypes.int8.frequency" << 2.3 + std::pow(10.0, -decimals);
    // Counts are whole numbers, so 12.6 becomes 13. Indexes in key paths start at 0, which makes
    // the second source sources[1], unlike the source numbers, which start at 1.
    QTest::newRow("count with a fraction")
        << QByteArray(R"("formats": {"3X": {"sources": [{}, {"dataTypes": {"bool": {"count": 12.6}}}]}})")
        << "formats.3X.sources[1].dataTypes.bool.count" << 13.0;
    QTest::newRow("compression ratio, second decimal")
        << QByteArray(R"("formats": {"3X": {"database": {"compressRatio": 1.26}}})")
        << "formats.3X.database.compressRatio" << 1.3;
    QTest::newRow("alarm size") << QByteArray(R"("formats": {"4X": {"sources": [{"alarms": {"size": 100.004}}]}})")
                                << "formats.4X.sources[0].alarms.size" << 100.0;
    QTest::newRow("record size in the settings")
        << QByteArray(R"("settings": {"3X": {"recordSizes": {"int2": 19.5}}})") << "settings.3X.recordSizes.int2"
        << 20.0;
}

void TestProjectFile::roundedValuesAreNamed()
{
    QFETCH(QByteArray, members);
    QFETCH(QString, key);
    QFETCH(double, expected);
    const ProjectDocument document = readOrFail(projectWith(members));
    // Exactly one name, so rounding a value does not drag its neighbours into the list, and
    // defaults filled in are not reported.
    QCOMPARE(document.roundedKeys, QStringList{key});

    // Find the value through the writer, which names keys the same way.
    QJsonValue value = ProjectFile::toJson(document).object();
    // Follows the path through the JSON one member at a time. In sources[0] the bracket is at
    // position 7 of 10 characters, so mid(8, 1) gives the index 0 and left(7) the name; a part
    // without a bracket keeps index -1. Each part is a copy because it is shortened here.
    for (QString part : key.split(QLatin1Char('.'))) {
        int index = -1;
        if (part.endsWith(QLatin1Char(']'))) {
            const int open = part.indexOf(QLatin1Char('['));
            index = part.mid(open + 1, part.size() - open - 2).toInt();
            part = part.left(open);
        }
        value = value.toObject().value(part);
        if (index >= 0)
            value = value.toArray().at(index);
    }
    // QCOMPARE on doubles allows a tiny relative difference, so a sum like 2.3 + 0.01 matches the
    // 2.31 that was read.
    QCOMPARE(value.toDouble(), expected);
}

void TestProjectFile::unknownKeysAreNamed_data()
{
    QTest::addColumn<QByteArray>("members");
    QTest::addColumn<QStringList>("texts");  // what the window and the command line show

    // Suggestions cover swapped letters, another case and, further down, a name cut short. Where
    // no known key is near enough, the text just says that the key is unknown.
    QTest::newRow("misspelled depth")
        << QByteArray(R"("formats": {"4X": {"database": {"storageDepht": 30}}})")
        << QStringList{"formats.4X.database.storageDepht — возможно, storageDepth?"};
    QTest::newRow("misspelled count")
        << QByteArray(R"("formats": {"4X": {"sources": [{"dataTypes": {"int8": {"cuont": 5000}}}]}})")
        << QStringList{"formats.4X.sources[0].dataTypes.int8.cuont — возможно, count?"};
    QTest::newRow("format in lower case")
        << QByteArray(R"("formats": {"4x": {}}, "settings": {"3x": {}})")
        << QStringList{"formats.4x — возможно, 4X?", "settings.3x — возможно, 3X?"};
    QTest::newRow("nothing close") << QByteArray(R"("owner": "me", "plan": {"budget": 5})")
                                   << QStringList{"owner — неизвестный ключ", "plan.budget — неизвестный ключ"};
    QTest::newRow("length of a type without strings")
        << QByteArray(R"("formats": {"3X": {"sources": [{"dataTypes": {"bool": {"length": 4}}}]}})")
        << QStringList{"formats.3X.sources[0].dataTypes.bool.length — неизвестный ключ"};
    QTest::newRow("settings keys of the other format")
        << QByteArray(R"("settings": {"4X": {"avgItemIdSize": 40}}, "view": {"source": {"4x": 1}}, "plan": {"keepFree": 5})")
        << QStringList{"settings.4X.avgItemIdSize — неизвестный ключ", "view.source.4x — возможно, 4X?",
                       "plan.keepFree — возможно, keepFreePercent?"};
    // A comment may have any JSON type, here text, number, array, object, null and boolean, and is
    // accepted at each of these levels without a report.
    QTest::newRow("comments at every level are no unknown keys")
        << QByteArray(R"("comment": "top", "formats": {"comment": 1, "4X": {"comment": [], "sources": [
                {"comment": {"a": 1}, "dataTypes": {"comment": null, "int8": {"comment": "x"}}, "alarms": {"comment": true}}]}},
                "plan": {"comment": "p"}, "view": {"comment": "v", "source": {"comment": "s"}})")
        << QStringList();
}

void TestProjectFile::unknownKeysAreNamed()
{
    QFETCH(QByteArray, members);
    QFETCH(QStringList, texts);
    const ProjectFile::ReadResult result = ProjectFile::read(projectWith(members), storedSettings());
    QVERIFY2(result.ok(), qPrintable(result.error.text()));
    QStringList shown;
    for (const ProjectUnknownKey& key : result.document->unknownKeys)
        shown << key.text();
    // Objects are read in the format's order; within one, keys alphabetically.
    QCOMPARE(shown, texts);
}

void TestProjectFile::commentsAreKept()
{
    const QByteArray file = projectWith(R"("comment": "top",
        "formats": {"3X": {"comment": "three", "database": {"comment": "db"},
            "sources": [{"number": 4, "comment": "pump", "dataTypes": {"int8": {"comment": "fast", "count": 3}},
                         "alarms": {"comment": ["off", 1]}},
                        {"number": 7, "comment": "valve"}]}},
        "settings": {"3X": {"comment": "site", "recordSizes": {"comment": "measured"}}},
        "view": {"source": {"comment": "shown"}}, "plan": {"comment": {"by": "me"}})");
    ProjectDocument document = readOrFail(file);
    QVERIFY(document.unknownKeys.isEmpty());
    // Kept as well, so the schema check at the end also covers a file with comments at these
    // levels.
    keepSaved(ProjectFile::toBytes(document));
    const QJsonObject written = ProjectFile::toJson(document).object();
    const QJsonObject original = QJsonDocument::fromJson(file).object();
    QCOMPARE(written.value("comment"), original.value("comment"));
    const QJsonObject format = written["formats"].toObject()["3X"].toObject();
    QCOMPARE(format["comment"].toString(), QStringLiteral("three"));
    QCOMPARE(format["database"].toObject()["comment"].toString(), QStringLiteral("db"));
    const QJsonArray sources = format["sources"].toArray();
    QCOMPARE(sources.at(0).toObject()["comment"].toString(), QStringLiteral("pump"));
    QCOMPARE(sources.at(0).toObject()["dataTypes"].toObject()["int8"].toObject()["comment"].toString(),
             QStringLiteral("fast"));
    QCOMPARE(sources.at(0).toObject()["alarms"].toObject()["comment"], QJsonValue(QJsonArray{"off", 1}));
    QCOMPARE(written["settings"].toObject()["3X"].toObject()["recordSizes"].toObject()["comment"].toString(),
             QStringLiteral("measured"));
    QCOMPARE(written["view"].toObject()["source"].toObject()["comment"].toString(), QStringLiteral("shown"));
    QCOMPARE(written["plan"].toObject()["comment"], original["plan"].toObject()["comment"]);

    // A source's comment goes with the source: the first one removed, the
    // second keeps its own, and nothing is left of the first.
    document.inputs(StorageFormat::Format3X).sources.removeFirst();
    const QJsonArray after = ProjectFile::toJson(document).object()["formats"].toObject()["3X"].toObject()["sources"].toArray();
    QCOMPARE(after.size(), 1);
    QCOMPARE(after.at(0).toObject()["comment"].toString(), QStringLiteral("valve"));
    // Searches the whole file text, so a comment of the removed source left anywhere, not just
    // among the sources, is found.
    QVERIFY(!ProjectFile::toBytes(document).contains("pump"));
}

void TestProjectFile::refusals_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Each row names the kind of refusal, the path of the key and the allowed values as the user
    // sees them. Both texts are empty where the refusal is about the file as a whole.
    QTest::addColumn<ProjectFileError::Kind>("kind");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("allowed");
    using Kind = ProjectFileError::Kind;
    const QString ellipsis = QStringLiteral(" \u2026 ");

    QTest::newRow("not JSON") << QByteArray("{\"type\": ") << Kind::NotJson << QString() << QString();
    QTest::newRow("empty file") << QByteArray() << Kind::NotJson << QString() << QString();
    QTest::newRow("JSON array") << QByteArray("[1, 2]") << Kind::NotAProject << QString() << QString();
    QTest::newRow("another type") << QByteArray(R"({"type": "spreadsheet", "version": 1})") << Kind::NotAProject
                                  << "type" << "\"lumetra-calculator-project\"";
    QTest::newRow("no type") << QByteArray(R"({"version": 1})") << Kind::NotAProject << "type"
                             << "\"lumetra-calculator-project\"";
    QTest::newRow("newer version") << QByteArray(R"({"type": "lumetra-calculator-project", "version": 2})")
                                   << Kind::NewerVersion << "version" << "1";
    QTest::newRow("no version") << QByteArray(R"({"type": "lumetra-calculator-project"})") << Kind::MissingKey
                                << "version" << "1";
    QTest::newRow("version as text") << QByteArray(R"({"type": "lumetra-calculator-project", "version": "1"})")
                                     << Kind::WrongJsonType << "version" << "1";
    QTest::newRow("version zero") << QByteArray(R"({"type": "lumetra-calculator-project", "version": 0})")
                                  << Kind::OutOfRange << "version" << "1";
    // Forty sources with a comma each and one without make 41, one above the limit. An empty list,
    // in the next row, is refused with the same kind although its name speaks of too many.
    QTest::newRow("41 sources") << projectWith("\"formats\": {\"3X\": {\"sources\": ["
                                               + QByteArray("{},").repeated(40) + "{}]}}")
                                << Kind::TooManySources << "formats.3X.sources" << "1" + ellipsis + "40";
    QTest::newRow("no sources") << projectWith(R"("formats": {"4X": {"sources": []}})") << Kind::TooManySources
                                << "formats.4X.sources" << "1" + ellipsis + "40";
    // One above the limit of 10 000 000, in the fifth source: the path has to count the empty ones
    // before it and say sources[4].
    QTest::newRow("count above range")
        << projectWith(R"("formats": {"3X": {"sources": [{}, {}, {}, {}, {"dataTypes": {"int8": {"count": 10000001}}}]}})")
        << Kind::OutOfRange << "formats.3X.sources[4].dataTypes.int8.count" << "0" + ellipsis + "10000000";
    QTest::newRow("negative count")
        << projectWith(R"("formats": {"4X": {"sources": [{"dataTypes": {"bool": {"count": -1}}}]}})")
        << Kind::OutOfRange << "formats.4X.sources[0].dataTypes.bool.count" << "0" + ellipsis + "10000000";
    // Half of a positive minimum is below the range whatever the limit is, and the allowed text
    // comes from the range as well, so the row follows a change of limits.
    QTest::newRow("frequency below range")
        << projectWith(R"("formats": {"4X": {"sources": [{"dataTypes": {"int2": {"frequency": )"
                       + QByteArray::number(InputRanges::kDataTypeFrequency.minimum / 2, 'g', 17) + "}}}]}}")
        << Kind::OutOfRange << "formats.4X.sources[0].dataTypes.int2.frequency"
        << InputRanges::kDataTypeFrequency.text();
    QTest::newRow("3X string longer than its field")
        << projectWith(R"("formats": {"3X": {"sources": [{"dataTypes": {"string": {"length": 1001}}}]}})")
        << Kind::OutOfRange << "formats.3X.sources[0].dataTypes.string.length" << "1" + ellipsis + "1000";
    QTest::newRow("redundancy")
        << projectWith(R"("formats": {"3X": {"sources": [{"redundancy": 11}]}})") << Kind::OutOfRange
        << "formats.3X.sources[0].redundancy" << "1" + ellipsis + "10";
    QTest::newRow("compression ratio") << projectWith(R"("formats": {"3X": {"database": {"compressRatio": 0}}})")
                                       << Kind::OutOfRange << "formats.3X.database.compressRatio"
                                       << "0.1" + ellipsis + "10.0";
    QTest::newRow("chunk size") << projectWith(R"("formats": {"4X": {"database": {"chunkSize": 10001}}})")
                                << Kind::OutOfRange << "formats.4X.database.chunkSize" << "1" + ellipsis + "10000";
    QTest::newRow("coefficient") << projectWith(R"("settings": {"4X": {"coefString": 5}})") << Kind::OutOfRange
                                 << "settings.4X.coefString" << "1" + ellipsis + "4";
    QTest::newRow("record size") << projectWith(R"("settings": {"3X": {"recordSizes": {"int8": 0}}})")
                                 << Kind::OutOfRange << "settings.3X.recordSizes.int8" << "1" + ellipsis + "1000000";
    QTest::newRow("keep-free share") << projectWith(R"("plan": {"keepFreePercent": 100})") << Kind::OutOfRange
                                     << "plan.keepFreePercent" << InputRanges::kKeepFreePercent.text();
    // The limit is the length of this file's own list: with two sources position 3 does not exist,
    // so the shown source can be checked only once the sources are known.
    QTest::newRow("shown source beyond the list")
        << projectWith(R"("formats": {"4X": {"sources": [{}, {}]}}, "view": {"source": {"4X": 3}})")
        << Kind::OutOfRange << "view.source.4X" << "1" + ellipsis + "2";
    // Text is not converted, even when it would read as a valid number; the same goes for 1 in
    // place of true in the next row.
    QTest::newRow("count as text")
        << projectWith(R"("formats": {"4X": {"sources": [{"dataTypes": {"int4": {"count": "12"}}}]}})")
        << Kind::WrongJsonType << "formats.4X.sources[0].dataTypes.int4.count" << "0" + ellipsis + "10000000";
    QTest::newRow("alarms switch as number")
        << projectWith(R"("formats": {"4X": {"sources": [{"alarms": {"enabled": 1}}]}})") << Kind::WrongJsonType
        << "formats.4X.sources[0].alarms.enabled" << "true, false";
    QTest::newRow("sources as object") << projectWith(R"("formats": {"4X": {"sources": {}}})")
                                       << Kind::WrongJsonType << "formats.4X.sources" << "1" + ellipsis + "40";
    QTest::newRow("source as number") << projectWith(R"("formats": {"3X": {"sources": [{}, 7]}})")
                                      << Kind::WrongJsonType << "formats.3X.sources[1]" << QString();
    QTest::newRow("formats as array") << projectWith(R"("formats": [])") << Kind::WrongJsonType << "formats"
                                      << QString();
    QTest::newRow("name as number") << projectWith(R"("name": 5)") << Kind::WrongJsonType << "name" << QString();
    // Names from a fixed set are refused with the full list of them in quotes, in place of a
    // range.
    QTest::newRow("unknown interval class")
        << projectWith(R"("formats": {"4X": {"database": {"recordInterval": "lt1h"}}})") << Kind::UnknownName
        << "formats.4X.database.recordInterval" << R"("lt250ms", "lt1min", "lt4.5h", "gt4.5h")";
    QTest::newRow("unknown tab") << projectWith(R"("view": {"tab": "5X"})") << Kind::UnknownName << "view.tab"
                                 << R"("4X", "3X")";
    // The second source has no number and takes its position, 2, which the first one claims
    // explicitly. The path names sources[1].number although the file has no such key.
    QTest::newRow("two sources with one number")
        << projectWith(R"("formats": {"4X": {"sources": [{"number": 2}, {}]}})") << Kind::DuplicateNumber
        << "formats.4X.sources[1].number" << QString();
}

void TestProjectFile::refusals()
{
    QFETCH(QByteArray, bytes);
    QFETCH(ProjectFileError::Kind, kind);
    QFETCH(QString, key);
    QFETCH(QString, allowed);
    const ProjectFile::ReadResult result = ProjectFile::read(bytes, storedSettings());
    QVERIFY(!result.ok());
    QCOMPARE(result.error.kind, kind);
    QCOMPARE(result.error.keyPath, key);
    QVERIFY(!result.error.reason.isEmpty());
    if (kind != ProjectFileError::Kind::DuplicateNumber)
        QCOMPARE(result.error.allowedRange, allowed);
}

void TestProjectFile::errorTextNamesKeyAndRange()
{
    // The count is written as 2e7 and must appear in the text as plain digits, as must the limits.
    // The expected order is key path, reason, allowed range.
    const ProjectFile::ReadResult result = ProjectFile::read(
        projectWith(R"("formats": {"3X": {"sources": [{"dataTypes": {"int8": {"count": 2e7}}}]}})"), storedSettings());
    QVERIFY(!result.ok());
    QCOMPARE(result.error.text(),
             QStringLiteral("formats.3X.sources[0].dataTypes.int8.count: Значение 20000000 вне допустимого "
                            "диапазона. Допустимо: 0 \u2026 10000000"));
}

void TestProjectFile::readFileRefusesWhatIsNoProjectFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("pipe.lumetra"));
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does here: a reader that simply opened the path would hang the test. So readFile() has to
    // refuse it without waiting.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString large = dir.filePath(QStringLiteral("large.lumetra"));
    QFile file(large);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // resize() sets the length without contents having to be written, here one byte over the
    // limit. Such a file holds no JSON either, so the kind Unreadable below shows that it was
    // refused for its size, before parsing.
    QVERIFY(file.resize(ProjectFile::kMaxFileSize + 1));
    file.close();

    for (const QString& path : {dir.filePath(QStringLiteral("missing.lumetra")), dir.path(), fifo, large}) {
        const ProjectFile::ReadResult result = ProjectFile::readFile(path, storedSettings());
        QVERIFY2(!result.ok(), qPrintable(path));
        QCOMPARE(result.error.kind, ProjectFileError::Kind::Unreadable);
        QVERIFY(!result.error.reason.isEmpty());
    }
}

void TestProjectFile::writeFileReplacesOnlyWithCompleteFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("plant.lumetra"));
    ProjectDocument first = windowDocument();
    first.name = QStringLiteral("Первый");
    QVERIFY(!ProjectFile::writeFile(path, first).has_value());
    QCOMPARE(LumetraTest::readFile(path), ProjectFile::toBytes(first));

    ProjectDocument second = first;
    // Forty sources make the second document larger than the first. Here that shows a file
    // replaced by longer contents; on the small disk below it is what does not fit.
    fillSources(second, StorageFormat::Format4X, InputRanges::kMaxSources);
    QVERIFY(!ProjectFile::writeFile(path, second).has_value());
    QCOMPARE(ProjectFile::readFile(path, storedSettings()).document == second, true);
    keepSaved(LumetraTest::readFile(path));

    // A full disk: the write fails and the old file stays whole.
    const QString small = dir.filePath(QStringLiteral("small"));
    QVERIFY(QDir().mkpath(small));
    // Declared after the temporary folder, so it is destroyed first when the test ends. Where
    // mounting is not possible QSKIP ends the function, so the folder case below runs only where
    // the mount works.
    LumetraTest::TmpfsMount mount;
    if (!mount.mount(small, "8k"))
        QSKIP(qPrintable(mount.error()));
    const QString onSmall = small + QStringLiteral("/plant.lumetra");
    // The first document must fit into the 8k, or there would be no old file to protect; the
    // second must not. Changes to the file's size or the default inputs have to respect both.
    QVERIFY(!ProjectFile::writeFile(onSmall, first).has_value());
    const std::optional<ProjectFileError> error = ProjectFile::writeFile(onSmall, second);
    QVERIFY(error.has_value());
    QCOMPARE(error->kind, ProjectFileError::Kind::WriteFailed);
    // Byte for byte the first document: a write that emptied or overwrote the file in place before
    // running out of space would fail here.
    QCOMPARE(LumetraTest::readFile(onSmall), ProjectFile::toBytes(first));

    // A folder where the file belongs.
    const QString folder = dir.filePath(QStringLiteral("folder.lumetra"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(ProjectFile::writeFile(folder, first).has_value());
    // Besides the reported error the folder must still be there: it may not be removed to make way
    // for the file.
    QVERIFY(QFileInfo(folder).isDir());
}

// The class with Q_OBJECT lives in this .cpp file, so its moc output has to be compiled in here,
// after the class, or the link fails.
LUMETRA_CORE_TEST_MAIN(TestProjectFile)
#include "tst_project_file.moc"
