// Projects in the window: what one window saves, a new window shows exactly;
// a refused file changes nothing; nothing is lost on close, New or Open
// without a question; files open from the command line, a drop and the
// recent list.

#include "ui/tabs/calculation_tab_3x.h"
#include "ui/tabs/calculation_tab_4x.h"
#include "core/input_ranges.h"
#include "support/lumetra_test.h"
#include "ui/main_window.h"
#include "ui/widgets/report_section.h"
#include "ui/project_controller.h"
#include "core/project_file.h"
#include "storage/settings_manager.h"
#include "core/sizing_model.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QUrl>

#include <functional>
#include <memory>

namespace {

using InputsEdit = std::function<void(FormatInputs& inputs4X, FormatInputs& inputs3X)>;

// LUMETRA_SOURCE_DIR must be defined as a string literal, because it is joined to "/examples/" at
// compile time. The result points into the source tree, so a test that writes to a project works
// on a copy.
QString examplePath(const QString& name)
{
    return QStringLiteral(LUMETRA_SOURCE_DIR "/examples/") + name;
}

// Answers the next box with one of its standard buttons and records what it said.
void answerBox(QMessageBox::StandardButton answer, QStringList* texts = nullptr)
{
    // The handler is registered before the action that opens the box, since a modal box holds up
    // its caller until a button is clicked. The texts pointer is kept until then, so the list must
    // outlive the box. A handler that is never used stays pending and fails the check in
    // cleanup().
    LumetraTest::ModalAnswerer::instance().expect(QStringLiteral("box"), [answer, texts](QWidget* widget) {
        // QVERIFY inside the lambda returns from the lambda only. The test is marked failed, but
        // its function carries on after the call that opened the box.
        auto* box = qobject_cast<QMessageBox*>(widget);
        QVERIFY(box);
        if (texts)
            texts->append(box->text());
        // button() gives null when the box does not offer that standard button, so a different box
        // from the expected one fails here and prints its text.
        QAbstractButton* button = box->button(answer);
        QVERIFY2(button, qPrintable(box->text()));
        button->click();
    });
}

// Every input of both tabs as the widgets and source lists hold them.
struct ShownInputs {
    // The inputs are read from the window's model. Widget values are checked separately by the
    // tests that look up single spin boxes.
    FormatInputs inputs4X;
    FormatInputs inputs3X;
    int tab = 0;
    // Positions count from 1: position 3 is sources.at(2). They are places in the list, not source
    // numbers.
    int shown4X = 0;
    int shown3X = 0;
};

// The values must stand in the order of the struct's fields. getTab3X() builds the 3X tab if it is
// not there yet, so a test that needs that tab absent must not call this first.
ShownInputs shownInputs(MainWindow& window)
{
    return {window.getModel()->inputs(StorageFormat::Format4X), window.getModel()->inputs(StorageFormat::Format3X),
            window.findChild<QTabWidget*>()->currentIndex(), window.getTab4X()->shownSourcePosition(),
            window.getTab3X()->shownSourcePosition()};
}

// A failed check returns from this helper only, so the test still fails but the caller's later
// lines run too.
void compareShown(const ShownInputs& actual, const ShownInputs& expected)
{
    // Sizes come first so that at(i) below stays inside the actual list.
    QCOMPARE(actual.inputs4X.sources.size(), expected.inputs4X.sources.size());
    // Sources are compared one at a time so that a failure names the index of the first one that
    // differs.
    for (int i = 0; i < expected.inputs4X.sources.size(); ++i)
        QVERIFY2(actual.inputs4X.sources.at(i) == expected.inputs4X.sources.at(i), qPrintable(QString::number(i)));
    QCOMPARE(actual.inputs3X.sources.size(), expected.inputs3X.sources.size());
    for (int i = 0; i < expected.inputs3X.sources.size(); ++i)
        QVERIFY2(actual.inputs3X.sources.at(i) == expected.inputs3X.sources.at(i), qPrintable(QString::number(i)));
    // For each format only its own database is compared. The other format's database member inside
    // the same FormatInputs is ignored.
    QCOMPARE(actual.inputs4X.database4X, expected.inputs4X.database4X);
    QCOMPARE(actual.inputs3X.database3X, expected.inputs3X.database3X);
    QCOMPARE(actual.inputs4X.settings, expected.inputs4X.settings);
    QCOMPARE(actual.inputs3X.settings, expected.inputs3X.settings);
    QCOMPARE(actual.tab, expected.tab);
    QCOMPARE(actual.shown4X, expected.shown4X);
    QCOMPARE(actual.shown3X, expected.shown3X);
}

// Values follow from the number, so swapped or shifted sources show up in a comparison. For a 3X
// source with number 7: redundancy 8, 32 strings, 840 int4 signals, alarms on.
SourceInputs richSource(StorageFormat format, int number)
{
    SourceInputs source = SourceInputs::withDefaults(format, number);
    // The remainder keeps 3X redundancy within 1 to 10: number 9 gives 10, and number 10 starts
    // again at 1. 4X stays at 1.
    source.redundancy = format == StorageFormat::Format3X ? 1 + number % 10 : 1;
    source.dataTypes[QStringLiteral("string")] = {25 + number, 2.5, 40};
    source.dataTypes[QStringLiteral("bool")] = {300, 1.25, 0};
    source.dataTypes[QStringLiteral("int4")] = {120 * number, 10.75, 0};
    // Odd numbers have alarms on. The frequency and size below are set either way, so an even
    // number also checks that they survive while alarms are off.
    source.alarmsEnabled = number % 2 == 1;
    source.alarmFrequency = 3.5;
    source.alarmSize = 250.25;
    return source;
}

} // namespace

