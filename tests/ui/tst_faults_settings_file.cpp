// The settings file as users and file systems leave it: damaged structure,
// values no calculation can use, a save path that names a file, a file or a
// folder that cannot be written, and Cyrillic folder names. The window must
// build, a run must either work on sane values or say why it cannot, and the
// file must keep everything the program had no reason to initialise.

#include "support/lumetra_test.h"

#include "ui/tabs/calculation_tab_3x.h"
#include "ui/tabs/calculation_tab_4x.h"
#include "ui/main_window.h"
#include "ui/widgets/report_section.h"
#include "storage/settings_manager.h"
#include "core/sizing_model.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTextEdit>


#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The database record the tab's inputs give, as a run builds it.
DatabaseConfig databaseConfigOf(const CalculationTabBase* tab)
{
    // Reads the model's current inputs and needs no earlier run, so a test can check what start-up
    // took from the file before it clicks anything.
    return SizingCalculation::databaseConfig(tab->getModel()->inputs(tab->format()));
}

using LumetraTest::settingsPath;

// Qt joins the organisation and application names to the data location here. The result equals
// defaultBaseFolder() only while those names are Tarnwick and LumetraCalculator, and
// readOnlySettings relies on that when it mounts over this folder.
QString appDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// The base folder start-up chooses first; it is the settings file's folder too.
QString defaultBaseFolder()
{
    // The names are spelled out rather than taken from the application, so a change of either name
    // shows up as a failed path check.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Tarnwick/LumetraCalculator");
}

// Where reports are expected once the default base folder cannot be written and the file names no
// folder of its own.
QString documentsBaseFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/LumetraCalculator");
}

// init() creates this folder before each row, so the SavePath of the complete file names a folder
// that exists.
QString ownBaseFolder()
{
    return LumetraTest::isolatedHome() + QStringLiteral("/MyReports");
}

// A complete file with every scalar key, so start-up has nothing to add,
// and entries of the user's own that mean nothing to the program.
// "%BASE%" stands for ownBaseFolder().
const QByteArray kCompleteFile = "[Reports]\n"
                                 "SavePath=%BASE%\n"
                                 "\n"
                                 "[Settings]\n"
                                 "avgItemIdSize=48\n"
                                 "coefString3X=1\n"
                                 "coefString4X=1\n"
                                 "keySectionSize=65536\n"
                                 "note=keep me\n"
                                 "\n"
                                 "[Custom]\n"
                                 "colour=blue\n";

// Takes its argument by value because QByteArray::replace works in place, so the caller's text
// keeps its placeholder.
QByteArray expandBase(QByteArray text)
{
    return text.replace("%BASE%", ownBaseFolder().toUtf8());
}

// Replaces every occurrence of the first text in a copy of the complete file. If that text does
// not occur, the file comes back unchanged and the row would test an undamaged file, so the
// spelling must match kCompleteFile exactly. The result still holds %BASE% unless the replacement
// removed it.
QByteArray completeFileWith(const QByteArray& from, const QByteArray& to)
{
    QByteArray text = kCompleteFile;
    return text.replace(from, to);
}

