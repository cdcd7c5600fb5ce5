// The project file's JSON Schema and its description say what the program
// does: every number's range and precision are the program's (InputRanges),
// the examples and every kind of file the program writes are valid, and a
// file is valid exactly when the program reads it without naming a key.

#include "support/lumetra_test_core.h"

#include "core/input_ranges.h"
#include "core/project_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <vector>

namespace {

// LUMETRA_SOURCE_DIR has to expand to a string literal, because it is joined with the next literal
// at compile time. The documentation is read from the source tree, so an edit to it is tested
// without an install step.
const QString kSchemaPath = QStringLiteral(LUMETRA_SOURCE_DIR "/docs/project.schema.json");
// Two tests read this text: one takes the tables of ranges from it, the other the complete example
// file.
const QString kDocumentPath = QStringLiteral(LUMETRA_SOURCE_DIR "/docs/project-file-format.md");

// One field of the format: its range in the program, where the schema
// defines it (one or more places) and the row that describes it.
struct NumberField {
    // Supplies minimum, maximum and decimals for the schema, and text() for the description's
    // table cell.
    InputRange range;
    QStringList schemaPaths; // below "$defs", parts separated by '/'
    // The heading or bold label above the row's table, spelled as
    // documentRangesAreTheProgramsRanges() extracts it, without '#', asterisks or backquotes.
    QString docSection;
    // The row's first cell without backquotes. Empty means the field has no row, and the document
    // test then leaves it out.
    QString docKey;
};

// The one table behind both range tests: schemaRangesAreTheProgramsRanges() follows schemaPaths,
// documentRangesAreTheProgramsRanges() uses docSection and docKey. Both compare complete lists, so
// a number added to the schema or to the description's tables fails its test until it has an entry
// here.
std::vector<NumberField> numberFields()
{
    using namespace InputRanges;
    // Each type gives one schema path, "int4" for example "recordSizes/properties/int4". The six
    // paths share one range and one row of the description, "recordSizes.<type>".
    const QStringList types = {"string", "bool", "int1", "int2", "int4", "int8"};
    QStringList recordSizes;
    for (const QString& type : types)
        recordSizes << "recordSizes/properties/" + type;
    // A whole number from 1 to kMaxSources; the last value is the number of decimals.
    const InputRange shownSource{1, static_cast<double>(kMaxSources), 0};
    return {
        {kSignalCount,
         {"dataType/properties/count", "stringType4X/properties/count", "stringType3X/properties/count"},
         "dataTypes.<type>", "count"},
        {kDataTypeFrequency,
         {"dataType/properties/frequency", "stringType4X/properties/frequency", "stringType3X/properties/frequency"},
         "dataTypes.<type>", "frequency"},
        {stringLength(StorageFormat::Format4X), {"stringType4X/properties/length"}, "dataTypes.<type>", "length (4X)"},
        {stringLength(StorageFormat::Format3X), {"stringType3X/properties/length"}, "dataTypes.<type>", "length (3X)"},
        {kAlarmFrequency, {"alarms/properties/frequency"}, "alarms", "frequency"},
        {kAlarmSize, {"alarms/properties/size"}, "alarms", "size"},
        {kSourceNumber, {"source4X/properties/number", "source3X/properties/number"}, "sources", "number"},
        {kRedundancy, {"source4X/properties/redundancy", "source3X/properties/redundancy"}, "sources", "redundancy"},
        {kChunkSize, {"database4X/properties/chunkSize"}, "4X database", "chunkSize"},
        {kStorageDepth4X, {"database4X/properties/storageDepth"}, "4X database", "storageDepth"},
        {kMaxCacheSize, {"database4X/properties/maxCacheSize"}, "4X database", "maxCacheSize"},
        {kStorageDepth3X, {"database3X/properties/storageDepth"}, "3X database", "storageDepth"},
        {kActiveStorageDepth, {"database3X/properties/activeStorageDepth"}, "3X database", "activeStorageDepth"},
        {kCompressRatio, {"database3X/properties/compressRatio"}, "3X database", "compressRatio"},
        {kStorageTime, {"database3X/properties/storageTime"}, "3X database", "storageTime"},
        {kDuration, {"database3X/properties/duration"}, "3X database", "duration"},
        {kCoefString, {"settings4X/properties/coefString", "settings3X/properties/coefString"}, "settings",
         "coefString"},
        {kSettingSize, {"settings4X/properties/keySectionSize"}, "settings", "keySectionSize"},
        {kSettingSize, {"settings3X/properties/avgItemIdSize"}, "settings", "avgItemIdSize"},
        {kSettingSize, recordSizes, "settings", "recordSizes.<type>"},
        {kCapacityGB, {"plan/properties/diskCapacityGB"}, "plan", "diskCapacityGB"},
        {kCapacityGB, {"plan/properties/ramCapacityGB"}, "plan", "ramCapacityGB"},
        {kKeepFreePercent, {"plan/properties/keepFreePercent"}, "plan", "keepFreePercent"},
        // Positions, not a field of the window: at most the number of sources, which the schema cannot say.
        {shownSource, {"view/properties/source/properties/4X", "view/properties/source/properties/3X"}, QString(),
         QString()},
    };
}

// Text that is not a JSON object gives an empty object instead of an error, so the caller checks
// for that before looking anything up.
QJsonObject schema()
{
    return QJsonDocument::fromJson(LumetraTest::readFile(kSchemaPath)).object();
}

// Follows a path one object at a time: "plan/properties/keepFreePercent" goes from "$defs" to
// plan, then properties, then the field. A part that does not exist turns the value into Undefined
// and it stays so to the end, so a wrong path comes back as an empty object after toObject().
QJsonValue at(const QJsonObject& root, const QString& path)
{
    QJsonValue value = root.value(QStringLiteral("$defs"));
    for (const QString& part : path.split(QLatin1Char('/')))
        value = value.toObject().value(part);
    return value;
}

// Every place below "$defs" where the schema defines a number.
void collectNumbers(const QJsonValue& value, const QString& path, QStringList* found)
{
    // A value that is not an object becomes an empty one here, so the loop below has nothing to
    // visit and the recursion ends.
    const QJsonObject object = value.toObject();
    // A property that is itself called "type" does not match, since its value is an object and not
    // the string "number". The match is exact: a definition with type "integer" would not be
    // collected, and its path in numberFields() would then have no counterpart.
    if (object.value(QStringLiteral("type")) == QLatin1String("number"))
        found->append(path);
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        // Arrays are not entered, so a number has to be defined in plain nested objects to be
        // counted. The first level gets no leading '/', which gives the paths the same form as
        // NumberField::schemaPaths.
        if (it.value().isObject())
            collectNumbers(it.value(), path.isEmpty() ? it.key() : path + QLatin1Char('/') + it.key(), found);
    }
}