// QTest::addColumn and QFETCH need the type registered with the meta-type system. The macro
// specialises a Qt template, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(InputsEdit)

class TestMainWindowProject : public QObject {
    Q_OBJECT

    QString folder;

    // The caller owns the window, so it is also destroyed when a failing check returns early from
    // the test.
    std::unique_ptr<MainWindow> makeWindow()
    {
        auto window = std::make_unique<MainWindow>();
        window->show();
        return window;
    }

    // There is no format argument because FormatInputs carries its own format. A test that changes
    // both formats calls this once for each.
    static void setInputs(MainWindow& window, const FormatInputs& inputs)
    {
        window.getModel()->setInputs(inputs);
    }

    // An empty string acts as a cancelled dialog. The same answer serves both opening and saving,
    // since the replaced chooser ignores the mode.
    static QString chosen; // what the file dialog seam answers next

private slots:
    // Every project this test saved is valid by the format's schema.
    void cleanupTestCase()
    {
        // Runs once after the last test. QDir::Files also leaves out blocked.lumetra, which is a
        // folder made by saveFailureIsShown().
        QStringList saved;
        for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("*.lumetra")}, QDir::Files)) {
            // Written broken on purpose, by the test itself.
            if (file.fileName() != QLatin1String("refused.lumetra"))
                saved << file.absoluteFilePath();
        }
        // A run of single functions may save none.
        if (saved.isEmpty())
            return;
        const QString problems = LumetraTest::projectSchemaProblems(saved);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    // Runs once before the first test. The chooser is replaced before any window exists, so no
    // test waits on a real file dialog.
    void initTestCase()
    {
        folder = LumetraTest::scratchDir() + QStringLiteral("/projects");
        QVERIFY(QDir().mkpath(folder));
        ProjectController::setFileChooser(
            [](QWidget*, ProjectController::FileDialogMode, const QString&) { return chosen; });
    }

    // Runs before every test function and every data row, so handlers, the chosen path and the
    // recent list never carry over. The emptied recent list lets tests compare it exactly.
    void init()
    {
        LumetraTest::ModalAnswerer::instance().reset();
        chosen.clear();
        SettingsManager().setValue(QStringLiteral("Projects/recent"), QVariant(QStringList()));
    }

    // Runs after every row. A pending count of 0 means that each box a test prepared an answer for
    // did appear, so tests need not check that themselves.
    void cleanup()
    {
        QCOMPARE(LumetraTest::ModalAnswerer::instance().pendingCount(), 0);
        // Puts back the coefficients and run settings, because projectSettingsBelongToTheProject()
        // writes 2 and then 3 into the store and other tests count on the defaults.
        SettingsManager store;
        store.setCoefString4x(1);
        store.setCoefString3x(1);
        store.setRunSettings(StorageFormat::Format4X, RunSettings::defaults(StorageFormat::Format4X));
        store.setRunSettings(StorageFormat::Format3X, RunSettings::defaults(StorageFormat::Format3X));
    }

    void newWindowHasNothingUnsaved()
    {
        auto window = makeWindow();
        QCOMPARE(window->windowTitle(), QStringLiteral("LumetraCalculator 1.0.0.0"));
        QVERIFY(!window->projectController()->isModified());
        // Closing an untouched window asks nothing.
        QVERIFY(window->close());
    }

    void projectButton()
    {
        auto window = makeWindow();
        auto* button = window->findChild<QPushButton*>(QStringLiteral("btnProject"));
        QVERIFY(button);
        QCOMPARE(button->accessibleName(), QStringLiteral("Проект"));
        QVERIFY(button->toolTip().contains(QStringLiteral("Ctrl+S")));
        // The menu exists only after the first use.
        QVERIFY(!window->findChild<QMenu*>(QStringLiteral("projectMenu")));
        // The click returns with the menu still open, which is why it can be inspected here and is
        // hidden by hand further down.
        button->click();
        auto* menu = window->findChild<QMenu*>(QStringLiteral("projectMenu"));
        QVERIFY(menu);
        QStringList texts;
        // Text and shortcut are joined into one string, so a single comparison covers names,
        // shortcuts and order. PortableText keeps the shortcut spelling the same on every
        // platform. An entry without a shortcut ends in a bare "|".
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator())
                texts << action->text() + QLatin1Char('|') + action->shortcut().toString(QKeySequence::PortableText);
        }
        QCOMPARE(texts, (QStringList{"Новый проект|Ctrl+N", "Открыть…|Ctrl+O", "Открыть недавние|",
                                     "Сохранить|Ctrl+S", "Сохранить как…|Ctrl+Shift+S", "Отменить|Ctrl+Z",
                                     "Повторить|Ctrl+Shift+Z", "Импорт списка сигналов…|", "Выход|Ctrl+Q"}));
        menu->hide();

        // The language switch reaches the menu and the button.
        auto* language = window->findChild<QPushButton*>(QStringLiteral("btnChangeLanguage"));
        // The first click switches to English, the second one back to Russian. The menu pointer
        // from before is used again, so the existing actions must be renamed in place.
        language->click();
        QStringList english;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator())
                english << action->text();
        }
        // These are copied now and compared only after switching back, so a failed comparison
        // cannot leave the test while the window is still in English.
        const QString accessible = button->accessibleName();
        const QString tooltip = button->toolTip();
        language->click();
        QCOMPARE(english, (QStringList{"New project", "Open…", "Open recent", "Save", "Save as…", "Undo", "Redo",
                                       "Import signal list…", "Quit"}));
        QCOMPARE(accessible, QStringLiteral("Project"));
        QVERIFY(tooltip.startsWith(QStringLiteral("Project: new (Ctrl+N)")));
    }

    void roundTripThroughFile_data()
    {
        QTest::addColumn<InputsEdit>("edit");
        QTest::newRow("new window") << InputsEdit([](FormatInputs&, FormatInputs&) {});
        QTest::newRow("40 sources each, gaps in the numbers") << InputsEdit([](FormatInputs& f4, FormatInputs& f3) {
            f4.sources.clear();
            f3.sources.clear();
            // With 40 sources the 4X numbers run 1, 3, 5 up to 79, which leaves gaps, and the 3X
            // numbers run 5 to 44. Number and list position therefore differ, and mixing them up
            // would show.
            for (int i = 0; i < InputRanges::kMaxSources; ++i) {
                f4.sources.append(richSource(StorageFormat::Format4X, 2 * i + 1));
                f3.sources.append(richSource(StorageFormat::Format3X, i + 5));
            }
            // The order is chunk size, storage depth, record interval, cache size. For 3X below it
            // is storage depth, active depth, compress ratio, storage time, duration. Swapping two
            // integers would still compile.
            f4.database4X = {256, 730, RecordInterval::Above4_5h, 512};
            f3.database3X = {1825, 30, 2.5, 86400, 3600};
        });
        // Some fields sit at their maximum and others at their minimum, so both ends of the ranges
        // pass through the file.
        QTest::newRow("fields at their limits") << InputsEdit([](FormatInputs& f4, FormatInputs& f3) {
            using namespace InputRanges;
            // The loop goes over pointers so that it edits the caller's inputs and not copies of
            // them.
            for (FormatInputs* inputs : {&f4, &f3}) {
                // Relies on a new window having at least one source in each format.
                SourceInputs& source = inputs->sources[0];
                for (DataTypeInput& input : source.dataTypes) {
                    input.count = int(kSignalCount.maximum);
                    input.frequency = kDataTypeFrequency.maximum;
                }
                // The longest string differs between the formats, so the limit is looked up by
                // format.
                source.dataTypes[QStringLiteral("string")].stringLength = int(stringLength(inputs->format).maximum);
                source.alarmsEnabled = false; // kept while off
                source.alarmFrequency = kAlarmFrequency.maximum;
                source.alarmSize = kAlarmSize.minimum;
            }
            f3.sources[0].redundancy = int(kRedundancy.maximum);
            f4.database4X = {int(kChunkSize.minimum), int(kStorageDepth4X.maximum), RecordInterval::Below250ms,
                             int(kMaxCacheSize.maximum)};
            f3.database3X = {int(kStorageDepth3X.minimum), int(kActiveStorageDepth.maximum), kCompressRatio.minimum,
                             int(kStorageTime.maximum), int(kDuration.maximum)};
        });
    }

    void roundTripThroughFile()
    {
        QFETCH(InputsEdit, edit);
        auto first = makeWindow();
        FormatInputs f4 = first->getModel()->inputs(StorageFormat::Format4X);
        FormatInputs f3 = first->getModel()->inputs(StorageFormat::Format3X);
        // The edit changes local copies. Nothing reaches the window until setInputs() hands them
        // to the model.
        edit(f4, f3);
        setInputs(*first, f4);
        setInputs(*first, f3);
        // Positions count from 1, so the size is the last source: 40 in the row with 40 sources.
        first->getTab4X()->showSourceAt(f4.sources.size());
        // qMin keeps the position valid in the rows that have a single 3X source, where it gives 1
        // instead of 2.
        first->getTab3X()->showSourceAt(qMin(2, f3.sources.size()));
        // Leaves the window on the second tab, so the file has to carry a tab other than the
        // first.
        first->findChild<QTabWidget*>()->setCurrentIndex(1);
        // The expected state comes from the window and not from f4 and f3, so the two windows are
        // compared with each other.
        const ShownInputs before = shownInputs(*first);

        chosen = folder + QStringLiteral("/round trip"); // no suffix: the program adds it
        // All rows save under the same name. Without this, a file left by an earlier row would
        // satisfy the existence check below.
        QFile::remove(chosen + QStringLiteral(".lumetra"));
        QVERIFY(first->projectController()->saveAs());
        const QString path = chosen + QStringLiteral(".lumetra");
        QVERIFY(QFileInfo::exists(path));
        // windowTitle() returns the raw title with its [*] placeholder. Qt shows a star there only
        // while the window is marked modified, so that state is checked separately.
        QCOMPARE(first->windowTitle(), QStringLiteral("round trip[*] — LumetraCalculator 1.0.0.0"));
        QVERIFY(!first->isWindowModified());
        // The first window is gone before the second one opens the file, so the values can only
        // come from what was stored.
        first.reset();

        auto second = makeWindow();
        QVERIFY(second->openProjectFile(path));
        compareShown(shownInputs(*second), before);
        QVERIFY(!second->isWindowModified());
        // The widgets of the shown source hold the values, not only the lists.
        auto* count = second->getTab3X()->findChild<QSpinBox*>(QStringLiteral("count_int4"));
        // The position is turned into an index by subtracting 1. In the row with 40 sources
        // position 2 is index 1, source number 6, with 720 int4 signals.
        QCOMPARE(count->value(), before.inputs3X.sources.at(before.shown3X - 1).dataTypes.value("int4").count);
        // The path was both saved and opened, yet it is listed once.
        QCOMPARE(second->projectController()->recentProjects(), QStringList{path});
    }

    // A project opened and saved again before the 3X tab was ever built keeps
    // its 3X inputs and shown source; the tab, once built, shows them.
    void projectBeforeThe3XTabIsBuilt()
    {
        // The file is written straight through ProjectFile, because preparing it in a window could
        // build the 3X tab that this test needs absent.
        ProjectDocument document;
        // A reference into the document: the edits below change what is written, and the later
        // checks compare against the same data.
        FormatInputs& inputs3X = document.inputs(StorageFormat::Format3X);
        inputs3X.sources = {richSource(StorageFormat::Format3X, 1), richSource(StorageFormat::Format3X, 2),
                            richSource(StorageFormat::Format3X, 7)};
        inputs3X.database3X.storageDepth = 400;
        document.view.tab = StorageFormat::Format4X;
        // Order is 4X, then 3X. The 3 is a position, meaning the third 3X source, whose number is
        // 7.
        document.view.shownSource = {1, 3};
        const QString path = folder + QStringLiteral("/late tab.lumetra");
        // writeFile() returns something that tests false on success, hence the negation.
        QVERIFY(!ProjectFile::writeFile(path, document));

        auto window = makeWindow();
        QVERIFY(window->openProjectFile(path));
        QVERIFY(!window->findChild<CalculationTab3X*>());
        QVERIFY(!window->isWindowModified());

        chosen = folder + QStringLiteral("/late tab again.lumetra");
        QVERIFY(window->projectController()->saveAs());
        // Saving has to take the 3X inputs and the shown position from somewhere other than the
        // tab, and must not build it along the way.
        QVERIFY(!window->findChild<CalculationTab3X*>());
        // The saved file is read back without a window, so the check does not depend on how a
        // window shows it.
        const ProjectFile::ReadResult again = ProjectFile::readFile(chosen, {
            SettingsManager().runSettings(StorageFormat::Format4X), SettingsManager().runSettings(StorageFormat::Format3X)});
        QVERIFY(again.ok());
        QVERIFY(again.document->inputs(StorageFormat::Format3X).sources == inputs3X.sources);
        QCOMPARE(again.document->inputs(StorageFormat::Format3X).database3X, inputs3X.database3X);
        QCOMPARE(again.document->view, document.view);

        // This call builds the tab. From here on the checks make sure that the tab takes its
        // values from the model and that filling its widgets neither changes the inputs nor marks
        // the project.
        CalculationTab3X* tab = window->getTab3X();
        QCOMPARE(tab->shownSourcePosition(), 3);
        // Position 3 is index 2, source number 7, so the spin box should hold 120 * 7 = 840.
        QCOMPARE(tab->findChild<QSpinBox*>(QStringLiteral("count_int4"))->value(),
                 inputs3X.sources.at(2).dataTypes.value(QStringLiteral("int4")).count);
        QCOMPARE(tab->findChild<QSpinBox*>(QStringLiteral("storageDepth"))->value(), 400);
        QVERIFY(window->getModel()->inputs(StorageFormat::Format3X).sources == inputs3X.sources);
        QCOMPARE(window->getModel()->inputs(StorageFormat::Format3X).settings, inputs3X.settings);
        QVERIFY(!window->isWindowModified());
    }

    void examplesOpen_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::newRow("small plant") << "boiler_house_3_sources.lumetra"
                                     << "Котельная «Северная», три контроллера[*] — LumetraCalculator 1.0.0.0";
        QTest::newRow("40 sources") << "power_station_40_sources.lumetra"
                                    << "ГРЭС-3: энергоблоки 1–4, 40 контроллеров[*] — LumetraCalculator 1.0.0.0";
    }

    void examplesOpen()
    {
        QFETCH(QString, file);
        QFETCH(QString, title);
        auto window = makeWindow();
        // The file is also read directly, and the window is then compared with that result, so no
        // example values need repeating here.
        const ProjectFile::ReadResult read = ProjectFile::readFile(examplePath(file), {
            SettingsManager().runSettings(StorageFormat::Format4X), SettingsManager().runSettings(StorageFormat::Format3X)});
        QVERIFY(read.ok());
        QVERIFY(window->openProjectFile(examplePath(file)));
        QCOMPARE(window->windowTitle(), title);
        QVERIFY(!window->isWindowModified());
        const ShownInputs shown = shownInputs(*window);
        for (StorageFormat format : kStorageFormats) {
            const FormatInputs& actual = format == StorageFormat::Format4X ? shown.inputs4X : shown.inputs3X;
            QVERIFY(actual.sources == read.document->inputs(format).sources);
        }
        QCOMPARE(shown.tab, read.document->view.tab == StorageFormat::Format4X ? 0 : 1);
        QCOMPARE(shown.shown4X, read.document->view.shown(StorageFormat::Format4X));
        QCOMPARE(shown.shown3X, read.document->view.shown(StorageFormat::Format3X));

        // An edit marks the project; undoing it clears the mark.
        auto* box = window->getTab4X()->findChild<QSpinBox*>(QStringLiteral("chunkSize"));
        // Setting the old value back has to clear the mark, so the modified state must depend on
        // the content and not just on an edit having happened.
        const int chunk = box->value();
        box->setValue(chunk + 1);
        QVERIFY(window->isWindowModified());
        box->setValue(chunk);
        QVERIFY(!window->isWindowModified());
    }

    void refusedFileChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("allowed");
        // The text breaks off inside a string, so there is no key or range to report. The two last
        // checks of the test hold for any text, and only the file path is really checked.
        QTest::newRow("not JSON") << QByteArray("{\"type\": \"lumetra") << QString() << QString();
        QTest::newRow("another type") << QByteArray(R"({"type": "table", "version": 1})") << "type"
                                      << "\"lumetra-calculator-project\"";
        QTest::newRow("newer version") << QByteArray(R"({"type": "lumetra-calculator-project", "version": 7})")
                                       << "version" << QStringLiteral("1 \u2026 2");
        // 10000001 is one above the limit. The empty objects before it are accepted, so the error
        // must name index 4, the fifth source counted from 0.
        QTest::newRow("count out of range")
            << QByteArray(R"({"type": "lumetra-calculator-project", "version": 1, "formats": {"3X": {"sources":
                [{}, {}, {}, {}, {"dataTypes": {"int8": {"count": 10000001}}}]}}})")
            << "formats.3X.sources[4].dataTypes.int8.count" << "0 … 10000000";
        // 128 would lie within 1 to 10000, so it is the JSON string type that gets refused here,
        // not the value.
        QTest::newRow("wrong JSON type")
            << QByteArray(R"({"type": "lumetra-calculator-project", "version": 1,
                "formats": {"4X": {"database": {"chunkSize": "128"}}}})")
            << "formats.4X.database.chunkSize" << "1 … 10000";
    }

    void refusedFileChangesNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, key);
        QFETCH(QString, allowed);
        auto window = makeWindow();
        QVERIFY(window->openProjectFile(examplePath(QStringLiteral("boiler_house_3_sources.lumetra"))));
        // Gives the refused open something to lose: this edit, and the modified mark with it, must
        // still be there afterwards.
        window->getTab4X()->findChild<QSpinBox*>(QStringLiteral("chunkSize"))->setValue(999); // unsaved
        const ShownInputs before = shownInputs(*window);
        const QString title = window->windowTitle();

        // cleanupTestCase() skips exactly this file name, so the two must stay the same.
        const QString path = folder + QStringLiteral("/refused.lumetra");
        QVERIFY(LumetraTest::writeFile(path, bytes));
        QStringList texts;
        // One answer is enough although the project has unsaved changes: a file that cannot be
        // read is refused without asking about saving first.
        answerBox(QMessageBox::Ok, &texts);
        QVERIFY(!window->openProjectFile(path));
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.first().contains(QStringLiteral("«") + path + QStringLiteral("»")), qPrintable(texts.first()));
        QVERIFY2(texts.first().contains(key), qPrintable(texts.first()));
        QVERIFY2(texts.first().contains(allowed), qPrintable(texts.first()));

        compareShown(shownInputs(*window), before);
        QCOMPARE(window->windowTitle(), title);
        QVERIFY(window->isWindowModified());
    }

    void unsavedChangesQuestion_data()
    {
        QTest::addColumn<QString>("command"); // close, new, open
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("done");
        QTest::addColumn<bool>("savedEdit");
        // Three commands with three answers give nine rows. The first flag says whether the
        // command goes through, the second whether the edit ends up in the file, which only Save
        // does.
        for (const char* command : {"close", "new", "open"}) {
            QTest::addRow("%s, save", command) << command << int(QMessageBox::Save) << true << true;
            QTest::addRow("%s, discard", command) << command << int(QMessageBox::Discard) << true << false;
            QTest::addRow("%s, cancel", command) << command << int(QMessageBox::Cancel) << false << false;
        }
    }

    void unsavedChangesQuestion()
    {
        QFETCH(QString, command);
        QFETCH(int, answer);
        QFETCH(bool, done);
        QFETCH(bool, savedEdit);
        const QString path = folder + QStringLiteral("/plant.lumetra");
        // QFile::copy() does not overwrite, so the copy from the previous row has to go first. On
        // the first run there is nothing to remove, which is accepted too.
        QVERIFY(QFile::remove(path) || !QFileInfo::exists(path));
        QVERIFY(QFile::copy(examplePath(QStringLiteral("boiler_house_3_sources.lumetra")), path));

        auto window = makeWindow();
        QVERIFY(window->openProjectFile(path));
        auto* depth = window->getTab4X()->findChild<QSpinBox*>(QStringLiteral("storageDepth"));
        // The example stores 365, so 400 is a real change and the file can later be told apart by
        // this number.
        depth->setValue(400);
        QVERIFY(window->isWindowModified());

        QStringList texts;
        answerBox(QMessageBox::StandardButton(answer), &texts);
        bool result = false;
        if (command == QLatin1String("close")) {
            // close() returns false when the window refuses to close, which is the expected result
            // after Cancel.
            result = window->close();
        } else if (command == QLatin1String("new")) {
            // The action is found without opening the menu first, so it exists independently of
            // it. trigger() returns nothing, so the title has to show whether the command went
            // through.
            window->findChild<QAction*>(QStringLiteral("actNewProject"))->trigger();
            result = window->windowTitle() == QStringLiteral("LumetraCalculator 1.0.0.0");
        } else {
            // Set before the trigger, because the chooser is asked while the action is still
            // running.
            chosen = examplePath(QStringLiteral("power_station_40_sources.lumetra"));
            window->findChild<QAction*>(QStringLiteral("actOpenProject"))->trigger();
            result = window->windowTitle().startsWith(QStringLiteral("ГРЭС-3"));
        }
        QCOMPARE(texts, QStringList{"Сохранить изменения в проекте «Котельная «Северная», три контроллера»?"});
        QCOMPARE(result, done);
        if (!done)
            QCOMPARE(depth->value(), 400); // Cancel: the edit stays, unsaved
        // Reads the file from disk whatever the window shows: 400 after Save, 365 after Discard or
        // Cancel.
        const ProjectFile::ReadResult saved = ProjectFile::readFile(path, {RunSettings::defaults(StorageFormat::Format4X),
                                                                           RunSettings::defaults(StorageFormat::Format3X)});
        QVERIFY(saved.ok());
        QCOMPARE(saved.document->inputs(StorageFormat::Format4X).database4X.storageDepth, savedEdit ? 400 : 365);
    }

    void untitledProjectIsAskedAbout()
    {
        auto window = makeWindow();
        window->getTab3X()->findChild<QSpinBox*>(QStringLiteral("duration"))->setValue(60);
        QStringList texts;
        answerBox(QMessageBox::Cancel, &texts);
        QVERIFY(!window->close());
        QCOMPARE(texts, QStringList{"Сохранить изменения в проекте «Без названия»?"});
        // Save on an untitled project asks for a file; cancelling that keeps the window.
        answerBox(QMessageBox::Save);
        // chosen is still empty from init(), so the file dialog counts as cancelled. The edit
        // stays unsaved, which is why the next close asks again.
        QVERIFY(!window->close());
        chosen = folder + QStringLiteral("/untitled.lumetra");
        answerBox(QMessageBox::Save);
        QVERIFY(window->close());
        QVERIFY(QFileInfo::exists(chosen));
    }

    // A project's settings are its own: opening it asks nothing and leaves
    // the program's settings as they were; the dialog edits the project's,
    // marking it changed, and makes them the program's only on request.
    void projectSettingsBelongToTheProject()
    {
        // The store gets 2 while the example holds 1, so every later check can tell which of the
        // two was used.
        SettingsManager().setCoefString4x(2);
        auto window = makeWindow();
        // Taken after the window is built, so anything written during start-up does not count as a
        // change made by opening the project.
        const QByteArray storedBefore = LumetraTest::readFile(LumetraTest::settingsPath());
        QVERIFY(window->openProjectFile(examplePath(QStringLiteral("boiler_house_3_sources.lumetra"))));
        QCOMPARE(LumetraTest::ModalAnswerer::instance().records().size(), 0);
        QCOMPARE(window->getModel()->inputs(StorageFormat::Format4X).settings.coefString, 1);
        QVERIFY(!window->isWindowModified());
        SettingsManager store;
        QCOMPARE(store.runSettings(StorageFormat::Format4X).coefString, 2);
        // Only the recent list and the folder may have changed in the file.
        const auto runSections = [](const QByteArray& text) {
            QByteArray kept;
            bool inRun = false;
            for (const QByteArray& line : text.split('\n')) {
                // A header line switches the copying on or off for the lines below it and is
                // itself kept when it matches. The recent list is stored under Projects, so its
                // section is left out of the comparison.
                if (line.startsWith('['))
                    inRun = line.startsWith("[Settings");
                if (inRun)
                    kept += line + '\n';
            }
            return kept;
        };
        QCOMPARE(runSections(LumetraTest::readFile(LumetraTest::settingsPath())), runSections(storedBefore));
        QVERIFY2(window->getReportSection()->toolTip().contains(QStringLiteral("отличаются")),
                 qPrintable(window->getReportSection()->toolTip()));

        // F5 runs with the project's coefficient.
        window->onCalculateButtonClicked();
        // Still 1 after the run: calculating does not pull the stored 2 into the project.
        QCOMPARE(window->getModel()->inputs(StorageFormat::Format4X).settings.coefString, 1);

        // The dialog edits the project: a change marks it, the store keeps its 2.
        LumetraTest::ModalAnswerer::instance().expect(QStringLiteral("settings"), [](QWidget* widget) {
            auto* dialog = qobject_cast<QDialog*>(widget);
            QVERIFY(dialog);
            QVERIFY2(dialog->windowTitle().contains(QStringLiteral("отличаются")), qPrintable(dialog->windowTitle()));
            // The 4X tab's coefficient.
            auto* coef = dialog->findChild<QTabWidget*>()->widget(0)->findChild<QSpinBox*>(QStringLiteral("coef"));
            QVERIFY(coef);
            QCOMPARE(coef->value(), 1);
            coef->setValue(3);
            // Saving the dialog asks for confirmation. That answer has to be queued before the
            // click, since the click does not return until the confirmation is closed.
            LumetraTest::ModalAnswerer::instance().expectMessageBox(QStringLiteral("Да"));
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                if (button->text() == QStringLiteral("Сохранить"))
                    button->click();
            }
        });
        window->onSettingsButtonClicked();
        QCOMPARE(window->getModel()->inputs(StorageFormat::Format4X).settings.coefString, 3);
        QVERIFY(window->isWindowModified());
        QCOMPARE(SettingsManager().runSettings(StorageFormat::Format4X).coefString, 2);

        // "Сделать настройками по умолчанию" writes them into the store.
        LumetraTest::ModalAnswerer::instance().expect(QStringLiteral("settings"), [](QWidget* widget) {
            auto* dialog = qobject_cast<QDialog*>(widget);
            QVERIFY(dialog);
            auto* makeDefaults = dialog->findChild<QPushButton*>(QStringLiteral("btnMakeDefaults"));
            QVERIFY(makeDefaults && makeDefaults->isEnabled() && !makeDefaults->toolTip().isEmpty());
            makeDefaults->click();
            // Project and program settings are equal after the click, so the button is disabled
            // and the title no longer says that they differ.
            QVERIFY(!makeDefaults->isEnabled());
            QVERIFY(!dialog->windowTitle().contains(QStringLiteral("отличаются")));
            // The dialog is left by rejecting it, and the store still holds 3 afterwards: the
            // click itself writes the settings, not closing the dialog.
            dialog->reject();
        });
        window->onSettingsButtonClicked();
        QCOMPARE(SettingsManager().runSettings(StorageFormat::Format4X).coefString, 3);
        QVERIFY(window->getReportSection()->toolTip().isEmpty());

        // New starts from the program's settings, which the dialog then edits.
        answerBox(QMessageBox::Discard);
        // Storing the defaults did not save the project, so its change from 1 to 3 is still open.
        // New therefore asks, and the Discard queued above answers.
        QVERIFY(window->projectController()->newProject());
        QCOMPARE(window->getModel()->inputs(StorageFormat::Format4X).settings.coefString, 3);
    }

    void commandLineDropAndRecent()
    {
        const QString a = folder + QStringLiteral("/a.lumetra");
        const QString b = folder + QStringLiteral("/b.lumetra");
        // Old copies are removed because QFile::copy() does not overwrite. The test works on
        // copies since it deletes one of them later.
        QFile::remove(a);
        QFile::remove(b);
        QVERIFY(QFile::copy(examplePath(QStringLiteral("boiler_house_3_sources.lumetra")), a));
        QVERIFY(QFile::copy(examplePath(QStringLiteral("power_station_40_sources.lumetra")), b));

        // As main does with a command-line argument.
        auto window = makeWindow();
        QVERIFY(window->openProjectFile(a));
        QVERIFY(window->windowTitle().startsWith(QStringLiteral("Котельная")));

        // A drop of a project file onto the window.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(b)});
        // The events are built and sent by hand, so no real drag is needed. sendEvent() delivers
        // at once, and the accepted flag can be read right after it.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &drop);
        // Waits with a timeout instead of checking once, so the project may also be opened after
        // the drop event has returned.
        QTRY_VERIFY(window->windowTitle().startsWith(QStringLiteral("ГРЭС-3")));
        QCOMPARE(window->getModel()->inputs(StorageFormat::Format3X).sources.size(), 40);

        // Other files are not taken.
        QMimeData text;
        // The test does not create notes.txt: the URL is enough for the window to decide.
        text.setUrls({QUrl::fromLocalFile(folder + QStringLiteral("/notes.txt"))});
        QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        // Starts from not accepted, so only the window's own handling could turn the flag on.
        refused.setAccepted(false);
        QApplication::sendEvent(window.get(), &refused);
        QVERIFY(!refused.isAccepted());

        // The recent list, most recent first, opens from the menu.
        QCOMPARE(window->projectController()->recentProjects(), (QStringList{b, a}));
        QMenu* recent = window->projectController()->menu()->findChild<QMenu*>(QStringLiteral("recentProjectsMenu"));
        QVERIFY(recent);
        QCOMPARE(recent->actions().size(), 2);
        QVERIFY(recent->actions().at(1)->text().contains(QStringLiteral("a.lumetra")));
        // Index 1 is a.lumetra, the older entry. Opening it moves it to the front instead of
        // adding it a second time, so the list turns from b, a into a, b.
        recent->actions().at(1)->trigger();
        QVERIFY(window->windowTitle().startsWith(QStringLiteral("Котельная")));
        QCOMPARE(window->projectController()->recentProjects(), (QStringList{a, b}));

        // A vanished file leaves the list when it is picked.
        QVERIFY(QFile::remove(b));
        // The signal is sent by name, as opening the submenu would do, so that its entries follow
        // the new order. Index 1 is then b.lumetra, the file just deleted.
        QMetaObject::invokeMethod(recent, "aboutToShow");
        QStringList texts;
        answerBox(QMessageBox::Ok, &texts);
        recent->actions().at(1)->trigger();
        QCOMPARE(texts.size(), 1);
        QCOMPARE(window->projectController()->recentProjects(), QStringList{a});
    }

    void recentListKeepsEight()
    {
        auto window = makeWindow();
        // Built newest first. Of the ten saves, recent9 down to recent2 should remain, while
        // recent0 and recent1 drop off the end.
        QStringList expected;
        for (int i = 0; i < 10; ++i) {
            chosen = folder + QStringLiteral("/recent%1.lumetra").arg(i);
            QVERIFY(window->projectController()->saveAs());
            expected.prepend(chosen);
        }
        QCOMPARE(window->projectController()->recentProjects(), expected.mid(0, 8));
    }

    void reportNamesTheProject_data()
    {
        QTest::addColumn<bool>("withProject");
        QTest::newRow("project open") << true;
        QTest::newRow("no project") << false;
    }

    void reportNamesTheProject()
    {
        QFETCH(bool, withProject);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        // Old reports are removed before each row, so the single PDF found afterwards is the one
        // this row made.
        const QDir reports(SettingsManager().getReportsFullPath());
        for (const QString& old : reports.entryList({QStringLiteral("*.pdf")}, QDir::Files))
            QVERIFY(QFile::remove(reports.filePath(old)));

        auto window = makeWindow();
        if (withProject)
            QVERIFY(window->openProjectFile(examplePath(QStringLiteral("boiler_house_3_sources.lumetra"))));
        // Opening a project also restores its tab, so the first tab is chosen explicitly to run
        // both rows from the same place.
        window->findChild<QTabWidget*>()->setCurrentIndex(0);
        window->findChild<QPushButton*>(QStringLiteral("btnCalculate"))->click();
        // Making the report ends in a message box, so its answer is queued before the click. The
        // calculation before it has to come first and needs no answer.
        LumetraTest::ModalAnswerer::instance().expectMessageBox(QStringLiteral("Ок"));
        window->findChild<QPushButton*>(QStringLiteral("btnGenerateReport"))->click();

        const QStringList files = reports.entryList({QStringLiteral("*.pdf")}, QDir::Files);
        QCOMPARE(files.size(), 1);
        QProcess pdftotext;
        // "-l 1" stops after the first page, and the final "-" sends the text to standard output
        // instead of a file.
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                      QStringLiteral("-l"), QStringLiteral("1"),
                                                      reports.filePath(files.first()), QStringLiteral("-")});
        QVERIFY(pdftotext.waitForFinished(60000));
        const QString firstPage = QString::fromUtf8(pdftotext.readAllStandardOutput());
        // Without this check, the row with no project would pass on empty output, since a missing
        // name is just what it expects.
        QVERIFY2(!firstPage.isEmpty(), "pdftotext read nothing");
        QCOMPARE(firstPage.contains(QStringLiteral("Проект: Котельная «Северная», три контроллера")), withProject);
        // Stricter than the line above for the row with no project: even the bare label must be
        // absent, not only this project's name.
        QCOMPARE(firstPage.contains(QStringLiteral("Проект:")), withProject);
    }

    void saveFailureIsShown()
    {
        auto window = makeWindow();
        const QString blocked = folder + QStringLiteral("/blocked.lumetra");
        // A folder with the target's name makes writing fail whatever the user's permissions are.
        QVERIFY(QDir().mkpath(blocked)); // a folder where the file belongs
        chosen = blocked;
        QStringList texts;
        answerBox(QMessageBox::Ok, &texts);
        QVERIFY(!window->projectController()->saveAs());
        QCOMPARE(texts.size(), 1);
        QVERIFY(texts.first().contains(blocked));
        // After a failed save the window stays untitled and does not take over the name of the
        // file.
        QCOMPARE(window->windowTitle(), QStringLiteral("LumetraCalculator 1.0.0.0"));
    }
};

// A static data member needs this one definition outside the class. init() clears it before each
// row.
QString TestMainWindowProject::chosen;

// The class uses Q_OBJECT inside a .cpp file, so the generated .moc is included at the end, where
// the full class is already known.
LUMETRA_TEST_MAIN(TestMainWindowProject)
#include "tst_main_window_project.moc"
