// --import-signals as a script sees it: the real program started without a
// display, the project it writes calculated by the program again, every
// exit status, and nothing written when the list is refused.

#include "support/lumetra_test_core.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <optional>

namespace {

// The status stays -1 when the program did not start or did not exit normally, so it cannot match
// an expected status, which is 0 to 3 here. The two streams are kept apart because messages are
// looked for in err while out has to stay empty.
struct Outcome {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

QString examplePath(const QString& name)
{
    return QStringLiteral(LUMETRA_SOURCE_DIR "/examples/") + name;
}

// A file that cannot be opened, does not parse or has no object at its root gives an empty object,
// not a test failure.
QJsonObject readJson(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The 40-source example with every 4X source's alarm history off, as a
// source made from a list has it: a list carries no alarms.
QByteArray stationWithoutAlarms()
{
    QJsonObject project = readJson(examplePath(QStringLiteral("power_station_40_sources.lumetra")));
    QJsonObject formats = project.value("formats").toObject();
    QJsonObject part = formats.value("4X").toObject();
    QJsonArray sources = part.value("sources").toArray();
    for (int i = 0; i < sources.size(); ++i) {
        QJsonObject source = sources.at(i).toObject();
        // insert replaces the whole "alarms" object of the source, so no key of the old one
        // survives beside these three.
        source.insert("alarms", QJsonObject{{"enabled", false}, {"frequency", 1.0}, {"size", 100.0}});
        sources.replace(i, source);
    }
    // The Qt JSON getters return copies, so each changed level has to be put back into its parent,
    // from the sources up to the project. Leave one step out and the alarms stay on in the
    // returned bytes.
    part.insert("sources", sources);
    formats.insert("4X", part);
    project.insert("formats", formats);
    return QJsonDocument(project).toJson();
}

} // namespace

// Each test hands files in work_ to the program through run() and judges it by its exit status,
// its streams and the project it wrote. init() has to come first, since run(), write() and path()
// all dereference the folders it makes.
class CliImportTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void examplesMakeTheExampleProject_data();
    void examplesMakeTheExampleProject();
    void newProjectHoldsTheFormatOnly();
    void documentedExampleRuns();
    void exitStatuses_data();
    void exitStatuses();
    void unknownKeysOfTheProject();

private:
    Outcome run(const QStringList& arguments);
    QString write(const QString& name, const QByteArray& bytes);
    QString path(const QString& name) const { return work_->filePath(name); }

    // Optional, so that init() can replace the folder in place: emplace destroys the old
    // QTemporaryDir, which removes it from disk with its contents, and then creates another.
    std::optional<QTemporaryDir> home_;
    std::optional<QTemporaryDir> work_;
};

// Qt Test calls this before every test function and every data row, so no row sees a file that an
// earlier one wrote.
void CliImportTest::init()
{
    home_.emplace();
    work_.emplace();
    QVERIFY(home_->isValid() && work_->isValid());
}

Outcome CliImportTest::run(const QStringList& arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home_->path());
    // With the XDG variables gone, the standard locations fall back to HOME, which is the
    // temporary folder; a value inherited from the session would lead outside it. Removing the
    // display and platform variables makes the program start with no screen and no offscreen
    // plugin chosen for it, and inherited logging rules cannot add lines to standard error.
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "DISPLAY",
                             "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_LOGGING_RULES"})
        env.remove(name);
    QProcess process;
    process.setProcessEnvironment(env);
    // Relative paths in the arguments resolve here, which the rows with missing.lumetra and
    // no/such/out.lumetra and the documented example rely on.
    process.setWorkingDirectory(work_->path());
    process.start(QStringLiteral(LUMETRA_PROGRAM), arguments);
    Outcome outcome;
    if (!process.waitForStarted(-1))
        return outcome;
    // Ends the program's standard input. Should it ever read from there, it gets end of file
    // instead of blocking the wait below, which has no time limit.
    process.closeWriteChannel();
    process.waitForFinished(-1);
    // exitCode() means something only after a normal exit, so a crash is reported as -1.
    outcome.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.out = process.readAllStandardOutput();
    outcome.err = process.readAllStandardError();
    return outcome;
}