// Two members without the surrounding braces, so that projectWith() can put more members after
// them.
QByteArray header()
{
    return QByteArrayLiteral(R"("type": "lumetra-calculator-project", "version": 1)");
}

// Takes members without outer braces. The comma is added only when there are some: projectWith({})
// gives an object of type and version alone, where a trailing comma would be invalid JSON.
QByteArray projectWith(const QByteArray& members)
{
    return "{" + header() + (members.isEmpty() ? QByteArray() : ", " + members) + "}";
}

// Built from the program's defaults for 4X and then 3X, so the reads in these tests do not depend
// on settings stored on the machine.
RunSettingsByFormat builtInSettings()
{
    return {RunSettings::defaults(StorageFormat::Format4X), RunSettings::defaults(StorageFormat::Format3X)};
}

// Every number of a document at one end of its range.
ProjectDocument atTheLimits(bool maximum)
{
    using namespace InputRanges;
    // Returns the bound as a floating-point number. Fields of type int cast it, and a cast cuts
    // off a fraction, so their ranges need whole bounds for the document to sit exactly on the
    // limit.
    const auto pick = [maximum](const InputRange& range) { return maximum ? range.maximum : range.minimum; };
    ProjectDocument document;
    // The two ends also cover two kinds of name: Cyrillic text at the maximum, an empty string at
    // the minimum.
    document.name = maximum ? QStringLiteral("Все поля на верхней границе") : QString();
    for (StorageFormat format : kStorageFormats) {
        FormatInputs& inputs = document.inputs(format);
        // Relies on a new ProjectDocument having at least one source in each format, because
        // first() must not be called on an empty list.
        SourceInputs& source = inputs.sources.first();
        source.number = static_cast<int>(pick(kSourceNumber));
        source.redundancy = static_cast<int>(pick(kRedundancy));
        // Goes through the types the default source already holds instead of naming them, so a new
        // type is put at its limits too.
        for (auto it = source.dataTypes.begin(); it != source.dataTypes.end(); ++it) {
            it->count = pick(kSignalCount);
            it->frequency = pick(kDataTypeFrequency);
            // The one range here that depends on the format: 4X and 3X strings have different
            // lengths.
            it->stringLength = static_cast<int>(pick(stringLength(format)));
        }
        // Alarms are on at the maximum and off at the minimum, while their frequency and size are
        // set in both cases.
        source.alarmsEnabled = maximum;
        source.alarmFrequency = pick(kAlarmFrequency);
        source.alarmSize = pick(kAlarmSize);
        // Filled by position: chunk size, storage depth, record interval, cache size. The interval
        // is a choice and not a number, so it is the same at both ends.
        inputs.database4X = {static_cast<int>(pick(kChunkSize)), static_cast<int>(pick(kStorageDepth4X)),
                             RecordInterval::Above4_5h, static_cast<int>(pick(kMaxCacheSize))};
        // Both depths are put at the same end of their ranges, so the document never combines the
        // smallest of one with the largest of the other.
        inputs.database3X.storageDepth = static_cast<int>(pick(kStorageDepth3X));
        inputs.database3X.activeStorageDepth = static_cast<int>(pick(kActiveStorageDepth));
        inputs.database3X.compressRatio = pick(kCompressRatio);
        inputs.database3X.storageTime = static_cast<int>(pick(kStorageTime));
        inputs.database3X.duration = static_cast<int>(pick(kDuration));
        inputs.settings.coefString = static_cast<int>(pick(kCoefString));
        inputs.settings.keySectionSize = static_cast<int>(pick(kSettingSize));
        inputs.settings.avgItemIdSize = static_cast<int>(pick(kSettingSize));
        for (auto it = inputs.settings.recordSizes.begin(); it != inputs.settings.recordSizes.end(); ++it)
            *it = pick(kSettingSize);
    }
    // The plan belongs to the document and not to a format, so it is set once, outside the loop.
    document.plan.diskCapacityGB = pick(kCapacityGB);
    document.plan.ramCapacityGB = pick(kCapacityGB);
    document.plan.keepFreePercent = pick(kKeepFreePercent);
    return document;
}

} // namespace

