// The main window and the settings file: a hand-edited or damaged file must
// neither crash the window nor let an impossible number reach the results,
// and the settings dialog opened from the window changes the next runs.

#include "support/lumetra_test.h"

#include "ui/tabs/calculation_tab_3x.h"
#include "ui/tabs/calculation_tab_4x.h"
#include "ui/main_window.h"
#include "ui/widgets/report_section.h"
#include "storage/settings_manager.h"
#include "core/sizing_model.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTextEdit>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using LumetraTest::settingsPath;

// Lies inside the isolated home directory, so reports and settings of the tests stay away from the
// user's own.
QString ownReportsFolder()
{
    return LumetraTest::isolatedHome() + QStringLiteral("/MyReports");
}

// One "section/key=value" line of a settings file, in file order.
struct Entry {
    // All three parts are plain strings, so a value can hold text where the program expects a
    // number.
    QString section;
    QString key;
    QString value;
};

// A file as the program and the user may have left it; the user keys in
// [Settings] and [Custom] mean nothing to the program.
QList<Entry> baseEntries()
{
    // The sane starting point: damaged files are built from it by overrides, and referenceTotal()
    // calculates with it unchanged.
    return {
        {"Reports", "SavePath", ownReportsFolder()},
        {"Settings", "avgItemIdSize", "40"},
        {"Settings", "coefString3X", "1"},
        {"Settings", "coefString4X", "1"},
        {"Settings", "keySectionSize", "32768"},
        {"Settings", "note", "keep me"},
        {"Custom", "colour", "blue"},
    };
}

// The base entries with "section/key=value" overrides applied; an override
// of a key that is not there yet is added to its section.
QList<Entry> entriesWith(const QStringList& overrides)
{
    // Works on a fresh copy of the base list, so overrides of one row do not reach the next.
    QList<Entry> entries = baseEntries();
    for (const QString& line : overrides) {
        const int slash = line.indexOf('/');
        const int equals = line.indexOf('=');
        // For "Settings/keySectionSize=abc" the slash is at 8 and the equals sign at 23: the
        // section is the first 8 characters, the key the 23 - 8 - 1 = 14 after the slash, the
        // value "abc". With nothing after the equals sign the value is empty.
        const Entry entry{line.left(slash), line.mid(slash + 1, equals - slash - 1), line.mid(equals + 1)};
        bool replaced = false;
        for (Entry& existing : entries) {
            if (existing.section == entry.section && existing.key == entry.key) {
                existing.value = entry.value;
                replaced = true;
            }
        }
        // An override such as Settings4X/int8 has no base entry, so it is appended and brings its
        // section with it.
        if (!replaced)
            entries.append(entry);
    }
    return entries;
}

