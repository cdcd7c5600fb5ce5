/*
 * Runs SettingsManager against a real settings file under an isolated home folder and checks what
 * it returns, stores and warns about. State passes between the steps through that file and through
 * Qt's in-process cache, which QSettings objects on the same path share. Before a test runs,
 * init() removes the folders earlier tests touched. A test then plants raw INI bytes or calls
 * setters, and compares the getters with a second QSettings, a second manager or the bytes on
 * disk. An expected warning has to be announced before the call that prints it.
 */
#include "storage/settings_manager.h"

#include "ui/tabs/calculation_tab_3x.h"
#include "ui/tabs/calculation_tab_4x.h"
#include "support/lumetra_test.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTranslator>

#include <cmath>
#include <memory>
#include <vector>

using Bases = QMap<QString, double>;

// Lets the map travel through QTest data columns and QFETCH. The alias is needed here: the comma
// in QMap<QString, double> would split the macro argument in two.
Q_DECLARE_METATYPE(Bases)

namespace {

using LumetraTest::defaultReportFolder;
using LumetraTest::removePath;
using LumetraTest::scratchDir;
using LumetraTest::settingsPath;

// Returned by value, so a caller can change its table without touching the shared one.
std::vector<DataTypeConfig> table4X()
{
    // The tables the tabs start from.
    return kDataTypeConfigs4X;
}

std::vector<DataTypeConfig> table3X()
{
    // The tables the tabs start from.
    return kDataTypeConfigs3X;
}

// Builds a full set of the six types. QMap orders by key, so the order of the entries below has no
// effect on comparisons.
Bases bases(double string, double boolean, double int1, double int2, double int4, double int8)
{
    return {{"string", string}, {"bool", boolean}, {"int1", int1},
            {"int2", int2},     {"int4", int4},    {"int8", int8}};
}

// The expected sizes are written out as numbers and not taken from the tables, so a changed table
// entry makes the comparisons fail.
const Bases kDefaults4X = bases(13, 5, 6, 7, 9, 13);
const Bases kDefaults3X = bases(21, 17, 18, 19, 21, 25);
// What a manager returns for the six types while no table has been registered and nothing is
// stored.
const Bases kZeroBases = bases(0, 0, 0, 0, 0, 0);

QString genericDataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// Second choice for the report folder, tried after the data folder. The path is built here
// independently of the manager, so a change there shows up as a failed comparison.
QString documentsReportFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/LumetraCalculator";
}

// Creates missing parent folders and replaces existing content. The file is closed, and so
// flushed, when the function returns.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // QVERIFY2 returns from this helper alone: the test is marked as failed, but the calling test
    // function carries on.
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(bytes);
}

// A second view of the settings file, as another part of the program would
// open it. Same codec, or it would parse the shared cache differently.
std::unique_ptr<QSettings> openIni()
{
    auto ini = std::make_unique<QSettings>(settingsPath(), QSettings::IniFormat);
    // Must come before any value is accessed. Without a codec, Qt 5 takes the non-ASCII bytes of
    // an INI file for Latin-1, and Cyrillic paths would come back garbled.
    ini->setIniCodec("UTF-8");
    return ini;
}

// Plants a value without going through SettingsManager, as if an earlier run had left it. The sync
// puts it on disk before the manager under test is created.
void storeRaw(const QString& key, const QVariant& value)
{
    auto ini = openIni();
    ini->setValue(key, value);
    ini->sync();
}

QByteArray utf8(const QString& text)
{
    return text.toUtf8();
}

// Call this before the code that warns. The whole text must match, one call covers one message,
// and the test fails if the message never comes.
void expectWarning(const QString& text)
{
    QTest::ignoreMessage(QtWarningMsg, utf8(text).constData());
}

// Stands in for the English catalogue: answers only the store's own context.
class EnglishStub : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override
    {
        Q_UNUSED(disambiguation)
        Q_UNUSED(n)
        if (QByteArray(context) != "SettingsManager")
            return QString();
        const QString source = QString::fromUtf8(sourceText);
        if (source == QStringLiteral("Ошибка при создании каталога отчетов: "))
            return QStringLiteral("Failed to create reports directory: ");
        if (source == QStringLiteral("Каталог отчетов недоступен для записи: "))
            return QStringLiteral("Reports directory is not writable: ");
        // A null string tells Qt that this translator has no answer, so other translators or the
        // source text are used.
        return QString();
    }
    // Nothing is loaded into the base class, so it would call itself empty, and
    // installTranslator() returns false for an empty translator.
    bool isEmpty() const override { return false; }
};

} // namespace