// Qt Test runs the private slots in the order of declaration, and calls schemaAndProgramAgree()
// once for each row that schemaAndProgramAgree_data() adds.
class TestProjectSchema : public QObject {
    Q_OBJECT

private slots:
    // The schema's numbers are the program's: range and precision of every
    // one, and no number the table does not know.
    void schemaRangesAreTheProgramsRanges()
    {
        const QJsonObject root = schema();
        // An unreadable schema stops the test here, with a clearer message than a failed lookup
        // further down.
        QVERIFY(!root.isEmpty());
        // "$defs", which at() and collectNumbers() start from, is a keyword of this draft.
        QCOMPARE(root.value("$schema").toString(), QStringLiteral("https://json-schema.org/draft/2020-12/schema"));
        QStringList expected;
        for (const NumberField& field : numberFields()) {
            for (const QString& path : field.schemaPaths) {
                const QJsonObject number = at(root, path).toObject();
                QVERIFY2(!number.isEmpty(), qPrintable(path));
                QCOMPARE(number.value("minimum").toDouble(-1), field.range.minimum);
                QCOMPARE(number.value("maximum").toDouble(-1), field.range.maximum);
                // Checked for presence first, because toInt() gives 0 for a missing value and 0 is
                // also a real precision, that of a whole number such as the shown source.
                QVERIFY2(number.value("x-decimals").isDouble(), qPrintable(path));
                QCOMPARE(number.value("x-decimals").toInt(), field.range.decimals);
                expected << path;
            }
        }
        QStringList found;
        // Starts with an empty path at "$defs" itself, the same starting point as at().
        collectNumbers(root.value("$defs"), QString(), &found);
        found.sort();
        expected.sort();
        // Comparing the sorted lists works in both directions. A number the schema has and the
        // table lacks makes found longer, and a path listed twice in the table makes expected
        // longer.
        QCOMPARE(found, expected);
        for (const QString format : {"4X", "3X"}) {
            const QJsonObject sources = at(root, "format" + format + "/properties/sources").toObject();
            // A missing keyword reads as 0 and so fails against 1. The row "no sources" further
            // down tests the same rule with a file.
            QCOMPARE(sources.value("minItems").toInt(), 1);
            QCOMPARE(sources.value("maxItems").toInt(), InputRanges::kMaxSources);
        }
        // Ties the one version the schema accepts to the one in the program, so raising kVersion
        // without editing the schema fails here.
        QCOMPARE(root.value("properties").toObject().value("version").toObject().value("const").toInt(),
                 ProjectFile::kVersion);
    }