// A word that stands for a number that is not one.
bool mentionsNonFinite(const QString& text)
{
    // The word boundaries cover only the first group, so "inf" counts but "info" does not, while
    // N/A and the infinity sign count anywhere in the text. Letter case is ignored, which catches
    // "NaN" and "nan" alike.
    static const QRegularExpression pattern(QStringLiteral("\\b(inf|infinity|nan)\\b|N/A|∞"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(text).hasMatch();
}

// Looks at the total, the results and the steps and stops at the first value that is infinite or
// not a number. Empty lists pass, which is why damagedFile also asks for a total above zero.
bool allFinite(const CalculationReport& report)
{
    if (!std::isfinite(report.totalSize))
        return false;
    for (const MemoryResult& result : report.results) {
        if (!std::isfinite(result.value))
            return false;
    }
    for (const CalculationStep& step : report.steps) {
        if (!std::isfinite(step.value))
            return false;
    }
    return true;
}

// The first entry with exactly this name wins. With no such entry the answer is -1.0, which cannot
// equal an expected size, because damagedFile compares only sizes of zero or more.
double recordSizeOf(const CalculationReport& report, const std::string& typeName)
{
    for (const DataTypeInfo& entry : report.dataTypes) {
        if (entry.name == typeName)
            return entry.recordSize;
    }
    return -1.0;
}


// Both texts are compared whole with the message box, so a change of wording in the program has to
// be made here too.
const char* const kInvalidDatabase = "Неверная конфигурация базы данных: проверьте глубину и степень сжатия";
const char* const kInvalidSource = "Отрицательные или нулевые значения недопустимы";

} // namespace

// Tests put a settings file in place, build the real main window on it, press its buttons and
// close it before they read the file back. The window and the mount are members, so that cleanup()
// can release them even when a check ends a test early.
class TestFaultsSettingsFile : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window;
    // Set only by readOnlySettings. As a member it outlives a failed check or a skip there, and
    // cleanup() can still unmount it.
    std::unique_ptr<LumetraTest::TmpfsMount> mount;

    // The settings file must be in place before this call, since the tests check what start-up
    // reads from it. Assigning over a live window would build the new one while the old one still
    // exists, so a test that needs a second window resets the first.
    MainWindow* createWindow()
    {
        window = std::make_unique<MainWindow>();
        window->show();
        return window.get();
    }

    // Searches all descendants of the window by object name, so these names are part of what the
    // program has to keep for the tests.
    QPushButton* button(const char* objectName) const
    {
        return window->findChild<QPushButton*>(QLatin1String(objectName));
    }

    QString panelText() const { return window->getReportSection()->findChild<QTextEdit*>()->toPlainText(); }

    // Clicks the calculate button on the tab of the format; returns the
    // reports the tab emitted.
    std::vector<CalculationReport> calculate(const QString& format)
    {
        std::vector<CalculationReport> reports;
        auto* tabs = window->findChild<QTabWidget*>();
        // The 4X tab is expected at index 0, and every other format string selects index 1.
        const int index = format == QLatin1String("4X") ? 0 : 1;
        tabs->setCurrentIndex(index);
        auto* tab = qobject_cast<CalculationTabBase*>(tabs->widget(index));
        // The connection lives as long as this object. It is declared after the list and so
        // destroyed before it, which means the lambda cannot write to the list once this method
        // has returned.
        QObject context;
        SizingModel* model = tab->getModel();
        // The parameter named format is the signal's own value and hides the method's string. The
        // report is copied out of the model's last run, so a later run cannot change what the
        // caller holds.
        connect(model, &SizingModel::runFinished, &context,
                [&reports, model](StorageFormat format) { reports.push_back(model->lastRun(format)->report); });
        // The list is returned right after the click, without running the event loop, so only
        // reports emitted during the click are counted. A rejected run leaves the list empty.
        button("btnCalculate")->click();
        return reports;
    }

    // Calculates, then asks for the report and answers the success box.
    // Returns the path the box named, or an empty string.
    QString reportFromTheWindow(const QString& format)
    {
        auto& answerer = LumetraTest::ModalAnswerer::instance();
        const std::vector<CalculationReport> reports = calculate(format);
        // Anything but exactly one report gives an empty path, and the caller's check of the
        // path's beginning then fails.
        if (reports.size() != 1)
            return QString();
        // Records pile up over a test, so the count before the click is what tells this box from
        // earlier ones.
        const int before = answerer.records().size();
        // The answer has to be queued before the click, because a modal box holds up the click
        // until something closes it.
        answerer.expectMessageBox(QStringLiteral("Ок"));
        button("btnGenerateReport")->click();
        if (answerer.records().size() != before + 1)
            return QString();
        const LumetraTest::MessageBoxRecord& box = answerer.records().last();
        if (box.title != QStringLiteral("Успех"))
            return QString();
        // Drops the first line of the message and keeps all that follows: "A\n/x/y" gives "/x/y".
        return box.text.section(QLatin1Char('\n'), 1);
    }

private slots:
    // Qt Test calls this before every data row as well as before every plain test, so records,
    // folders and the settings file start afresh each time.
    void init()
    {
        LumetraTest::ModalAnswerer::instance().reset();
        QFile::remove(settingsPath());
        QDir(ownBaseFolder()).removeRecursively();
        QVERIFY(QDir().mkpath(ownBaseFolder()));
        // Only the Reports subfolder goes, because the base folder around it is also the home of
        // the settings file.
        QDir(defaultBaseFolder() + QStringLiteral("/Reports")).removeRecursively();
        QDir(documentsBaseFolder()).removeRecursively();
    }

    void cleanup()
    {
        // The window goes first, while its file system is still mounted, so nothing it does on
        // closing can bring back the file removed below.
        window.reset();
        if (mount) {
            mount.reset();
            // Unmounting uncovers another folder under the same path. Settings parsed from the
            // mounted file must not be handed to the next row.
            LumetraTest::forgetCachedSettings();
        }
        // This comes after the unmount, so it acts on the real folder and not on the read-only
        // one.
        QFile::remove(settingsPath());
    }

    // Structure a hand edit or a broken write may leave, and values that no
    // calculation can use. A complete file must stay byte for byte as it
    // was; where a key is missing, only that key is added.
    void damagedFile_data()
    {
        // An empty rejection means that the run must succeed, and a negative int8Size means that
        // the record size is not compared. The key section size is always read from the 4X tab and
        // the item size from the 3X tab, whichever format the row calculates. The last column
        // counts only where untouched is false.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("rejection");
        QTest::addColumn<bool>("untouched");
        QTest::addColumn<int>("keySectionSize");
        QTest::addColumn<int>("avgItemIdSize");
        QTest::addColumn<double>("int8Size");
        QTest::addColumn<QStringList>("afterwards");

        // A null string is also empty, which damagedFile() reads as "no rejection expected".
        const QString runs;
        // What must survive when a key is added, including the two entries that mean nothing to
        // the program. damagedFile() fills in the placeholder.
        const QStringList kept{QStringLiteral("Reports/SavePath=%BASE%"), QStringLiteral("Settings/avgItemIdSize=48"),
                               QStringLiteral("Settings/note=keep me"), QStringLiteral("Custom/colour=blue")};

        // With nothing to read, all five scalar keys must appear with their built-in values, among
        // them 32768 and 40, which later rows expect again wherever a key is absent.
        QTest::newRow("empty file") << QByteArray() << "4X" << runs << false << 32768 << 40 << 16.0
                                    << QStringList{QStringLiteral("Reports/SavePath=%DEFAULT%"),
                                                   QStringLiteral("Settings/avgItemIdSize=40"),
                                                   QStringLiteral("Settings/keySectionSize=32768"),
                                                   QStringLiteral("Settings/coefString4X=1"),
                                                   QStringLiteral("Settings/coefString3X=1")};
        QTest::newRow("section header cut off at the end")
            << kCompleteFile + "\n[Settings4" << "4X" << runs << true << 65536 << 48 << 16.0 << QStringList();
        // Whether int8=20 counts under a header without its bracket is left open, hence -1.0. The
        // row asks only that the scalar keys above still hold and that the file stays as it was.
        QTest::newRow("section header without bracket before keys")
            << kCompleteFile + "\n[Settings4X\nint8=20\n" << "4X" << runs << true << 65536 << 48 << -1.0
            << QStringList();
        // A name without an equals sign gives no value, so int8 must keep the 16 it has in the
        // empty file.
        QTest::newRow("record size key without equals sign")
            << kCompleteFile + "\n[Settings4X]\nint8\nbool=6\n" << "4X" << runs << true << 65536 << 48 << 16.0
            << QStringList();
        // Without the equals sign the line is not the key keySectionSize, so the built-in 32768 is
        // used and added, while avgItemIdSize stays at the 48 from the file.
        QTest::newRow("scalar key without equals sign")
            << completeFileWith("keySectionSize=65536", "keySectionSize 65536") << "4X" << runs << false << 32768
            << 48 << 16.0 << (QStringList(kept) << QStringLiteral("Settings/keySectionSize=32768"));
        // The explicit length is needed because the noise holds a zero byte, at which a plain
        // string literal would end.
        QTest::newRow("binary noise between keys")
            << completeFileWith("note=keep me\n", QByteArray("note=keep me\n\x01\x02\xff\xfe\0\x7f junk\n", 22))
            << "3X" << runs << true << 65536 << 48 << -1.0 << QStringList();
        // The mark stands directly before [Reports]. A reader that took it as part of the header
        // would not find SavePath and would add the key, and the byte comparison would show that.
        QTest::newRow("byte order mark") << "\xEF\xBB\xBF" + kCompleteFile << "4X" << runs << true << 65536 << 48
                                         << 16.0 << QStringList();
        QTest::newRow("Windows line ends") << QByteArray(kCompleteFile).replace("\n", "\r\n") << "3X" << runs << true
                                           << 65536 << 48 << -1.0 << QStringList();

        // The zero is passed on and the run is refused. The built-in 32768 does not take its
        // place, either in the window or in the file.
        QTest::newRow("keySectionSize zero, 4X") << completeFileWith("keySectionSize=65536", "keySectionSize=0")
                                                 << "4X" << kInvalidDatabase << true << 0 << 48 << -1.0
                                                 << QStringList();
        // A number beyond int becomes 0 and is refused, rather than being cut down to the largest
        // int.
        QTest::newRow("keySectionSize beyond int, 4X")
            << completeFileWith("keySectionSize=65536", "keySectionSize=99999999999") << "4X" << kInvalidDatabase
            << true << 0 << 48 << -1.0 << QStringList();
        // 2^32 + 1024: narrowed to int it would read as a plausible 1024.
        QTest::newRow("keySectionSize wrapping to 1024, 4X")
            << completeFileWith("keySectionSize=65536", "keySectionSize=4294968320") << "4X" << kInvalidDatabase
            << true << 0 << 48 << -1.0 << QStringList();
        // The upper edge of the range: 2147483647 is still accepted, and the report made with it
        // must hold only finite numbers.
        QTest::newRow("keySectionSize largest int, 4X")
            << completeFileWith("keySectionSize=65536", "keySectionSize=2147483647") << "4X" << runs << true
            << 2147483647 << 48 << 16.0 << QStringList();
        QTest::newRow("avgItemIdSize zero, 3X") << completeFileWith("avgItemIdSize=48", "avgItemIdSize=0") << "3X"
                                                << kInvalidDatabase << true << 65536 << 0 << -1.0 << QStringList();
        // 1e308 is a finite double, so a check for infinity alone would let it through. The
        // expected 0 shows that the limit of int applies to this key as well.
        QTest::newRow("avgItemIdSize 1e308, 3X") << completeFileWith("avgItemIdSize=48", "avgItemIdSize=1e308")
                                                 << "3X" << kInvalidDatabase << true << 65536 << 0 << -1.0
                                                 << QStringList();
        // 4294967336 is 2^32 + 40. Narrowed to int it would read as 40, the built-in value, and
        // the mistake would pass for a default.
        QTest::newRow("avgItemIdSize wrapping to 40, 3X")
            << completeFileWith("avgItemIdSize=48", "avgItemIdSize=4294967336") << "3X" << kInvalidDatabase << true
            << 65536 << 0 << -1.0 << QStringList();
        QTest::newRow("avgItemIdSize largest int, 3X")
            << completeFileWith("avgItemIdSize=48", "avgItemIdSize=2147483647") << "3X" << runs << true << 65536
            << 2147483647 << 25.0 << QStringList();
        // Zero for int8 is refused in 3X but accepted in 4X, where the next row expects a record
        // size of 3.
        QTest::newRow("3X int8 record size zero") << kCompleteFile + "\n[Settings3X]\nint8=0\n" << "3X"
                                                  << kInvalidSource << true << 65536 << 48 << -1.0 << QStringList();
        QTest::newRow("4X int8 record size zero")
            << kCompleteFile + "\n[Settings4X]\nint8=0\n" << "4X" << runs << true << 65536 << 48 << 3.0
            << QStringList();
        QTest::newRow("3X int8 record size 1e15") << kCompleteFile + "\n[Settings3X]\nint8=1e15\n" << "3X" << runs
                                                  << true << 65536 << 48 << 1e15 << QStringList();
        // Together with the row for zero this fixes the 4X limit: 0 runs, and a negative size is
        // refused.
        QTest::newRow("4X int8 record size negative")
            << kCompleteFile + "\n[Settings4X]\nint8=-20\n" << "4X" << kInvalidSource << true << 65536 << 48
            << -1.0 << QStringList();
    }

    void damagedFile()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, format);
        QFETCH(QString, rejection);
        QFETCH(bool, untouched);
        QFETCH(int, keySectionSize);
        QFETCH(int, avgItemIdSize);
        QFETCH(double, int8Size);
        QFETCH(QStringList, afterwards);

        // The expanded bytes are kept because the comparison at the end is with exactly what was
        // written.
        const QByteArray written = expandBase(text);
        QVERIFY(LumetraTest::writeFile(settingsPath(), written));
        createWindow();
        QVERIFY(window->isVisible());

        // What the tabs took from the file.
        QCOMPARE(databaseConfigOf(window->getTab4X()).keySectionSize, keySectionSize);
        // The configuration holds this size as a double, while the table gives an int, and
        // QCOMPARE needs both sides to be of one type.
        QCOMPARE(databaseConfigOf(window->getTab3X()).avgItemIdSize, double(avgItemIdSize));

        auto& answerer = LumetraTest::ModalAnswerer::instance();
        if (!rejection.isEmpty())
            answerer.expectMessageBox();
        const std::vector<CalculationReport> reports = calculate(format);
        // Nothing pending means that the expected box really appeared. For rows that must run, the
        // check below adds that no box came at all.
        QCOMPARE(answerer.pendingCount(), 0);

        if (rejection.isEmpty()) {
            QVERIFY(answerer.records().isEmpty());
            QCOMPARE(reports.size(), std::size_t(1));
            QVERIFY(allFinite(reports.front()));
            QVERIFY(reports.front().totalSize > 0.0);
            // The names must match the program's strings letter by letter, including "dooble" in
            // 3X. Any other spelling would make recordSizeOf() return -1.0 and fail the row.
            if (int8Size >= 0.0)
                QCOMPARE(recordSizeOf(reports.front(), format == QLatin1String("4X") ? "int8/uint8/double"
                                                                                     : "int8/uint8/dooble"),
                         int8Size);
            QVERIFY(!panelText().isEmpty());
            QVERIFY2(!mentionsNonFinite(panelText()), qPrintable(panelText()));
        } else {
            QCOMPARE(answerer.records().size(), 1);
            QCOMPARE(answerer.records().front().title, QStringLiteral("Ошибка валидации"));
            QCOMPARE(answerer.records().front().icon, QMessageBox::Critical);
            QCOMPARE(answerer.records().front().text, rejection);
            QVERIFY(reports.empty());
            // A refused run leaves nothing to report on, so the report button must stay disabled.
            QVERIFY(!button("btnGenerateReport")->isEnabled());
        }

        // The window is closed before the file is read, so a write made on closing is part of the
        // comparison.
        window.reset();
        if (untouched) {
            // Raw bytes are compared rather than parsed values, so a rewrite that only reorders
            // keys or changes line ends fails too.
            QCOMPARE(LumetraTest::readFile(settingsPath()), written);
            return;
        }
        QSettings file(settingsPath(), QSettings::IniFormat);
        // The codec has to be set before the first value is read, or a path with letters outside
        // Latin-1 would be decoded wrongly.
        file.setIniCodec("UTF-8");
        // The loop takes a copy of each entry because the placeholders are replaced in it.
        for (QString entry : qAsConst(afterwards)) {
            entry.replace(QStringLiteral("%BASE%"), ownBaseFolder());
            entry.replace(QStringLiteral("%DEFAULT%"), defaultBaseFolder());
            // Splits at the first equals sign: "Settings/note=keep me" gives the key
            // "Settings/note" and the value "keep me". Further equals signs would stay in the
            // value.
            const QString key = entry.section(QLatin1Char('='), 0, 0);
            QVERIFY2(file.contains(key), qPrintable(key));
            QCOMPARE(file.value(key).toString(), entry.section(QLatin1Char('='), 1));
        }
    }

    // The user's path names a file: start-up picks the default folder, and
    // the file itself is neither written nor removed.
    void savePathNamingAFile()
    {
        const QString notes = LumetraTest::isolatedHome() + QStringLiteral("/notes.txt");
        const QByteArray notesText = "my notes\n";
        QVERIFY(LumetraTest::writeFile(notes, notesText));
        // The whole SavePath entry is replaced, placeholder included, so this text needs no
        // expandBase().
        QVERIFY(LumetraTest::writeFile(settingsPath(), completeFileWith("SavePath=%BASE%", "SavePath=" + notes.toUtf8())));

        createWindow();
        const QString path = reportFromTheWindow(QStringLiteral("4X"));
        QVERIFY2(path.startsWith(defaultBaseFolder() + QStringLiteral("/Reports/LumetraCalcReport_4X_")),
                 qPrintable(path));
        QVERIFY(QFileInfo(path).isFile());
        window.reset();

        QCOMPARE(LumetraTest::readFile(notes), notesText);
        QSettings file(settingsPath(), QSettings::IniFormat);
        file.setIniCodec("UTF-8");
        // The folder chosen instead is stored in place of the unusable one, and the checks below
        // show that the other entries survive this write.
        QCOMPARE(file.value(QStringLiteral("Reports/SavePath")).toString(), defaultBaseFolder());
        QCOMPARE(file.value(QStringLiteral("Settings/keySectionSize")).toInt(), 65536);
        QCOMPARE(file.value(QStringLiteral("Settings/note")).toString(), QStringLiteral("keep me"));
        QCOMPARE(file.value(QStringLiteral("Custom/colour")).toString(), QStringLiteral("blue"));
    }

    // The settings folder on a read-only file system: with or without a file,
    // complete or not. Nothing can be stored, so the window works on what it
    // reads plus the built-in values, and reports go where they can.
    void readOnlySettings_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<int>("keySectionSize");
        QTest::addColumn<int>("avgItemIdSize");
        QTest::addColumn<QString>("reportsBase");

        QTest::newRow("read-only complete file") << kCompleteFile << true << 65536 << 48 << ownBaseFolder();
        // With no avgItemIdSize in the file the window must use the built-in 40. With no SavePath
        // it would take the default base folder, which is read-only here, so the reports go to the
        // documents folder.
        QTest::newRow("read-only file lacking keys") << QByteArray("[Settings]\nkeySectionSize=65536\n") << true
                                                     << 65536 << 40 << documentsBaseFolder();
        QTest::newRow("read-only folder without file") << QByteArray() << false << 32768 << 40
                                                       << documentsBaseFolder();
    }

    void readOnlySettings()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, withFile);
        QFETCH(int, keySectionSize);
        QFETCH(int, avgItemIdSize);
        QFETCH(QString, reportsBase);

        mount = std::make_unique<LumetraTest::TmpfsMount>();
        // Mounting needs rights that a test machine may not grant, so a refusal skips the row
        // instead of failing it.
        if (!mount->mount(appDataFolder(), "1m"))
            QSKIP(qPrintable("cannot mount a tmpfs here: " + mount->error()));
        const QByteArray written = expandBase(text);
        if (withFile)
            QVERIFY(LumetraTest::writeFile(settingsPath(), written));
        // The file is written after the mount, which hides the folder's earlier content, and
        // before this step, after which nothing can be written there.
        QVERIFY2(mount->makeReadOnly(), qPrintable(mount->error()));
        // On a read-only file system even root gets no write access, which permission bits alone
        // would not achieve.
        QVERIFY(!QFileInfo(appDataFolder()).isWritable());

        // The default base folder is the read-only settings folder itself.
        if (reportsBase != ownBaseFolder())
            QTest::ignoreMessage(QtWarningMsg,
                                 qPrintable("Каталог отчетов недоступен для записи: " + defaultBaseFolder()));
        // The warning has to be announced before this line because start-up emits it. Qt Test also
        // fails a row whose announced message never comes.
        createWindow();
        QVERIFY(window->isVisible());
        QCOMPARE(databaseConfigOf(window->getTab4X()).keySectionSize, keySectionSize);
        QCOMPARE(databaseConfigOf(window->getTab3X()).avgItemIdSize, double(avgItemIdSize));

        for (const QString& format : {QStringLiteral("4X"), QStringLiteral("3X")}) {
            const std::vector<CalculationReport> reports = calculate(format);
            // Being unable to store settings must not raise a box, either at start-up or during a
            // run.
            QVERIFY(LumetraTest::ModalAnswerer::instance().records().isEmpty());
            QCOMPARE(reports.size(), std::size_t(1));
            QVERIFY(allFinite(reports.front()));
            for (const SourceConfig& source : reports.front().sources)
                QCOMPARE(source.coefString, 1);
        }

        const QString path = reportFromTheWindow(QStringLiteral("3X"));
        QVERIFY2(path.startsWith(reportsBase + QStringLiteral("/Reports/LumetraCalcReport_3X_")), qPrintable(path));
        QVERIFY(QFileInfo(path).isFile());

        window.reset();
        // Either the bytes are as they were or there is still no file, so working on built-in
        // values left no trace.
        if (withFile)
            QCOMPARE(LumetraTest::readFile(settingsPath()), written);
        else
            QVERIFY(!QFileInfo::exists(settingsPath()));
    }

    // A folder where the file belongs: nothing can be read or stored, and
    // the report still finds the folder start-up chose.
    void settingsFileIsAFolderStillReports()
    {
        // The inner folder makes the obstacle non-empty, and its survival is checked after the
        // window has closed.
        QVERIFY(QDir().mkpath(settingsPath() + QStringLiteral("/inside")));
        createWindow();
        const QString path = reportFromTheWindow(QStringLiteral("3X"));
        QVERIFY2(path.startsWith(defaultBaseFolder() + QStringLiteral("/Reports/LumetraCalcReport_3X_")),
                 qPrintable(path));
        QVERIFY(QFileInfo(path).isFile());
        window.reset();
        QVERIFY(QFileInfo(settingsPath() + QStringLiteral("/inside")).isDir());
        // cleanup() uses QFile::remove, which does not delete folders, so the test has to remove
        // this one itself.
        QDir(settingsPath()).removeRecursively();
    }

    // Cyrillic in the reports folder: typed by hand in UTF-8, escaped the
    // way a build without the UTF-8 codec stored it, and saved by the
    // program. Each reads back exactly and the report lands there.
    void cyrillicReportsFolder_data()
    {
        QTest::addColumn<QString>("origin");
        QTest::newRow("written by hand in UTF-8") << "hand";
        QTest::newRow("escaped by an earlier build") << "escaped";
        QTest::newRow("saved by the program") << "program";
    }

    void cyrillicReportsFolder()
    {
        QFETCH(QString, origin);

        // Spaces, guillemets and the letter Ё go beyond plain Cyrillic words, so the stored value
        // must keep more than the basic alphabet.
        const QString folder = LumetraTest::isolatedHome() + QStringLiteral("/Отчёты «инженера» Ёж");
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));

        QByteArray written;
        if (origin == QLatin1String("hand")) {
            written = completeFileWith("SavePath=%BASE%", "SavePath=" + folder.toUtf8());
        } else if (origin == QLatin1String("escaped")) {
            // Written elsewhere first: Qt shares one parsed copy per file name.
            const QString elsewhere = LumetraTest::isolatedHome() + QStringLiteral("/escaped.ini");
            QFile::remove(elsewhere);
            {
                // No codec is set, so Qt 5 writes letters outside Latin-1 as escapes. The inner
                // block matters: the destructor flushes the file before it is read below.
                QSettings old(elsewhere, QSettings::IniFormat);
                old.setValue(QStringLiteral("Reports/SavePath"), folder);
                old.setValue(QStringLiteral("Settings/avgItemIdSize"), 48);
                old.setValue(QStringLiteral("Settings/coefString3X"), 1);
                old.setValue(QStringLiteral("Settings/coefString4X"), 1);
                old.setValue(QStringLiteral("Settings/keySectionSize"), 65536);
            }
            written = LumetraTest::readFile(elsewhere);
            // Proves that the file really is escaped, since otherwise this row would only repeat
            // the UTF-8 one.
            QVERIFY2(!written.contains(folder.toUtf8()), written.constData());
        }
        // The text is still empty only for the "program" origin, where the file has to be made by
        // the program itself.
        if (!written.isEmpty()) {
            QVERIFY(LumetraTest::writeFile(settingsPath(), written));
        } else {
            // This first start creates the file with the keys it lacks, and the folder and size
            // are then stored over its defaults. The second window below must read them back.
            createWindow();
            SettingsManager store;
            store.setReportsSavePath(folder);
            store.setKeySectionSize(65536);
            window.reset();
            written = LumetraTest::readFile(settingsPath());
            QVERIFY2(written.contains(folder.toUtf8()), written.constData());
        }

        createWindow();
        QCOMPARE(SettingsManager().getReportsSavePath(), folder);
        QCOMPARE(databaseConfigOf(window->getTab4X()).keySectionSize, 65536);
        const QString path = reportFromTheWindow(QStringLiteral("4X"));
        QVERIFY2(path.startsWith(folder + QStringLiteral("/Reports/LumetraCalcReport_4X_")), qPrintable(path));
        QVERIFY(QFileInfo(path).isFile());
        window.reset();

        // All scalar keys are present by now, so another start has nothing to add. Even the
        // escaped file must not be rewritten in UTF-8.
        QCOMPARE(LumetraTest::readFile(settingsPath()), written);
        QDir(folder).removeRecursively();
    }
};

LUMETRA_TEST_MAIN(TestFaultsSettingsFile)
#include "tst_faults_settings_file.moc"