// Returns the full path, or an empty string when opening or writing fails. The file is closed as
// the function returns, so the bytes are on disk before a program is started on them.
QString CliImportTest::write(const QString& name, const QByteArray& bytes)
{
    QFile file(path(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return file.fileName();
}

void CliImportTest::examplesMakeTheExampleProject_data()
{
    QTest::addColumn<QString>("list");
    QTest::newRow("CSV") << "signal_list_power_station.csv";
    QTest::newRow("XLSX") << "signal_list_power_station.xlsx";
}

// The list's sources in place of the project's: the same 4X figures, and the
// project's 3X part, database and settings untouched.
void CliImportTest::examplesMakeTheExampleProject()
{
    QFETCH(QString, list);
    const QString station = write("station.lumetra", stationWithoutAlarms());
    QVERIFY(!station.isEmpty());
    const Outcome imported = run({"--import-signals", examplePath(list), "--into", station, "--save-project",
                                  path("imported.lumetra")});
    QVERIFY2(imported.status == 0, imported.err.constData());
    QVERIFY(imported.out.isEmpty());
    QVERIFY(imported.err.contains("122480"));

    for (const QString format : {"4X", "3X"}) {
        const Outcome want = run({"--calculate", station, "--format", format, "--output", "json"});
        const Outcome got = run({"--calculate", path("imported.lumetra"), "--format", format, "--output", "json"});
        QCOMPARE(want.status, 0);
        QCOMPARE(got.status, 0);
        // Picks the "formats" of the first project in the output; when any level is absent the
        // result is an undefined value, not an error.
        const auto formatsOf = [](const QByteArray& json) {
            return QJsonDocument::fromJson(json).object().value("projects").toArray().at(0).toObject().value("formats");
        };
        // Guards the comparison below: two outputs without formats would both give undefined and
        // count as equal.
        QVERIFY(!formatsOf(want.out).toArray().isEmpty());
        QCOMPARE(formatsOf(got.out), formatsOf(want.out));
    }
    const QJsonObject wantProject = readJson(station);
    const QJsonObject gotProject = readJson(path("imported.lumetra"));
    QCOMPARE(gotProject.value("settings"), wantProject.value("settings"));
    QCOMPARE(gotProject.value("plan"), wantProject.value("plan"));
    QCOMPARE(gotProject.value("name"), wantProject.value("name"));
}

void CliImportTest::newProjectHoldsTheFormatOnly()
{
    for (const QString format : {"4X", "3X"}) {
        const QString out = path(format + ".lumetra");
        // There is no --into here, so the project is built from the list alone. English is asked
        // for because the text checked below depends on the language; without the option the
        // messages are Russian, as the rows of exitStatuses show.
        const Outcome imported = run({"--import-signals", examplePath("signal_list_power_station.xlsx"), "--format",
                                      format, "--save-project", out, "--language", "en"});
        QVERIFY2(imported.status == 0, imported.err.constData());
        QVERIFY2(imported.err.contains("Sources: 40"), imported.err.constData());
        const QJsonObject project = readJson(out);
        const QJsonObject formats = project.value("formats").toObject();
        QCOMPARE(formats.keys(), QStringList{format});
        QCOMPARE(formats.value(format).toObject().value("sources").toArray().size(), 40);
        QCOMPARE(project.value("view").toObject().value("tab").toString(), format);
        // No --format is given, so the program has to manage with the single format the project
        // holds.
        const Outcome calculated = run({"--calculate", out, "--output", "json"});
        QCOMPARE(calculated.status, 0);
    }
}

// The example docs/command-line.md gives, run as it is written there.
void CliImportTest::documentedExampleRuns()
{
    QFile doc(QStringLiteral(LUMETRA_SOURCE_DIR "/docs/command-line.md"));
    QVERIFY(doc.open(QIODevice::ReadOnly | QIODevice::Text));
    QString example;
    // Looks for a line by its beginning; if several match, the last one is used.
    for (const QString& line : QString::fromUtf8(doc.readAll()).split('\n')) {
        if (line.trimmed().startsWith("LumetraCalculator --import-signals examples/"))
            example = line.trimmed();
    }
    QVERIFY2(!example.isEmpty(), "no example of --import-signals in docs/command-line.md");
    // The documented command names its list relative to the source tree, so a link called
    // "examples" in the working folder makes that path resolve.
    QVERIFY(QFile::link(QStringLiteral(LUMETRA_SOURCE_DIR "/examples"), path("examples")));
    // A plain split at blanks with no shell quoting, so the documented command must not contain
    // quoted arguments. The first word is the program's name, which run() supplies itself.
    QStringList arguments = example.split(' ', Qt::SkipEmptyParts);
    arguments.removeFirst();
    const int save = arguments.indexOf("--save-project");
    // Makes sure a value follows the option, since at(save + 1) below must stay within the list.
    QVERIFY(save >= 0 && save + 1 < arguments.size());
    const Outcome imported = run(arguments);
    QVERIFY2(imported.status == 0, imported.err.constData());
    QVERIFY(QFile::exists(path(arguments.at(save + 1))));
}

// In these rows 1 stands for a list that was read but whose signals cannot make a project, 2 for
// options or files that cannot be used as given, and 3 for a project that could not be written.
void CliImportTest::exitStatuses_data()
{
    QTest::addColumn<QByteArray>("list"); // written as list.csv; empty: the example CSV
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // in standard error

    // Three signals on two controllers: without a rate all three rows are at fault, hence "3" in
    // the message; with a default rate they make sources 1 and 2, hence "Источников: 2".
    const QByteArray noRate = "Tag;Controller;Type\nA1;1;BOOL\nA2;1;REAL\nA3;2;BOOL\n";
    QByteArray tooMany = "Tag,Source,Type,Rate\n";
    // One signal for each of 41 sources, one more than the 40 that the example list imports
    // successfully.
    for (int i = 1; i <= 41; ++i)
        tooMany += "T" + QByteArray::number(i) + "," + QByteArray::number(i) + ",BOOL,1\n";

    QTest::newRow("rows without a rate") << noRate << QStringList() << 1 << "3";
    QTest::newRow("a default rate") << noRate << QStringList{"--default-rate", "2"} << 0 << "Источников: 2";
    QTest::newRow("a default period") << noRate << QStringList{"--default-rate", "500 ms"} << 0 << "Источников: 2";
    QTest::newRow("41 sources") << tooMany << QStringList() << 1 << "41";
    // Only the type column needs mapping: the Hz column supplies the rate, and a list with no
    // source column is still accepted.
    QTest::newRow("a mapped column")
        << QByteArray("Tag;Kind;Hz\nA1;BOOL;5\nA2;REAL;5\n") << QStringList{"--map", "type=Kind"} << 0 << "сигналов: 2";
    QTest::newRow("a mapped column missing")
        << QByteArray("Tag;Type\nA1;BOOL\n") << QStringList{"--map", "source=Node"} << 2 << "Node";
    QTest::newRow("no header") << QByteArray("just;some;text\n1;2;3\n") << QStringList() << 2 << "list.csv";
    QTest::newRow("a bad map") << QByteArray() << QStringList{"--map", "colour=Red"} << 2 << "--map";
    QTest::newRow("a bad default rate") << QByteArray() << QStringList{"--default-rate", "soon"} << 2
                                        << "--default-rate";
    QTest::newRow("an unknown format") << QByteArray() << QStringList{"--format", "5X"} << 2 << "5X";
    // --no-save is a mark for exitStatuses(), which removes it before the run; it only holds back
    // the default --save-project.
    QTest::newRow("no --save-project") << QByteArray() << QStringList{"--no-save"} << 2 << "--save-project";
    QTest::newRow("with --calculate") << QByteArray() << QStringList{"--calculate", "x.lumetra"} << 2
                                      << "--calculate";
    QTest::newRow("a missing --into") << QByteArray() << QStringList{"--into", "missing.lumetra"} << 2
                                      << "missing.lumetra";
    QTest::newRow("a missing sheet") << QByteArray() << QStringList{"--sheet", "Nowhere"} << 2 << "Nowhere";
    // "-" is a mark too: it selects the path of a file that is never written.
    QTest::newRow("a missing list") << QByteArray("-") << QStringList() << 2 << "nowhere.csv";
    QTest::newRow("no folder to write in") << QByteArray() << QStringList{"--save-project", "no/such/out.lumetra"}
                                           << 3 << "no/such/out.lumetra";
}

void CliImportTest::exitStatuses()
{
    QFETCH(QByteArray, list);
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QString, message);

    // --sheet is tried on the workbook, so that the refusal concerns the sheet's name; the other
    // rows without a list of their own use the CSV.
    QString listPath = examplePath(options.contains("--sheet") ? "signal_list_power_station.xlsx"
                                                               : "signal_list_power_station.csv");
    if (list == "-")
        listPath = path("nowhere.csv");
    else if (!list.isEmpty())
        listPath = write("list.csv", list);
    QStringList arguments{"--import-signals", listPath};
    if (!options.contains("--save-project") && !options.contains("--no-save"))
        arguments << "--save-project" << path("out.lumetra");
    options.removeAll("--no-save");
    arguments << options;

    const Outcome outcome = run(arguments);
    QVERIFY2(outcome.status == status, outcome.err.constData());
    QVERIFY2(QString::fromUtf8(outcome.err).contains(message), outcome.err.constData());
    QVERIFY(outcome.out.isEmpty());
    // The file exists exactly when the run succeeded. The row that saves elsewhere expects status
    // 3, so out.lumetra must be absent there as well.
    QCOMPARE(QFile::exists(path("out.lumetra")), status == 0);
}

// A key --into's project holds that the format does not know: named and left
// out of the written project, or, with --strict, the project refused.
void CliImportTest::unknownKeysOfTheProject()
{
    QJsonObject project = QJsonDocument::fromJson(stationWithoutAlarms()).object();
    project.insert("colour", "green");
    const QString into = write("into.lumetra", QJsonDocument(project).toJson());
    const QStringList import{"--import-signals", examplePath("signal_list_power_station.csv"), "--into", into,
                             "--save-project", path("out.lumetra")};

    // The strict run goes first because both runs save to the same path: after the lenient one the
    // file would exist and the check for its absence would fail.
    const Outcome strict = run(import + QStringList{"--strict"});
    QCOMPARE(strict.status, 2);
    QVERIFY2(strict.err.contains("colour"), strict.err.constData());
    QVERIFY(!QFile::exists(path("out.lumetra")));

    const Outcome lenient = run(import);
    QCOMPARE(lenient.status, 0);
    QVERIFY2(lenient.err.contains("colour"), lenient.err.constData());
    QVERIFY(!readJson(path("out.lumetra")).contains("colour"));
}

LUMETRA_CORE_TEST_MAIN(CliImportTest)
#include "tst_cli_import.moc"