    // The description's tables, row by row: "min … max" as the program
    // writes a range, and the Decimals column.
    void documentRangesAreTheProgramsRanges()
    {
        // Keyed by section and key, for example "plan|diskCapacityGB". The same key name occurs in
        // several sections, such as storageDepth in both databases, so the key alone would not be
        // unique.
        QMap<QString, InputRange> expected;
        for (const NumberField& field : numberFields()) {
            if (!field.docKey.isEmpty())
                expected.insert(field.docSection + QLatin1Char('|') + field.docKey, field.range);
        }
        const QStringList lines = QString::fromUtf8(LumetraTest::readFile(kDocumentPath)).split(QLatin1Char('\n'));
        // Matches a line that begins with a name in backquotes inside double asterisks and
        // captures the name alone. Such a label opens a section just as a heading does.
        const QRegularExpression bold(QStringLiteral("^\\*\\*`([^`]+)`\\*\\*"));
        // The section and the two column numbers are carried from line to line. A column of -1
        // means that no table with that column is being read.
        QString section;
        int rangeColumn = -1;
        int decimalsColumn = -1;
        QStringList seen;
        for (const QString& line : lines) {
            if (line.startsWith(QLatin1Char('#'))) {
                // Takes the text after the first space, whatever the heading's level: "## 4X
                // database" gives "4X database".
                section = line.mid(line.indexOf(QLatin1Char(' ')) + 1).trimmed();
                // Forgets the columns of the previous table, so that its layout is not applied to
                // rows under the new heading.
                rangeColumn = decimalsColumn = -1;
                continue;
            }
            if (const QRegularExpressionMatch match = bold.match(line); match.hasMatch()) {
                section = match.captured(1);
                rangeColumn = decimalsColumn = -1;
                continue;
            }
            if (!line.startsWith(QLatin1Char('|'))) {
                // A line outside a table ends the table but keeps the section, so there may be
                // text between a heading and its table.
                rangeColumn = decimalsColumn = -1;
                continue;
            }
            // The row starts with '|', so cell 0 is empty and the first column is cell 1: "|
            // `count` | number |" gives the key in cell 1 and the type in cell 2.
            const QStringList cells = line.split(QLatin1Char('|'));
            if (line.startsWith(QLatin1String("| Key"))) {
                // The spaces are part of the comparison, so a heading must have exactly one on
                // each side. A table with a Decimals column needs one of the two range headings,
                // because the rows below use rangeColumn directly.
                rangeColumn = cells.indexOf(QStringLiteral(" Range "));
                if (rangeColumn < 0)
                    rangeColumn = cells.indexOf(QStringLiteral(" Range / values "));
                decimalsColumn = cells.indexOf(QStringLiteral(" Decimals "));
                continue;
            }
            // Passes over tables without a Decimals column, and rows whose key is not in
            // backquotes, such as the dashes under the headings.
            if (decimalsColumn < 0 || !line.startsWith(QLatin1String("| `")))
                continue;
            // Backquotes are removed wherever they stand, so "`length` (4X)" and "`length (4X)`"
            // both become "length (4X)".
            const QString key = cells.at(1).trimmed().remove(QLatin1Char('`'));
            if (cells.at(2).trimmed() != QLatin1String("number"))
                continue;
            const QString id = section + QLatin1Char('|') + key;
            QVERIFY2(expected.contains(id), qPrintable("a number the test does not know: " + id));
            const InputRange range = expected.value(id);
            // The cell has to begin with the range as the program prints it; a remark may follow
            // in the same cell.
            QVERIFY2(cells.at(rangeColumn).trimmed().startsWith(range.text()),
                     qPrintable(id + ": " + cells.at(rangeColumn) + " is not " + range.text()));
            QCOMPARE(cells.at(decimalsColumn).trimmed(), QString::number(range.decimals));
            seen << id;
        }
        QStringList all = expected.keys();
        seen.sort();
        // QMap gives its keys in ascending order, so only seen needed sorting. The comparison
        // finds a field without a row and also a row that occurs twice.
        QCOMPARE(seen, all);
    }