// QTest calls the private slots in the order declared here. A slot whose name ends in _data fills
// the table for the slot of the same name, which then runs once per row.
class TestSettingsManager : public QObject {
    Q_OBJECT

private slots:
    // Runs before each row of a data-driven test, not just once per test function, so rows do not
    // see each other's files.
    void init();
    void cleanupTestCase();

    void firstStartWritesReportFolderAndScalarDefaults();
    void initializeDefaultsKeepsStoredValues();
    void initializeReportPathChecksStoredFolder_data();
    void initializeReportPathChecksStoredFolder();
    void documentsFolderIsUsedWhenDataFolderIsBlocked();
    void applicationDirIsLastResort();

    void ensureReportDirectoryExists_data();
    void ensureReportDirectoryExists();
    void ensureReportsSubfolderExistsReportsEachFailure_data();
    void ensureReportsSubfolderExistsReportsEachFailure();
    void warningsGoThroughTranslator();

    void reportsFullPath();
    void reportsFullPathWithUnusableBaseIsTheDefault();
    void setReportsSavePathCreatesFolders();

    void scalarSettersRoundTrip();
    void defaultValues_data();
    void defaultValues();

    void getBasesUsesRegisteredDefaults_data();
    void getBasesUsesRegisteredDefaults();
    void laterRegistrationReplacesDefaults();
    void getDefaultBasesMatchesFormatExactly_data();
    void getDefaultBasesMatchesFormatExactly();

    void cyrillicSavePathWrittenByHandReadsBack();
    void cyrillicSavePathWrittenByProgramReadsBack();
    void invalidStoredRecordSizeFallsBackToDefault_data();
    void invalidStoredRecordSizeFallsBackToDefault();
    void nonNumericScalarReadsZero();
    void storedScalarReadsAsWritten_data();
    void storedScalarReadsAsWritten();
    void randomBytesFileIsSurvived();
    void variantClaimingHugeListIsSurvived();
};

void TestSettingsManager::init()
{
    LumetraTest::ModalAnswerer::instance().reset();
    // The settings file lives inside the default report folder; both go.
    removePath(genericDataDir() + "/Tarnwick");
    // Earlier tests may have left either a folder or a plain file at this path, and both would
    // change which report folder is chosen.
    removePath(documentsReportFolder());
    removePath(scratchDir());
    QDir().mkpath(scratchDir());
    // A leftover settings file would hide the defaults under test. When a check fails in init(),
    // QTest skips the test function instead of running it on a dirty state.
    QVERIFY(!QFile::exists(settingsPath()));
}

void TestSettingsManager::cleanupTestCase()
{
    QDir(QCoreApplication::applicationDirPath() + "/Reports").rmdir(".");
}

// Starts with no settings file at all and checks the defaults twice: through the getters, then in
// the file that was left behind.
void TestSettingsManager::firstStartWritesReportFolderAndScalarDefaults()
{
    {
        // The inner block ends the manager's life before the file is examined, so the checks below
        // see what a finished run leaves.
        SettingsManager manager;
        manager.initializeReportPath();
        manager.initializeDefaults();
        QCOMPARE(manager.getReportsSavePath(), defaultReportFolder());
        QCOMPARE(manager.getAvgItemIdSize(), 40);
        QCOMPARE(manager.getKeySectionSize(), 32768);
        QCOMPARE(manager.getCoefString4x(), 1);
        QCOMPARE(manager.getCoefString3x(), 1);
    }

    // The path is spelled out in full, so the helper and the manager cannot both move the file
    // without this failing. Settings already stored at the old place would no longer be found.
    QCOMPARE(settingsPath(), LumetraTest::isolatedHome() + "/.local/share/Tarnwick/LumetraCalculator/settings.ini");
    QVERIFY(QFileInfo(settingsPath()).isFile());
    QVERIFY(QFileInfo(defaultReportFolder() + "/Reports").isDir());

    auto ini = openIni();
    QCOMPARE(ini->value("Reports/SavePath").toString(), defaultReportFolder());
    QCOMPARE(ini->value("Settings/avgItemIdSize").toInt(), 40);
    QCOMPARE(ini->value("Settings/keySectionSize").toInt(), 32768);
    QCOMPARE(ini->value("Settings/coefString4X").toInt(), 1);
    QCOMPARE(ini->value("Settings/coefString3X").toInt(), 1);
    QCOMPARE(ini->childGroups(), QStringList({"Reports", "Settings"}));
    const QByteArray text = LumetraTest::readFile(settingsPath());
    // Per-type sizes must not be written on a first start. A stored size wins over the registered
    // table, so writing them would freeze today's defaults in the file.
    QVERIFY(!text.contains("[Settings4X]"));
    QVERIFY(!text.contains("[Settings3X]"));
}