// Written by hand, byte for byte, as a user's editor would.
bool writeSettingsFile(const QList<Entry>& entries)
{
    // Sections in order of first appearance. Each header is written once, even when an appended
    // entry of a known section stands apart from its neighbours in the list.
    QStringList sections;
    for (const Entry& entry : entries) {
        if (!sections.contains(entry.section))
            sections << entry.section;
    }
    QByteArray text;
    for (const QString& section : sections) {
        text += "[" + section.toUtf8() + "]\n";
        for (const Entry& entry : entries) {
            if (entry.section == section)
                text += entry.key.toUtf8() + "=" + entry.value.toUtf8() + "\n";
        }
        text += "\n";
    }
    // The folder of the settings file may not exist yet, and QFile does not create folders.
    QDir().mkpath(QFileInfo(settingsPath()).absolutePath());
    QFile file(settingsPath());
    // Comparing the byte count turns a partial write into a failure too. QSettings is left out of
    // the writing, because it could quote or escape the text that is meant to stay raw.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// Infinity and NaN both fail isfinite(). Steps and single results are checked as well as the
// total, so a bad intermediate number is found even if the total looks normal.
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

// Matches parts of words in any letter case, so "Infinity", "inf" and "NaN" all count.
bool mentionsNonFinite(const QString& text)
{
    return text.contains(QLatin1String("inf"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("nan"), Qt::CaseInsensitive);
}

// The three texts are compared with the box's text exactly, so a change of wording in the program
// has to be repeated here.
const char* const kInvalidDatabase = "Неверная конфигурация базы данных: проверьте глубину и степень сжатия";
const char* const kInvalidSource = "Отрицательные или нулевые значения недопустимы";
const char* const kNotFinite =
    "Результат расчёта не является конечным числом: проверьте введённые значения и настройки.";

} // namespace

// The tests share one pattern: put a settings file in place, create the window, calculate and
// compare the total with that of a sane file. The order matters, as the file has to be there
// before the window is created. init() and cleanup() run around each data row and leave no
// settings file behind.
class TestMainWindowSettings : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window;

    MainWindow* createWindow()
    {
        window = std::make_unique<MainWindow>();
        window->show();
        return window.get();
    }

    QPushButton* button(const char* objectName) const
    {
        return window->findChild<QPushButton*>(QLatin1String(objectName));
    }

    QTabWidget* tabs() const { return window->findChild<QTabWidget*>(); }

    // Reads the panel as plain text, so markup in the report cannot hide or imitate a value the
    // tests search for.
    QString panelText() const { return window->getReportSection()->findChild<QTextEdit*>()->toPlainText(); }

    // Makes the page current before fetching it, so the later click on the calculate button
    // applies to the returned tab. The cast gives null if the page is of another type.
    CalculationTabBase* selectTab(const QString& format)
    {
        const int index = format == QLatin1String("4X") ? 0 : 1;
        tabs()->setCurrentIndex(index);
        return qobject_cast<CalculationTabBase*>(tabs()->widget(index));
    }

    // What one click on the calculate button produced.
    struct Run {
        // A list and not a single report, so tests can tell a rejected click (none) from one that
        // calculated twice.
        std::vector<CalculationReport> reports;
    };

    // Selects the tab, adds string signals when asked (so that the string
    // coefficient counts) and clicks the calculate button once.
    Run calculate(const QString& format, bool withStrings)
    {
        Run run;
        CalculationTabBase* tab = selectTab(format);
        if (withStrings) {
            const QList<QSpinBox*> counts = LumetraTest::countSpinBoxes(tab);
            // The first count is set to 50 only when the tab has exactly six count boxes;
            // otherwise the inputs stay as they are.
            if (counts.size() == 6)
                counts.front()->setValue(50);
        }
        // Ends the connection: when context is destroyed at the end of this function, Qt
        // disconnects the lambda, which holds a reference to the local run. Without it a later
        // calculation would write into a dead object.
        QObject context;
        SizingModel* model = window->getModel();
        // Copies the report out of the model at the moment the run finishes, so it stays usable
        // after the next run or after the window is gone.
        connect(model, &SizingModel::runFinished, &context,
                [&run, model](StorageFormat format) { run.reports.push_back(model->lastRun(format)->report); });
        // The reports are collected during this call, which means the run has to finish before
        // click() returns.
        button("btnCalculate")->click();
        return run;
    }

    // The total the same inputs give with the base file.
    double referenceTotal(const QString& format, bool withStrings)
    {
        // -1.0 stands for a file that could not be written or a click that did not give exactly
        // one report. Callers check for a positive total before they compare with it.
        if (!writeSettingsFile(baseEntries()))
            return -1.0;
        createWindow();
        const Run run = calculate(format, withStrings);
        // The window is closed before the file is removed, so the caller can write its own file
        // and start a new window from it.
        window.reset();
        QFile::remove(settingsPath());
        return run.reports.size() == 1 ? run.reports.front().totalSize : -1.0;
    }

private slots:
    void init()
    {
        LumetraTest::ModalAnswerer::instance().reset();
        // A file left from an earlier run would otherwise supply values to tests that expect the
        // built-in ones.
        QFile::remove(settingsPath());
        // The base file names this folder as the save path, so it exists before a window reads it.
        QDir().mkpath(ownReportsFolder());
    }

    void cleanup()
    {
        window.reset();
        QFile::remove(settingsPath());
        // settingsFileThatCannotBeOpened puts a folder at this path, which QFile::remove() does
        // not delete. After the other tests there is nothing here to remove.
        QDir(settingsPath()).removeRecursively();
    }

    void damagedValues_data()
    {
        QTest::addColumn<QStringList>("overrides");
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("withStrings");
        QTest::addColumn<QString>("rejection");

        // An empty rejection marks rows in which the damaged value is ignored and the run must
        // succeed with the reference total.
        const QString runs;
        // A bad key section size stops a 4X run but leaves 3X alone, as the row for 3X below
        // shows. For avgItemIdSize it is the other way round.
        QTest::newRow("keySectionSize text, 4X") << QStringList{"Settings/keySectionSize=abc"} << "4X" << false
                                                 << kInvalidDatabase;
        QTest::newRow("keySectionSize negative, 4X") << QStringList{"Settings/keySectionSize=-5"} << "4X" << false
                                                     << kInvalidDatabase;
        QTest::newRow("keySectionSize text, 3X") << QStringList{"Settings/keySectionSize=abc"} << "3X" << false
                                                 << runs;
        QTest::newRow("avgItemIdSize text, 3X") << QStringList{"Settings/avgItemIdSize=abc"} << "3X" << false
                                                << kInvalidDatabase;
        QTest::newRow("avgItemIdSize negative, 3X") << QStringList{"Settings/avgItemIdSize=-20"} << "3X" << false
                                                    << kInvalidDatabase;
        QTest::newRow("avgItemIdSize text, 4X") << QStringList{"Settings/avgItemIdSize=abc"} << "4X" << false
                                                << runs;
        // 99999999999 is above 2147483647, the largest 32-bit int. The run must not use a wrapped
        // number; the test expects a coefficient of 1.
        QTest::newRow("coefString4X beyond int, 4X")
            << QStringList{"Settings/coefString4X=99999999999"} << "4X" << true << runs;
        QTest::newRow("coefString4X zero, 4X") << QStringList{"Settings/coefString4X=0"} << "4X" << true << runs;
        QTest::newRow("coefString3X negative, 3X") << QStringList{"Settings/coefString3X=-3"} << "3X" << true
                                                   << runs;
        // This number still fits into an int, so the row covers a value that converts well but is
        // far too large to be a coefficient; 1 is expected here too.
        QTest::newRow("coefString3X huge, 3X") << QStringList{"Settings/coefString3X=2147483647"} << "3X" << true
                                               << runs;
        QTest::newRow("coefString3X missing, 3X") << QStringList{"Settings/coefString3X="} << "3X" << true << runs;
        // 1e308 is itself a finite double, close to the largest one of about 1.8e308, so it is
        // accepted as a size and overflows in the calculation. That is why it is rejected for its
        // result.
        QTest::newRow("4X int8 1e308") << QStringList{"Settings4X/int8=1e308"} << "4X" << false << kNotFinite;
        QTest::newRow("4X int8 text") << QStringList{"Settings4X/int8=abc"} << "4X" << false << runs;
        // Unlike 1e308, a literal inf is ignored and the run goes on as if the key were not set.
        QTest::newRow("4X int8 inf") << QStringList{"Settings4X/int8=inf"} << "4X" << false << runs;
        // A negative record size is a proper number, so it is not ignored like text but rejected
        // as an invalid input.
        QTest::newRow("3X int8 negative") << QStringList{"Settings3X/int8=-20"} << "3X" << false << kInvalidSource;
        QTest::newRow("3X int8 nan") << QStringList{"Settings3X/int8=nan"} << "3X" << false << runs;
        QTest::newRow("3X string text with strings")
            << QStringList{"Settings3X/string=many"} << "3X" << true << runs;
        // Mixes values that concern 4X with values 3X ignores, so together they must still give
        // the reference total.
        QTest::newRow("several at once, 3X")
            << QStringList{"Settings/keySectionSize=-5", "Settings/coefString3X=99999999999",
                           "Settings4X/int8=1e308", "Settings3X/bool=x"}
            << "3X" << true << runs;
    }

    void damagedValues()
    {
        QFETCH(QStringList, overrides);
        QFETCH(QString, format);
        QFETCH(bool, withStrings);
        QFETCH(QString, rejection);

        // Comes first because referenceTotal() writes the base file and removes it again; after
        // entriesWith() has been written it would destroy the damaged file.
        const double reference = referenceTotal(format, withStrings);
        QVERIFY(reference > 0.0);

        const QList<Entry> entries = entriesWith(overrides);
        QVERIFY(writeSettingsFile(entries));
        createWindow();

        // Queued before the click and only for rows that expect a rejection; the records checked
        // below show whether a box appeared.
        if (!rejection.isEmpty())
            LumetraTest::ModalAnswerer::instance().expectMessageBox();
        const Run run = calculate(format, withStrings);

        const auto& records = LumetraTest::ModalAnswerer::instance().records();
        if (rejection.isEmpty()) {
            QVERIFY(records.isEmpty());
            QCOMPARE(run.reports.size(), std::size_t(1));
            const CalculationReport& report = run.reports.front();
            QVERIFY(allFinite(report));
            // Ignored values give the same estimate as sane ones.
            QCOMPARE(report.totalSize, reference);
            // Each source must have fallen back to 1, the base file's coefficient. This names the
            // culprit when a damaged coefficient slips through.
            for (const SourceConfig& source : report.sources)
                QCOMPARE(source.coefString, 1);
            QVERIFY(!panelText().isEmpty());
            QVERIFY2(!mentionsNonFinite(panelText()), qPrintable(panelText()));
            QVERIFY(button("btnGenerateReport")->isEnabled());
        } else {
            QCOMPARE(records.size(), 1);
            QCOMPARE(records.front().title, QStringLiteral("Ошибка валидации"));
            QCOMPARE(records.front().icon, QMessageBox::Critical);
            QCOMPARE(records.front().text, rejection);
            QVERIFY(run.reports.empty());
            // A rejected run must leave the panel empty, so the user does not see numbers beside
            // an error.
            QCOMPARE(panelText(), QString());
            QVERIFY(!button("btnGenerateReport")->isEnabled());
        }
        // The window never rewrites what the user wrote.
        window.reset();
        // Read after the window has been destroyed, so a write made while closing is covered as
        // well. Besides the damaged values this protects the note and colour keys, which belong to
        // the user.
        QSettings file(settingsPath(), QSettings::IniFormat);
        for (const Entry& entry : entries) {
            const QString key = entry.section + "/" + entry.key;
            QVERIFY2(file.contains(key), qPrintable(key));
            QCOMPARE(file.value(key).toString(), entry.value);
        }
    }

    void randomBytesFile()
    {
        // Strings are included so that the string coefficient takes part in both totals.
        const double reference4X = referenceTotal(QStringLiteral("4X"), true);
        const double reference3X = referenceTotal(QStringLiteral("3X"), true);
        QVERIFY(reference4X > 0.0);
        QVERIFY(reference3X > 0.0);

        // A fixed seed gives the same bytes in each run, so a failure can be repeated.
        QRandomGenerator generator(20240517);
        QByteArray noise(8192, '\0');
        // bounded(256) yields 0 to 255, so zero bytes, control characters and invalid UTF-8 can
        // all occur.
        for (char& byte : noise)
            byte = static_cast<char>(generator.bounded(256));
        QDir().mkpath(QFileInfo(settingsPath()).absolutePath());
        {
            QFile file(settingsPath());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(file.write(noise), qint64(noise.size()));
        }

        createWindow();
        QVERIFY(window->isVisible());
        // The noise holds no setting the program can use, so both formats must calculate without a
        // box and match the totals of the base file.
        for (const QString& format : {QStringLiteral("4X"), QStringLiteral("3X")}) {
            const Run run = calculate(format, true);
            QVERIFY(LumetraTest::ModalAnswerer::instance().records().isEmpty());
            QCOMPARE(run.reports.size(), std::size_t(1));
            QVERIFY(allFinite(run.reports.front()));
            QCOMPARE(run.reports.front().totalSize, format == QLatin1String("4X") ? reference4X : reference3X);
            QVERIFY2(!mentionsNonFinite(panelText()), qPrintable(panelText()));
        }
    }

    void settingsFileThatCannotBeOpened()
    {
        const double reference4X = referenceTotal(QStringLiteral("4X"), true);
        const double reference3X = referenceTotal(QStringLiteral("3X"), true);
        QVERIFY(reference4X > 0.0);
        QVERIFY(reference3X > 0.0);

        // A folder where the file belongs: nothing can be read or stored, so
        // the window works on the built-in values.
        QVERIFY(QDir().mkpath(settingsPath() + "/inside"));
        createWindow();
        QVERIFY(window->isVisible());

        for (const QString& format : {QStringLiteral("4X"), QStringLiteral("3X")}) {
            const Run run = calculate(format, true);
            QVERIFY(LumetraTest::ModalAnswerer::instance().records().isEmpty());
            QCOMPARE(run.reports.size(), std::size_t(1));
            QVERIFY(allFinite(run.reports.front()));
            // The built-in values have to equal those in baseEntries(); changing a default in the
            // program without changing it there breaks this comparison.
            QCOMPARE(run.reports.front().totalSize, format == QLatin1String("4X") ? reference4X : reference3X);
        }
        // The window must not clear away what stands in the file's place.
        QVERIFY(QFileInfo(settingsPath() + "/inside").isDir());
    }

    // A stored coefficient of 3 (UTF-8 needs up to four bytes a character):
    // the run uses it, the dialog shows it, and saving another field keeps it.
    void coefficientThreeSurvivesEverywhere_data()
    {
        // otherField is the setting edited in the dialog, chosen on the same page as the
        // coefficient, so that saving the page could overwrite it.
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("dialogTab");
        QTest::addColumn<QString>("otherField");
        QTest::newRow("4X") << "4X" << 0 << "keySectionSize";
        QTest::newRow("3X") << "3X" << 1 << "avgItemIdSize";
    }
    void coefficientThreeSurvivesEverywhere()
    {
        QFETCH(QString, format);
        QFETCH(int, dialogTab);
        QFETCH(QString, otherField);

        // The base file has the same size; Qt's cache would take it for unchanged.
        LumetraTest::forgetCachedSettings();
        QList<Entry> entries = baseEntries();
        // Only the tested format's coefficient becomes 3; the other stays 1, so reading the wrong
        // key would show.
        for (Entry& entry : entries) {
            if (entry.key == QStringLiteral("coefString") + format)
                entry.value = QStringLiteral("3");
        }
        QVERIFY(writeSettingsFile(entries));
        createWindow();

        const Run run = calculate(format, true);
        QCOMPARE(run.reports.size(), std::size_t(1));
        QCOMPARE(run.reports.front().sources.front().coefString, 3);

        // Starts at 0 so that a handler that never ran cannot pass for one that saw 3.
        int shownCoef = 0;
        auto& answerer = LumetraTest::ModalAnswerer::instance();
        answerer.expect(QStringLiteral("settings dialog"), [&](QWidget* widget) {
            auto* dialogTabs = widget->findChild<QTabWidget*>();
            QSpinBox* coef = dialogTabs ? dialogTabs->widget(dialogTab)->findChild<QSpinBox*>("coef") : nullptr;
            QSpinBox* other = dialogTabs ? dialogTabs->widget(dialogTab)->findChild<QSpinBox*>(otherField) : nullptr;
            QPushButton* save = nullptr;
            for (QPushButton* candidate : widget->findChildren<QPushButton*>()) {
                if (candidate->text() == QStringLiteral("Сохранить"))
                    save = candidate;
            }
            // Rejecting the dialog ends its event loop; otherwise the click on btnSettings would
            // never return.
            if (!coef || !other || !save) {
                QTest::qFail("the dialog lacks a row or its save button", __FILE__, __LINE__);
                qobject_cast<QDialog*>(widget)->reject();
                return;
            }
            shownCoef = coef->value();
            // Adding 8 makes the save a real change: 32768 becomes 32776 for 4X, which is checked
            // below, and 40 becomes 48 for 3X.
            other->setValue(other->value() + 8);
            // Saving asks for confirmation in a second modal box, opened while the dialog is still
            // up, so its answer is queued before the click.
            LumetraTest::ModalAnswerer::instance().expectMessageBox(QStringLiteral("Да"));
            save->click();
        });
        button("btnSettings")->click();
        QCOMPARE(answerer.pendingCount(), 0);
        QCOMPARE(shownCoef, 3);

        const SettingsManager store;
        QCOMPARE(format == QLatin1String("4X") ? store.getCoefString4x() : store.getCoefString3x(), 3);
        // For 3X the edited field is avgItemIdSize, so the key section size has to stay at 32768.
        QCOMPARE(store.getKeySectionSize(), format == QLatin1String("4X") ? 32776 : 32768);
        // Calculates again in the same window, to show that saving another field did not reset the
        // coefficient the window works with.
        const Run again = calculate(format, true);
        QCOMPARE(again.reports.size(), std::size_t(1));
        QCOMPARE(again.reports.front().sources.front().coefString, 3);
    }

    void settingsDialogChangesLaterRuns_data()
    {
        // Confirming must change the size from 13 to 20; declining must leave 13 in the model, in
        // the store and after a restart.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<double>("expectedInt8");

        QTest::newRow("saved") << "Да" << 20.0;
        QTest::newRow("save declined, then cancelled") << "Нет" << 13.0;
    }

    void settingsDialogChangesLaterRuns()
    {
        QFETCH(QString, answer);
        QFETCH(double, expectedInt8);

        createWindow();
        const QString savePath = SettingsManager().getReportsSavePath();
        auto& answerer = LumetraTest::ModalAnswerer::instance();
        bool dialogSeen = false;
        // Changes the 4X int8 size and saves; a failed check still closes the
        // dialog, so that it cannot hang the run.
        auto editAndSave = [&](QWidget* widget) {
            auto* dialogTabs = widget->findChild<QTabWidget*>();
            QVERIFY(dialogTabs);
            auto* int8 = dialogTabs->widget(0)->findChild<QSpinBox*>(QStringLiteral("int8"));
            QVERIFY(int8);
            QCOMPARE(int8->value(), 13);
            int8->setValue(20);
            QPushButton* save = nullptr;
            QPushButton* cancel = nullptr;
            for (QPushButton* candidate : widget->findChildren<QPushButton*>()) {
                if (candidate->text() == QStringLiteral("Сохранить"))
                    save = candidate;
                if (candidate->text() == QStringLiteral("Отмена"))
                    cancel = candidate;
            }
            QVERIFY(save && cancel);
            LumetraTest::ModalAnswerer::instance().expectMessageBox(answer);
            save->click();
            // After a declined confirmation the dialog is still open and is closed with its cancel
            // button; after a confirmed one this is skipped.
            if (widget->isVisible())
                cancel->click();
        };
        answerer.expect(QStringLiteral("settings dialog"), [&](QWidget* widget) {
            dialogSeen = true;
            editAndSave(widget);
            // A failed QVERIFY in editAndSave returns from that lambda alone and may leave the
            // dialog open, so it is rejected here.
            if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
                dialog->reject();
        });
        button("btnSettings")->click();

        QVERIFY(dialogSeen);
        QCOMPARE(answerer.pendingCount(), 0);
        // The single record is the confirmation box; the settings dialog is answered by a custom
        // handler and is not counted.
        QCOMPARE(answerer.records().size(), 1);
        QCOMPARE(answerer.records().front().title, QStringLiteral("Подтверждение сохранения"));

        auto int8Size = [this]() {
            for (const auto& config : window->getModel()->inputs(StorageFormat::Format4X).dataTypes()) {
                if (config.key == QLatin1String("int8"))
                    return config.recordSize;
            }
            // No record size is negative, so a type that is not found fails the comparison instead
            // of passing as some size.
            return -1.0;
        };
        QCOMPARE(int8Size(), expectedInt8);
        // The base record size plus the default interval's 3 bytes.
        Run run = calculate(QStringLiteral("4X"), false);
        QCOMPARE(run.reports.size(), std::size_t(1));
        // For the saved row this is 20 + 3 = 23, for the declined one 13 + 3 = 16.
        QCOMPARE(run.reports.front().dataTypes.front().recordSize, expectedInt8 + 3.0);

        // The other settings went through the dialog untouched.
        const SettingsManager store;
        QCOMPARE(store.getKeySectionSize(), 32768);
        QCOMPARE(store.getAvgItemIdSize(), 40);
        QCOMPARE(store.getCoefString4x(), 1);
        QCOMPARE(store.getCoefString3x(), 1);
        QCOMPARE(store.getReportsSavePath(), savePath);
        // The 3X sizes must still be the built-in ones, although an int8 row exists in both
        // formats and the edit was made for 4X.
        for (const auto& config : window->getModel()->inputs(StorageFormat::Format3X).dataTypes()) {
            for (const auto& builtIn : kDataTypeConfigs3X) {
                if (builtIn.key == config.key)
                    QCOMPARE(config.recordSize, builtIn.recordSize);
            }
        }

        // A new start reads the stored size.
        window.reset();
        createWindow();
        QCOMPARE(int8Size(), expectedInt8);
        run = calculate(QStringLiteral("4X"), false);
        QCOMPARE(run.reports.size(), std::size_t(1));
        QCOMPARE(run.reports.front().dataTypes.front().recordSize, expectedInt8 + 3.0);
    }

    // The dialog shows and writes the store alone: a 3X size saved while the
    // 3X tab may not be built yet reaches the model and the tab all the same.
    void settingsReachThe3XTabWhenBuiltLater()
    {
        createWindow();
        auto& answerer = LumetraTest::ModalAnswerer::instance();
        answerer.expect(QStringLiteral("settings dialog"), [&](QWidget* widget) {
            auto* dialogTabs = widget->findChild<QTabWidget*>();
            QVERIFY(dialogTabs);
            auto* int8 = dialogTabs->widget(1)->findChild<QSpinBox*>(QStringLiteral("int8"));
            QVERIFY(int8);
            // Confirms that page 1 of the dialog shows the 3X size; the 4X page shows 13 for the
            // same key.
            QCOMPARE(int8->value(), 25);
            int8->setValue(31);
            for (QPushButton* candidate : widget->findChildren<QPushButton*>()) {
                if (candidate->text() == QStringLiteral("Сохранить")) {
                    LumetraTest::ModalAnswerer::instance().expectMessageBox(QStringLiteral("Да"));
                    candidate->click();
                }
            }
            // Closes the dialog if the save button was not found or the save left it open, so the
            // outer click can return.
            if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
                dialog->reject();
        });
        button("btnSettings")->click();
        QCOMPARE(answerer.pendingCount(), 0);

        // Checked before getTab3X() is called, so the model must have taken the new size without
        // that call.
        QCOMPARE(window->getModel()->inputs(StorageFormat::Format3X).settings.recordSizes.value("int8"), 31.0);
        QVERIFY(window->getTab3X());
        // Without the flag, a list that lacks int8 would skip the comparison and the test would
        // pass.
        bool found = false;
        for (const auto& config : window->getModel()->inputs(StorageFormat::Format3X).dataTypes()) {
            if (config.key == QLatin1String("int8")) {
                QCOMPARE(config.recordSize, 31.0);
                found = true;
            }
        }
        QVERIFY(found);
        // Building the tab hands its inputs to the model again.
        QCOMPARE(window->getModel()->inputs(StorageFormat::Format3X).settings.recordSizes.value("int8"), 31.0);
    }
};

// As the class is defined here and not in a header, its moc output is included after it.
LUMETRA_TEST_MAIN(TestMainWindowSettings)
#include "tst_main_window_settings.moc"
