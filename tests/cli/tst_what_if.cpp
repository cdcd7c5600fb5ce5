// What-if changes to a project's JSON: a value of the kind the key holds
// put where the path leads, objects the file leaves out added, and every
// path the project file format does not have refused with the reason and
// the document left as it was.

#include "cli/what_if.h"
#include "support/lumetra_test_core.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Text that is not valid JSON yields an empty object rather than an error, so a slip in a test
// literal raises no complaint here. The bytes are copied into a QByteArray, so the caller's buffer
// need not outlive the call.
QJsonObject parsed(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Two 4X sources, no settings, no plan.
const char kProject[] = R"({"type": "lumetra-calculator-project", "version": 1,
    "formats": {"4X": {"database": {"storageDepth": 30},
                       "sources": [{"number": 1, "alarms": {"enabled": false}}, {"number": 4}]}}})";

} // namespace

// Qt Test runs each slot once per row of the slot with the same name plus _data. changes() and
// refusals() check two sides of one contract: WhatIf::apply edits the object it is given and
// returns an empty string, or returns a reason and leaves the object alone.
class WhatIfTest : public QObject {
    Q_OBJECT
private slots:
    void changes_data();
    void changes();
    void refusals_data();
    void refusals();
    void touches_data();
    void touches();
};

// Each expected value is the whole project, so a change that also disturbs an unrelated key fails
// the row.
void WhatIfTest::changes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected"); // the project after the change, as JSON

    QTest::newRow("a number in place") << "formats.4X.database.storageDepth" << "365"
                                       << R"({"type": "lumetra-calculator-project", "version": 1,
    "formats": {"4X": {"database": {"storageDepth": 365},
                       "sources": [{"number": 1, "alarms": {"enabled": false}}, {"number": 4}]}}})";
    // Indexes count from 0, so sources[1] is the source whose number is 4. It has no dataTypes, so
    // both dataTypes and bool are created on the way, and 2,5 is stored as the number 2.5.
    QTest::newRow("a decimal comma") << "formats.4X.sources[1].dataTypes.bool.frequency" << "2,5"
                                     << R"({"type": "lumetra-calculator-project", "version": 1,
    "formats": {"4X": {"database": {"storageDepth": 30},
                       "sources": [{"number": 1, "alarms": {"enabled": false}},
                                   {"number": 4, "dataTypes": {"bool": {"frequency": 2.5}}}]}}})";
    // The star reaches both sources: the first has its false overwritten, the second first gets an
    // alarms object.
    QTest::newRow("every source") << "formats.4X.sources[*].alarms.enabled" << "true"
                                  << R"({"type": "lumetra-calculator-project", "version": 1,
    "formats": {"4X": {"database": {"storageDepth": 30},
                       "sources": [{"number": 1, "alarms": {"enabled": true}},
                                   {"number": 4, "alarms": {"enabled": true}}]}}})";
    QTest::newRow("settings the file leaves out") << "settings.4X.recordSizes.int8" << "20"
                                                  << R"({"type": "lumetra-calculator-project", "version": 1,
    "formats": {"4X": {"database": {"storageDepth": 30},
                       "sources": [{"number": 1, "alarms": {"enabled": false}}, {"number": 4}]}},
    "settings": {"4X": {"recordSizes": {"int8": 20}}}})";
    // The value starts like a decimal-comma number, but name holds text, so the comma must
    // survive.
    QTest::newRow("text for a name") << "name" << "3,5 — draft"
                                     << R"({"type": "lumetra-calculator-project", "version": 1, "name": "3,5 — draft",
    "formats": {"4X": {"database": {"storageDepth": 30},
                       "sources": [{"number": 1, "alarms": {"enabled": false}}, {"number": 4}]}}})";
    // Left as text: the reader then refuses it with its own reason.
    QTest::newRow("not a number where one belongs") << "plan.diskCapacityGB" << "lots"
                                                     << R"({"type": "lumetra-calculator-project", "version": 1,
    "formats": {"4X": {"database": {"storageDepth": 30},
                       "sources": [{"number": 1, "alarms": {"enabled": false}}, {"number": 4}]}},
    "plan": {"diskCapacityGB": "lots"}})";
    // A yes/no key does not take 1 as true, nor as a number: it is stored as the string "1", hence
    // the quotes in the expected JSON.
    QTest::newRow("not a yes or no") << "formats.4X.sources[0].alarms.enabled" << "1"
                                     << R"({"type": "lumetra-calculator-project", "version": 1,
    "formats": {"4X": {"database": {"storageDepth": 30},
                       "sources": [{"number": 1, "alarms": {"enabled": "1"}}, {"number": 4}]}}})";
}