// Two of the four numbers are stored beforehand. The stored 77 must survive instead of becoming
// 40, while the absent keySectionSize is filled in with 32768.
void TestSettingsManager::initializeDefaultsKeepsStoredValues()
{
    storeRaw("Settings/avgItemIdSize", 77);
    storeRaw("Settings/coefString3X", 3);
    storeRaw("Reports/SavePath", scratchDir());

    SettingsManager manager;
    manager.initializeDefaults();
    QCOMPARE(manager.getAvgItemIdSize(), 77);
    QCOMPARE(manager.getCoefString3x(), 3);
    QCOMPARE(manager.getKeySectionSize(), 32768);
    QCOMPARE(manager.getCoefString4x(), 1);
    QCOMPARE(manager.getReportsSavePath(), scratchDir());
}

void TestSettingsManager::initializeReportPathChecksStoredFolder_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("kept");

    // Paths are relative to the isolated home, which the test puts in front. The test creates
    // "mine" as a folder and "file" as a plain file; "gone" is never made.
    QTest::newRow("existing folder stays") << "/scratch/mine" << true;
    QTest::newRow("removed folder is replaced") << "/scratch/gone" << false;
    QTest::newRow("a file is not a folder") << "/scratch/file" << false;
    QTest::newRow("empty is replaced") << QString() << false;
}

void TestSettingsManager::initializeReportPathChecksStoredFolder()
{
    QFETCH(QString, stored);
    QFETCH(bool, kept);

    const QString home = LumetraTest::isolatedHome();
    // The empty row has to stay empty. With the home folder put in front it would name an existing
    // folder, which would be kept.
    if (!stored.isEmpty())
        stored.prepend(home);
    QDir().mkpath(home + "/scratch/mine");
    writeFile(home + "/scratch/file", "x");
    storeRaw("Reports/SavePath", stored);

    SettingsManager manager;
    manager.initializeReportPath();
    manager.initializeDefaults();

    QCOMPARE(manager.getReportsSavePath(), kept ? stored : defaultReportFolder());
    // The choice must also be stored, not just returned: the file and the manager have to agree
    // after a replacement.
    QCOMPARE(openIni()->value("Reports/SavePath").toString(), manager.getReportsSavePath());
    if (kept) // a kept folder is taken as it is
        QVERIFY(!QFileInfo::exists(stored + "/Reports"));
    else
        QVERIFY(QFileInfo(defaultReportFolder() + "/Reports").isDir());
}

void TestSettingsManager::documentsFolderIsUsedWhenDataFolderIsBlocked()
{
    // A plain file where a folder is needed makes creating anything below it fail, even for a user
    // whom folder permissions would not stop. It blocks the settings file too, because that lies
    // under the same folder.
    writeFile(genericDataDir() + "/Tarnwick", "blocks the data folder");

    expectWarning("Ошибка при создании каталога отчетов: " + defaultReportFolder());
    SettingsManager manager;
    manager.initializeReportPath();
    manager.initializeDefaults();

    QCOMPARE(manager.getReportsSavePath(), documentsReportFolder());
    QVERIFY(QFileInfo(documentsReportFolder() + "/Reports").isDir());
    // The file cannot be written here, but a second instance shares the values.
    SettingsManager second;
    QCOMPARE(second.getReportsSavePath(), documentsReportFolder());
    QCOMPARE(second.getKeySectionSize(), 32768);
}