    // The examples, the description's complete file and what the writer
    // writes for every kind of document are valid, and read back without a
    // word about their keys.
    void examplesAndWrittenFilesAreValid()
    {
        QTemporaryDir dir;
        // The shipped examples are checked where they are. The files made below go to the
        // temporary folder, which is deleted when dir goes out of scope.
        QStringList files = {QStringLiteral(LUMETRA_SOURCE_DIR "/examples/boiler_house_3_sources.lumetra"),
                             QStringLiteral(LUMETRA_SOURCE_DIR "/examples/power_station_40_sources.lumetra")};

        const QString text = QString::fromUtf8(LumetraTest::readFile(kDocumentPath));
        QByteArray block;
        bool inBlock = false;
        // Collects the first block indented by four spaces after the heading. Blank lines do not
        // end it; the first other line without the indent does. The indent stays in the text, as
        // whitespace between JSON tokens means nothing.
        for (const QString& line : text.mid(text.indexOf(QStringLiteral("## A complete file"))).split('\n')) {
            if (line.startsWith(QStringLiteral("    "))) {
                inBlock = true;
                block += line.toUtf8() + '\n';
            } else if (inBlock && !line.isEmpty()) {
                break;
            }
        }
        QVERIFY(LumetraTest::writeFile(dir.filePath("documented.lumetra"), block));
        files << dir.filePath("documented.lumetra");

        // Each name is used in the failure message and as the file's name, so it has to be unique
        // and usable as a file name.
        std::vector<std::pair<QString, ProjectDocument>> documents;
        documents.emplace_back("new window", ProjectDocument());
        ProjectDocument only3X;
        // Clears both flags of 4X, and the view moves to the 3X tab so that it does not point at
        // the format left out.
        only3X.format(StorageFormat::Format4X).present = false;
        only3X.format(StorageFormat::Format4X).hasSettings = false;
        only3X.view.tab = StorageFormat::Format3X;
        documents.emplace_back("3X only", only3X);
        ProjectDocument noSettings;
        for (ProjectFormat& format : noSettings.formats)
            format.hasSettings = false;
        // Quotes, backslash and newline need escaping in a JSON string, while "@Variant(", ';' and
        // '=' have a meaning in QSettings' INI files. The name has to survive as plain text.
        noSettings.name = QStringLiteral("x, @Variant(y) \"q\" \\ ; = \n");
        documents.emplace_back("no settings, odd name", noSettings);
        documents.emplace_back("upper limits", atTheLimits(true));
        documents.emplace_back("lower limits", atTheLimits(false));
        ProjectDocument full;
        for (StorageFormat format : kStorageFormats) {
            full.inputs(format).sources.clear();
            // Passes 1, 4, 7 and so on, so apart from the first source the value differs from the
            // source's place in the list.
            for (int i = 0; i < InputRanges::kMaxSources; ++i)
                full.inputs(format).sources.append(SourceInputs::withDefaults(format, 3 * i + 1));
            // Selects the last position, the highest that the schema allows for the shown source.
            full.view.shownSource[storageFormatIndex(format)] = InputRanges::kMaxSources;
        }
        documents.emplace_back("40 sources each", full);
        // Puts comments of four JSON types (text, number, array, object) at four levels. The
        // document that was read is then written again with the others, so a comment must not
        // spoil the round trip.
        const ProjectFile::ReadResult commented = ProjectFile::read(
            projectWith(R"("comment": "c", "formats": {"3X": {"comment": 1, "sources": [{"comment": [2]}]}},
                           "plan": {"comment": {"x": null}})"),
            builtInSettings());
        // The document is dereferenced on the next line, which is valid only after a successful
        // read.
        QVERIFY(commented.ok());
        documents.emplace_back("comments", *commented.document);

        for (const auto& [name, document] : documents) {
            const QString path = dir.filePath(name + ".lumetra");
            // writeFile() returns an optional that holds a value on failure, so an empty one means
            // success.
            QVERIFY2(!ProjectFile::writeFile(path, document).has_value(), qPrintable(name));
            files << path;
        }
        for (const QString& file : files) {
            const ProjectFile::ReadResult read = ProjectFile::readFile(file, builtInSettings());
            QVERIFY2(read.ok(), qPrintable(file + ": " + read.error.text()));
            QVERIFY2(read.document->unknownKeys.isEmpty(), qPrintable(file));
            // Nothing may be rounded either: the writer must not produce a value finer than the
            // precision the reader keeps, and the documents at the limits have to come back
            // unchanged.
            QVERIFY2(read.document->roundedKeys.isEmpty(), qPrintable(file));
        }
        // One call checks the whole list after the program has read each file, and empty text
        // means that no problem was found.
        const QString problems = LumetraTest::projectSchemaProblems(files);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    // Valid by the schema exactly when the program reads the file and names
    // no key; a value it rounds is valid for both.
    void schemaAndProgramAgree_data()
    {
        // The rows below stream their values in the order of these columns.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("valid");
        QTest::newRow("smallest file") << projectWith({}) << true;
        QTest::newRow("count with a fraction, rounded")
            << projectWith(R"("formats": {"3X": {"sources": [{"dataTypes": {"bool": {"count": 12.6}}}]}})") << true;
        // Two letters of storageDepth are swapped, so the value itself is not what makes the file
        // invalid.
        QTest::newRow("misspelled depth") << projectWith(R"("formats": {"4X": {"database": {"storageDepht": 30}}})")
                                          << false;
        // Keys are case-sensitive: "4x" is not "4X".
        QTest::newRow("format in lower case") << projectWith(R"("formats": {"4x": {}})") << false;
        // The schema's dataType has a count and a frequency, while length belongs to the two
        // string types, so int8 must not accept it.
        QTest::newRow("length of a type without strings")
            << projectWith(R"("formats": {"4X": {"sources": [{"dataTypes": {"int8": {"length": 4}}}]}})") << false;
        QTest::newRow("keep-free share above its range") << projectWith(R"("plan": {"keepFreePercent": 99.4})")
                                                         << false;
        QTest::newRow("4X depth below the active depth")
            << projectWith(R"("formats": {"4X": {"database": {"storageDepth": 2}}})") << false;
        // A small fraction is a legal frequency and must not count as below the range.
        QTest::newRow("slow signal") << projectWith(R"("formats": {"4X": {"sources": [{"dataTypes": {"int8": {"frequency": 0.0003}}}]}})")
                                     << true;
        // Text that looks like a number is not converted.
        QTest::newRow("count as text")
            << projectWith(R"("formats": {"4X": {"sources": [{"dataTypes": {"int8": {"count": "5"}}}]}})") << false;
        QTest::newRow("no sources") << projectWith(R"("formats": {"4X": {"sources": []}})") << false;
        // Written out in full, because header() fixes the version at 1 and a second "version"
        // member would make the case ambiguous.
        QTest::newRow("newer version") << QByteArray(R"({"type": "lumetra-calculator-project", "version": 2})")
                                       << false;
        QTest::newRow("unknown interval class")
            << projectWith(R"("formats": {"4X": {"database": {"recordInterval": "lt1h"}}})") << false;
        // A comment is accepted in each of the six nested objects here, down to recordSizes, where
        // the other keys are type names. The line breaks inside the raw string are ordinary JSON
        // whitespace.
        QTest::newRow("comments everywhere")
            << projectWith(R"("comment": 1, "view": {"comment": 2, "source": {"comment": 3}}, "settings": {"comment": 4,
                "4X": {"comment": 5, "recordSizes": {"comment": 6}}})")
            << true;
    }

    void schemaAndProgramAgree()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, valid);
        const ProjectFile::ReadResult read = ProjectFile::read(file, builtInSettings());
        // The document is looked at only after a successful read. Rounded keys are deliberately
        // left out of the condition: the count of 12.6 is rounded and still expected to be valid.
        QCOMPARE(read.ok() && read.document->unknownKeys.isEmpty(), valid);

        QTemporaryDir dir;
        // The schema check takes paths, so the bytes the program has just read from memory are
        // written to a file for it.
        const QString path = dir.filePath(QStringLiteral("case.lumetra"));
        QVERIFY(LumetraTest::writeFile(path, file));
        const QString problems = LumetraTest::projectSchemaProblems({path});
        // Program and schema are each compared with the expected answer and not with each other,
        // so a case where both are wrong in the same way still fails.
        QVERIFY2(problems.isEmpty() == valid, qPrintable(problems.isEmpty() ? QStringLiteral("valid") : problems));
    }
};

LUMETRA_CORE_TEST_MAIN(TestProjectSchema)
#include "tst_project_schema.moc"