void WhatIfTest::changes()
{
    QFETCH(QString, path);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QJsonObject root = parsed(kProject);
    QCOMPARE(WhatIf::apply(root, {path, value, QStringLiteral("--set")}), QString());
    // Parsed objects are compared, so the order of keys and the spacing in the expected text do
    // not matter.
    QCOMPARE(root, QJsonDocument::fromJson(expected.toUtf8()).object());
}

void WhatIfTest::refusals_data()
{
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason"); // a piece of it

    const QString project = QString::fromLatin1(kProject);
    QTest::newRow("a misspelt key") << project << "formats.4X.database.storageDepht" << "formats.4X.database.storageDepht";
    // storageDepth holds the number 30, so nothing can be placed beneath it; the number must not
    // be replaced by an object.
    QTest::newRow("a key under a value") << project << "formats.4X.database.storageDepth.days"
                                         << "formats.4X.database.storageDepth.days";
    QTest::newRow("a 4X key under 3X") << project << "formats.3X.database.maxCacheSize" << "maxCacheSize";
    // The list has two sources, so the reason must give the valid range, 0 to 1. The fragment is
    // Russian message text and has to follow any rewording of it.
    QTest::newRow("a source beyond the list") << project << "formats.4X.sources[2].number" << "номера с 0 по 1";
    QTest::newRow("a list without a number") << project << "formats.4X.sources.number" << "formats.4X.sources[0]";
    QTest::newRow("a number where no list is") << project << "formats.4X.database[0].storageDepth"
                                               << "formats.4X.database";
    QTest::newRow("a section, not a value") << project << "formats.4X.database" << "formats.4X.database";
    // A format is not added when absent, unlike the settings section in changes_data(), which is
    // created on demand.
    QTest::newRow("a format the project lacks") << project << "formats.3X.database.storageDepth" << "3X";
    // type and version are both present in the project with values, yet neither may be changed.
    QTest::newRow("the file's type") << project << "type" << "type";
    QTest::newRow("the file's version") << project << "version" << "version";
    QTest::newRow("not a path") << project << "formats..4X" << "formats..4X";
    QTest::newRow("an index first") << project << "[0].name" << "[0].name";
    QTest::newRow("an index that is no number") << project << "formats.4X.sources[one].number" << "sources[one]";
}

void WhatIfTest::refusals()
{
    QFETCH(QString, project);
    QFETCH(QString, path);
    QFETCH(QString, reason);
    QJsonObject root = parsed(project.toUtf8().constData());
    const QJsonObject before = root;
    // Every row sends 1, which a numeric key such as storageDepth would accept, so it is the path
    // that gets refused.
    const QString refused = WhatIf::apply(root, {path, QStringLiteral("1"), QStringLiteral("--set")});
    // An accepted path returns an empty string and fails here too. Rows need a non-empty reason,
    // because every string contains the empty one.
    QVERIFY2(refused.contains(reason), qPrintable(refused));
    // Catches a refusal that comes only after objects were already added along the path.
    QCOMPARE(root, before);
}

void WhatIfTest::touches_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("keyPath");
    QTest::addColumn<bool>("touched");
    QTest::newRow("the key itself") << "formats.4X.database.storageDepth" << "formats.4X.database.storageDepth" << true;
    QTest::newRow("a key beside it") << "formats.4X.database.storageDepth" << "formats.4X.database.chunkSize" << false;
    // The path is a plain text prefix of the key, so matching must stop at whole key names.
    QTest::newRow("a longer name") << "name" << "nameOfPlant" << false;
    QTest::newRow("every index") << "formats.4X.sources[*].alarms.enabled" << "formats.4X.sources[12].alarms.enabled"
                                 << true;
    // The same trap inside brackets: "sources[1" begins "sources[12", but 1 and 12 are different
    // indexes.
    QTest::newRow("one index") << "formats.4X.sources[1].alarms.enabled" << "formats.4X.sources[12].alarms.enabled"
                               << false;
    QTest::newRow("under it") << "settings.4X" << "settings.4X.recordSizes.int8" << true;
}

void WhatIfTest::touches()
{
    QFETCH(QString, path);
    QFETCH(QString, keyPath);
    // QTEST fetches the touched column itself, so it has no QFETCH above. Only the path is filled
    // in, as the answer must not need a value.
    QTEST(WhatIf::touches({path, QString(), QString()}, keyPath), "touched");
}

LUMETRA_CORE_TEST_MAIN(WhatIfTest)
#include "tst_what_if.moc"