// Walks the whole chain: data folder, documents folder, application folder. The two warnings are
// expected in the order in which the folders are tried.
void TestSettingsManager::applicationDirIsLastResort()
{
    writeFile(genericDataDir() + "/Tarnwick", "blocks the data folder");
    writeFile(documentsReportFolder(), "blocks the documents folder");

    expectWarning("Ошибка при создании каталога отчетов: " + defaultReportFolder());
    expectWarning("Ошибка при создании каталога отчетов: " + documentsReportFolder());
    SettingsManager manager;
    manager.initializeReportPath();
    // With no usable folder found, initializeReportPath() leaves the key absent. That gap is what
    // lets initializeDefaults() put the application folder there, so the two calls must keep this
    // order.
    QVERIFY(!manager.contains("Reports/SavePath"));
    manager.initializeDefaults();

    QCOMPARE(manager.getReportsSavePath(), QCoreApplication::applicationDirPath());
    // The file in the way is still a file: looking for a folder must not delete or replace what
    // the user has there.
    QVERIFY(QFileInfo(documentsReportFolder()).isFile());
}

void TestSettingsManager::ensureReportDirectoryExists_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("expected");

    QTest::newRow("new nested folder") << "/scratch/a/b/c" << true;
    QTest::newRow("existing folder") << "/scratch" << true;
    QTest::newRow("under a regular file") << "/scratch/file/sub" << false;
    // An existing path is not enough; it has to be a folder.
    QTest::newRow("a regular file") << "/scratch/file" << false;
    QTest::newRow("empty") << QString() << false;
}

void TestSettingsManager::ensureReportDirectoryExists()
{
    QFETCH(QString, path);
    QFETCH(bool, expected);

    writeFile(scratchDir() + "/file", "x");
    if (!path.isEmpty())
        path.prepend(LumetraTest::isolatedHome());
    // The message ends with the path, so for the empty row the expected text is just the prefix.
    if (!expected)
        expectWarning("Ошибка при создании каталога отчетов: " + path);

    QCOMPARE(SettingsManager::ensureReportDirectoryExists(path), expected);
    if (expected)
        QVERIFY(QFileInfo(path).isDir());
    else if (!path.isEmpty())
        QVERIFY(!QFileInfo(path).isDir());
}

void TestSettingsManager::ensureReportsSubfolderExistsReportsEachFailure_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<bool>("blockReports");
    QTest::addColumn<bool>("expected");

    QTest::newRow("new base and sub-folder") << "/scratch/base" << false << true;
    QTest::newRow("base under a file") << "/scratch/file/base" << false << false;
    // Here the base folder can be made and the failure comes one step later, at the sub-folder.
    QTest::newRow("Reports is a file") << "/scratch/base" << true << false;
}

void TestSettingsManager::ensureReportsSubfolderExistsReportsEachFailure()
{
    QFETCH(QString, base);
    QFETCH(bool, blockReports);
    QFETCH(bool, expected);

    base.prepend(LumetraTest::isolatedHome());
    writeFile(scratchDir() + "/file", "x");
    // Writing this file also creates the base folder as its parent, so the first step succeeds and
    // the second one fails.
    if (blockReports)
        writeFile(base + "/Reports", "x");

    // A failure gives two warnings: a general one naming the folder that could not be made, then
    // one saying which step failed. In this case the base fails, so no message about the Reports
    // folder is expected.
    if (!expected && !blockReports) {
        expectWarning("Ошибка при создании каталога отчетов: " + base);
        expectWarning("Failed to create base directory: " + base);
    }
    if (blockReports) {
        expectWarning("Ошибка при создании каталога отчетов: " + base + "/Reports");
        expectWarning("Failed to create Reports folder: " + base + "/Reports");
    }

    QCOMPARE(SettingsManager::ensureReportsSubfolderExists(base), expected);
    QCOMPARE(QFileInfo(base + "/Reports").isDir(), expected);
}

void TestSettingsManager::warningsGoThroughTranslator()
{
    EnglishStub english;
    QCoreApplication::installTranslator(&english);
    const QString path = scratchDir() + "/file/sub";
    writeFile(scratchDir() + "/file", "x");

    expectWarning("Failed to create reports directory: " + path);
    const bool created = SettingsManager::ensureReportDirectoryExists(path);
    // The result is kept in a variable so that the translator is removed before the check: a
    // failing QVERIFY returns from the test at once.
    QCoreApplication::removeTranslator(&english);
    QVERIFY(!created);
}

void TestSettingsManager::reportsFullPath()
{
    SettingsManager manager;
    const QString base = scratchDir() + "/base";
    manager.setValue("Reports/SavePath", base);
    // Storing the path through setValue() creates nothing on disk. The folders appear when
    // getReportsFullPath() is called, unlike with setReportsSavePath(), which makes them itself.
    QVERIFY(!QFileInfo::exists(base));

    QCOMPARE(manager.getReportsFullPath(), base + "/Reports");
    QVERIFY(QFileInfo(base + "/Reports").isDir());

    // A folder that cannot be made still gives the path; writing the report fails later.
    const QString blocked = scratchDir() + "/file/base";
    writeFile(scratchDir() + "/file", "x");
    manager.setValue("Reports/SavePath", blocked);
    expectWarning("Ошибка при создании каталога отчетов: " + blocked);
    expectWarning("Failed to create base directory: " + blocked);
    QCOMPARE(manager.getReportsFullPath(), blocked + "/Reports");
}

// An empty or relative base folder would resolve against the working directory.
void TestSettingsManager::reportsFullPathWithUnusableBaseIsTheDefault()
{
    const QString fallback = SettingsManager::getDefaultReportPath() + "/Reports";
    SettingsManager manager;
    // The key exists but holds an empty text, which is a different case from a missing key.
    manager.setValue("Reports/SavePath", QString());
    QTest::ignoreMessage(QtWarningMsg, "Reports base path is empty");
    QCOMPARE(manager.getReportsFullPath(), fallback);

    manager.setValue("Reports/SavePath", "reports/here");
    QTest::ignoreMessage(QtWarningMsg, "Reports base path is relative, using the default folder: reports/here");
    QCOMPARE(manager.getReportsFullPath(), fallback);
    QVERIFY(QFileInfo(fallback).isDir());
    // The check is relative on purpose: it looks in the working directory, where a relative base
    // would have put its folder.
    QVERIFY(!QFileInfo::exists("reports"));
}

void TestSettingsManager::setReportsSavePathCreatesFolders()
{
    SettingsManager manager;
    const QString base = scratchDir() + "/chosen";
    manager.setReportsSavePath(base);
    QVERIFY(QFileInfo(base + "/Reports").isDir());
    QCOMPARE(openIni()->value("Reports/SavePath").toString(), base);
    // Visible on disk at once, for an instance in another process.
    QVERIFY(LumetraTest::readFile(settingsPath()).contains(utf8(base)));

    // An empty path is accepted and stored as it is, and the key stays present. The fallback to
    // the default folder happens later, in getReportsFullPath().
    manager.setReportsSavePath(QString());
    QCOMPARE(manager.getReportsSavePath(), QString());
    QVERIFY(manager.contains("Reports/SavePath"));
}

void TestSettingsManager::scalarSettersRoundTrip()
{
    SettingsManager manager;
    QCOMPARE(manager.getAvgItemIdSize(), 0); // absent before initializeDefaults
    manager.setAvgItemIdSize(48);
    manager.setKeySectionSize(65536);
    manager.setCoefString4x(2);
    manager.setCoefString3x(4);

    // Read while the first manager is still alive, so each setter must have reached the disk by
    // itself and not on destruction.
    const QByteArray text = LumetraTest::readFile(settingsPath());
    QVERIFY(text.contains("avgItemIdSize=48"));
    QVERIFY(text.contains("keySectionSize=65536"));
    QVERIFY(text.contains("coefString4X=2"));
    QVERIFY(text.contains("coefString3X=4"));

    SettingsManager second;
    QCOMPARE(second.getAvgItemIdSize(), 48);
    QCOMPARE(second.getKeySectionSize(), 65536);
    QCOMPARE(second.getCoefString4x(), 2);
    QCOMPARE(second.getCoefString3x(), 4);

    // Written through the second manager and read through the first, which was opened earlier:
    // neither may hold a private copy of the values.
    second.setValue("Custom/entry", "value");
    QVERIFY(manager.contains("Custom/entry"));
    QCOMPARE(manager.getValue("Custom/entry").toString(), QString("value"));
    QCOMPARE(manager.getValue("Custom/missing", 5).toInt(), 5);
    // Asking with a fallback value must not store that fallback, or the key would exist from then
    // on.
    QVERIFY(!manager.contains("Custom/missing"));
}

void TestSettingsManager::defaultValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<double>("expected");

    QTest::newRow("coefString3X") << "Settings/coefString3X" << 1.0;
    QTest::newRow("coefString4X") << "Settings/coefString4X" << 1.0;
    QTest::newRow("keySectionSize") << "Settings/keySectionSize" << 32768.0;
    QTest::newRow("avgItemIdSize") << "Settings/avgItemIdSize" << 40.0;
    QTest::newRow("save path is not a number") << "Reports/SavePath" << 0.0;
    QTest::newRow("per-type key has no scalar default") << "Settings4X/string" << 0.0;
    QTest::newRow("unknown key") << "Settings/unknown" << 0.0;
}

// No initializeDefaults() here: the default is asked for by key on an empty store, and a key
// without a numeric default gives 0.0.
void TestSettingsManager::defaultValues()
{
    QFETCH(QString, key);
    QFETCH(double, expected);

    SettingsManager manager;
    QCOMPARE(manager.getDefaultValue(key), expected);
}

void TestSettingsManager::getBasesUsesRegisteredDefaults_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("registered");
    QTest::addColumn<Bases>("expected");

    QTest::newRow("4X registered") << "4X" << true << kDefaults4X;
    QTest::newRow("3X registered") << "3X" << true << kDefaults3X;
    QTest::newRow("4X before registration") << "4X" << false << kZeroBases;
    QTest::newRow("3X before registration") << "3X" << false << kZeroBases;
}

void TestSettingsManager::getBasesUsesRegisteredDefaults()
{
    QFETCH(QString, format);
    QFETCH(bool, registered);
    QFETCH(Bases, expected);

    SettingsManager manager;
    if (registered) {
        manager.setDefaultBases4X(table4X());
        manager.setDefaultBases3X(table3X());
    }
    const Bases result = format == "4X" ? manager.getBases4X() : manager.getBases3X();
    QCOMPARE(result, expected);
    // The map returns its keys in sorted order, so a sorted copy of the list is needed for the
    // comparison. It proves that no type is missing and none is added.
    QStringList typeKeys = SettingsManager::BASE_TYPE_KEYS;
    typeKeys.sort();
    QCOMPARE(result.keys(), typeKeys);
    // The same result through the call that takes its defaults as an argument. In the unregistered
    // rows an empty map is passed, and the types missing from it come back as 0.0.
    QCOMPARE(manager.getBases(format, registered ? expected : Bases()), expected);
}

void TestSettingsManager::laterRegistrationReplacesDefaults()
{
    SettingsManager manager;
    manager.setDefaultBases4X(table4X());
    // A table with a single type. Its 20.0 replaces the 13 registered before, while the other five
    // types keep their values: a later registration is merged type by type and does not clear the
    // earlier one.
    std::vector<DataTypeConfig> edited = {{"string", "string:", 20.0, true, 0, 1.0, 10, 1, 10000, "string"}};
    manager.setDefaultBases4X(edited);

    Bases expected = kDefaults4X;
    expected["string"] = 20.0;
    QCOMPARE(manager.getBases4X(), expected);

    // A table lacking a type leaves that type at 0.0.
    SettingsManager fresh;
    fresh.setDefaultBases3X(edited);
    QCOMPARE(fresh.getBases3X(), bases(20, 0, 0, 0, 0, 0));

    // Filling a map directly adds just the types the table has. The zeros for absent types seen
    // above come from getBases3X(), not from here.
    Bases target;
    fresh.setDefaultBases(target, edited);
    QCOMPARE(target, Bases({{"string", 20.0}}));
}

void TestSettingsManager::getDefaultBasesMatchesFormatExactly_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<Bases>("expected");

    QTest::newRow("4X") << "4X" << kDefaults4X;
    QTest::newRow("3X") << "3X" << kDefaults3X;
    // The match is exact and case-sensitive: whatever is not "4X" is answered with the 3X set,
    // without an error.
    QTest::newRow("lower-case 4x gives 3X") << "4x" << kDefaults3X;
    QTest::newRow("anything else gives 3X") << "" << kDefaults3X;
}

void TestSettingsManager::getDefaultBasesMatchesFormatExactly()
{
    QFETCH(QString, format);
    QFETCH(Bases, expected);

    SettingsManager manager;
    manager.setDefaultBases4X(table4X());
    manager.setDefaultBases3X(table3X());
    Bases copy = manager.getDefaultBases(format);
    QCOMPARE(copy, expected);
    // The caller gets its own copy, so the 99.0 written here must not show up in the next call.
    copy["string"] = 99.0;
    QCOMPARE(manager.getDefaultBases(format), expected);
}

void TestSettingsManager::cyrillicSavePathWrittenByHandReadsBack()
{
    const QString folder = scratchDir() + "/Отчёты инженера";
    QVERIFY(QDir().mkpath(folder));
    // Raw UTF-8 with no quotes or escapes, as a text editor would save it. The file is in place
    // before the manager first opens it.
    writeFile(settingsPath(), "[Reports]\nSavePath=" + utf8(folder) + "\n\n[Settings]\navgItemIdSize=40\n");

    SettingsManager manager;
    QCOMPARE(manager.getReportsSavePath(), folder);
    manager.initializeReportPath(); // an existing folder stays
    QCOMPARE(manager.getReportsSavePath(), folder);
    QCOMPARE(manager.getReportsFullPath(), folder + "/Reports");
    QVERIFY(QFileInfo(folder + "/Reports").isDir());
}

void TestSettingsManager::cyrillicSavePathWrittenByProgramReadsBack()
{
    // A space, Cyrillic letters and quotation marks outside ASCII in one name, to go through
    // writing and reading back.
    const QString folder = scratchDir() + "/Папка «отчётов»";
    {
        SettingsManager manager;
        manager.setReportsSavePath(folder);
    }
    QVERIFY(QFileInfo(folder + "/Reports").isDir());
    // Readable in a text editor, not escaped.
    QVERIFY(LumetraTest::readFile(settingsPath()).contains(utf8(folder)));
    SettingsManager again;
    QCOMPARE(again.getReportsSavePath(), folder);
}

void TestSettingsManager::invalidStoredRecordSizeFallsBackToDefault_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<double>("expected");
    QTest::addColumn<bool>("warns");

    QTest::newRow("whole number") << QByteArray("14") << 14.0 << false;
    QTest::newRow("fraction") << QByteArray("14.5") << 14.5 << false;
    QTest::newRow("text") << QByteArray("abc") << 13.0 << true;
    QTest::newRow("number with text") << QByteArray("12abc") << 13.0 << true;
    // A key with nothing after the equals sign counts as a bad value, not as an absent one, so it
    // warns as well.
    QTest::newRow("empty") << QByteArray("") << 13.0 << true;
    // Qt's text-to-number conversion accepts "nan" and "inf" as valid doubles. A check of the
    // conversion result alone would let them through into the size calculation.
    QTest::newRow("nan") << QByteArray("nan") << 13.0 << true;
    QTest::newRow("infinity") << QByteArray("inf") << 13.0 << true;
    // Qt reads unquoted text with a comma as a list of strings, so the value arrives with another
    // type than the rows above.
    QTest::newRow("list") << QByteArray("1, 2") << 13.0 << true;
    QTest::newRow("invalid UTF-8") << QByteArray("\xff\xfe") << 13.0 << true;
}

void TestSettingsManager::invalidStoredRecordSizeFallsBackToDefault()
{
    QFETCH(QByteArray, stored);
    QFETCH(double, expected);
    QFETCH(bool, warns);

    // The neighbours show that the fallback is per key: the stored bool stays 6 instead of the
    // default 5, and int8, which is absent, gets 13 from the table.
    writeFile(settingsPath(), "[Settings4X]\nstring=" + stored + "\nbool=6\n");
    SettingsManager manager;
    manager.setDefaultBases4X(table4X());
    if (warns)
        QTest::ignoreMessage(QtWarningMsg,
                             "Stored record size is not a number, using the default: Settings4X/string");
    const Bases result = manager.getBases4X();
    QCOMPARE(result.value("string"), expected);
    QCOMPARE(result.value("bool"), 6.0);
    QCOMPARE(result.value("int8"), 13.0);
}

// Unlike the per-type sizes, a scalar that is present but unreadable gives 0, not its default.
// initializeDefaults() looks at whether the key exists, so just the missing coefString3X becomes
// 1.
void TestSettingsManager::nonNumericScalarReadsZero()
{
    writeFile(settingsPath(), "[Settings]\navgItemIdSize=abc\nkeySectionSize=\ncoefString4X=2\n");
    SettingsManager manager;
    manager.initializeDefaults(); // keys exist, nothing is replaced
    QCOMPARE(manager.getAvgItemIdSize(), 0);
    QCOMPARE(manager.getKeySectionSize(), 0);
    QCOMPARE(manager.getCoefString4x(), 2);
    QCOMPARE(manager.getCoefString3x(), 1);
}

void TestSettingsManager::storedScalarReadsAsWritten_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("outOfRange");

    QTest::newRow("whole number") << QByteArray("32768") << 32768 << false;
    // Written by another tool or by hand: the same whole number.
    QTest::newRow("with .0") << QByteArray("32768.0") << 32768 << false;
    QTest::newRow("exponent") << QByteArray("3.2768e4") << 32768 << false;
    QTest::newRow("negative with .0") << QByteArray("-5.0") << -5 << false;
    // Not a whole number: unusable, so the run's check names it.
    QTest::newRow("fraction") << QByteArray("32768.5") << 0 << false;
    // Larger than the greatest 32-bit int, 2147483647. It reads as 0 like the fraction above, but
    // with a warning, so a cut-off number is never returned.
    QTest::newRow("beyond int") << QByteArray("99999999999") << 0 << true;
    QTest::newRow("beyond int with .0") << QByteArray("99999999999.0") << 0 << true;
}

void TestSettingsManager::storedScalarReadsAsWritten()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, expected);
    QFETCH(bool, outOfRange);

    writeFile(settingsPath(), "[Settings]\nkeySectionSize=" + stored + "\n");
    SettingsManager manager;
    if (outOfRange)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Stored value is out of range: Settings/keySectionSize"));
    QCOMPARE(manager.getKeySectionSize(), expected);
}

void TestSettingsManager::randomBytesFileIsSurvived()
{
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator generator(20240611);
    QByteArray noise(8192, Qt::Uninitialized);
    for (char& byte : noise)
        byte = static_cast<char>(generator.bounded(256));
    // Fragments that look like INI, to reach the parser's odd corners.
    noise.insert(100, "\n[Settings4X]\nstring=\x01\x02\nbool=\n[");
    // The offset counts in the array already lengthened by the first insertion, so changing the
    // order of the two moves the fragments.
    noise.insert(3000, "\n[Settings]\ncoefString4X=\"\\x\n=\n");
    writeFile(settingsPath(), noise);

    SettingsManager manager;
    manager.setDefaultBases4X(table4X());
    manager.setDefaultBases3X(table3X());
    manager.initializeReportPath();
    manager.initializeDefaults();

    QVERIFY(QFileInfo(manager.getReportsSavePath()).isDir());
    // Both warnings come from the first planted fragment, whose string and bool entries hold no
    // number. They are announced before the loop, because getBases4X() runs when the loop's list
    // is built.
    QTest::ignoreMessage(QtWarningMsg,
                         "Stored record size is not a number, using the default: Settings4X/string");
    QTest::ignoreMessage(QtWarningMsg, "Stored record size is not a number, using the default: Settings4X/bool");
    for (const Bases& result : {manager.getBases4X(), manager.getBases3X()}) {
        QCOMPARE(result.size(), SettingsManager::BASE_TYPE_KEYS.size());
        for (const QString& key : SettingsManager::BASE_TYPE_KEYS) {
            QVERIFY(result.contains(key));
            QVERIFY(std::isfinite(result.value(key)));
        }
    }
    // What these return depends on the noise, so no value is checked; the calls just have to come
    // back.
    manager.getAvgItemIdSize();
    manager.getKeySectionSize();
    manager.getCoefString4x();
    manager.getCoefString3x();

    // The program can still save over the damaged file.
    manager.setKeySectionSize(1024);
    SettingsManager second;
    QCOMPARE(second.getKeySectionSize(), 1024);
}

// The test defined below still runs, because its slot is declared in the class above.
LUMETRA_TEST_MAIN(TestSettingsManager)

// Found by fuzzing: Qt decodes "@Variant(...)" with the element count the
// bytes claim; this 63-byte file asks for about two billion entries.
void TestSettingsManager::variantClaimingHugeListIsSurvived()
{
    writeFile(settingsPath(), QByteArray::fromBase64(
        "W1NldHRpbmdzNFhdCnN0cmluZz1AVmFyaWFudChcMFwwXDBceDl/AAAAAAAANlx4N2ZceGY4AAAAADDcMCk="));

    SettingsManager manager;
    manager.setDefaultBases4X(table4X());
    manager.initializeReportPath();
    manager.initializeDefaults();

    // The string entry in the file must have no effect on the result: its size comes from the
    // registered table, exactly as for int8, which has no usable entry. The start as a whole then
    // ends like a first one, with the default section size and an existing report folder.
    const Bases bases = manager.getBases4X();
    QCOMPARE(bases.value(QStringLiteral("string")), 13.0);
    QCOMPARE(bases.value(QStringLiteral("int8")), 13.0);
    QCOMPARE(manager.getKeySectionSize(), 32768);
    QVERIFY(QFileInfo(manager.getReportsSavePath()).isDir());
}

#include "tst_settings_manager.moc"
