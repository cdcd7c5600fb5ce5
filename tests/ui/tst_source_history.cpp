// Sources named, removed and brought back in the running window: undo and
// redo reach the history with the focus in a field, a name travels into the
// project, the report, the plan's CSV and the command line, and undoing the
// only edit leaves the title unmarked.

#include "core/project_file.h"
#include "core/sizing_model.h"
#include "storage/settings_manager.h"
#include "support/lumetra_test.h"
#include "ui/main_window.h"
#include "ui/plan/plan_view.h"
#include "ui/project_controller.h"
#include "ui/tabs/calculation_tab_4x.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>

#include <memory>

namespace {

// The final "-" makes pdftotext write to standard output, and "-enc UTF-8" matches the fromUtf8()
// below, without which Cyrillic would not survive. If the tool cannot be started the result is an
// empty string, so the caller looks for the executable first.
QString pdfText(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// The tests drive a real MainWindow through object names and key events, then compare the model,
// the files and the widgets. `chosen` is the path that the replaced file dialog returns, so a test
// sets it before calling saveAs().
class TestSourceHistory : public QObject {
    Q_OBJECT

    static QString chosen;

    // Finds a descendant by its object name. A miss returns null after a warning, so the log names
    // the absent widget before a QVERIFY on the pointer fails.
    template <typename T>
    static T* child(QWidget& parent, const char* name)
    {
        auto* found = parent.findChild<T*>(QLatin1String(name));
        if (!found)
            qWarning("no widget %s", name);
        return found;
    }

    // keyClicks knows only ASCII keys: Cyrillic arrives as the text of key events, as from a keyboard.
    static void type(QWidget* widget, const QString& text)
    {
        // One press and one release go out per QChar with key code 0, so the field takes the
        // character from the event's text. sendEvent() delivers straight to the widget, which
        // therefore needs no focus.
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(widget, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(widget, &release);
        }
    }

    // Unlike type(), this goes through QTest, which offers the key to shortcuts before the widget
    // gets it. The undo, redo and paging checks depend on that.
    static void press(QWidget* focus, int key, Qt::KeyboardModifiers modifiers)
    {
        QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
    }

private slots:
    void initTestCase()
    {
        // The chooser stays replaced for the whole run. The lambda reads the static `chosen` when
        // it is called, not when it is installed, so tests can change the path later.
        ProjectController::setFileChooser(
            [](QWidget*, ProjectController::FileDialogMode, const QString&) { return chosen; });
    }

    void init() { LumetraTest::ModalAnswerer::instance().reset(); }
    // An answer still queued means that an expected box or dialog did not open, and the test fails
    // for it here.
    void cleanup() { QCOMPARE(LumetraTest::ModalAnswerer::instance().pendingCount(), 0); }

    // One long scenario in which the stages build on each other: the names typed and restored at
    // the start are the ones looked for later in the project, the report, the CSV and the JSON.
    void removeUndoRedoRenameDuplicateAndFindTheNames()
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        CalculationTab4X* tab = window.getTab4X();
        SizingModel* model = window.getModel();
        auto* add = child<QPushButton>(*tab, "add");
        auto* remove = tab->findChildren<QPushButton*>(QStringLiteral("delete")).value(0);
        auto* name = child<QLineEdit>(*tab, "sourceName");
        auto* count = child<QSpinBox>(*tab, "count_int4");
        auto* pager = child<QLabel>(*tab, "sourcePager");
        QVERIFY(add && remove && name && count && pager);

        // The window starts with one source, so eleven clicks make twelve.
        for (int i = 1; i < 12; ++i)
            add->click();
        QCOMPARE(model->inputs(StorageFormat::Format4X).sources.size(), 12);
        // Positions in the tab count from 1 and the model's vector from 0, so position 7 is
        // sources.at(6).
        tab->showSourceAt(7);
        type(name, QStringLiteral("КП-7 <Насосная>"));
        count->setFocus();
        count->selectAll();
        QTest::keyClicks(count, QStringLiteral("777"));
        QCOMPARE(count->value(), 777);
        // A copy and not a reference: it has to keep the state before the removal for the
        // comparisons after undo and redo.
        const SourceInputs seventh = model->inputs(StorageFormat::Format4X).sources.at(6);
        QCOMPARE(seventh.number, 7);
        QCOMPARE(seventh.name, QStringLiteral("КП-7 <Насосная>"));
        QCOMPARE(seventh.dataTypes.value(QStringLiteral("int4")).count, 777);

        // Removing asks nothing and says how to bring the source back.
        remove->click();
        QCOMPARE(model->inputs(StorageFormat::Format4X).sources.size(), 11);
        auto* note = child<QLabel>(*tab, "sourceNote");
        QVERIFY(note->isVisible());
        QVERIFY(note->text().contains(QStringLiteral("Ctrl+Z")));
        auto* undo = child<QAction>(window, "actUndo");
        QCOMPARE(undo->text(), QStringLiteral("Отменить: удаление источника 7"));

        // Ctrl+Z with the focus in a field: the field's own undo does not take it.
        count->setFocus();
        // Without real focus in the spin box, the next Ctrl+Z would not show that the window's
        // history wins over the field's own undo.
        QVERIFY(count->hasFocus());
        press(count, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(model->inputs(StorageFormat::Format4X).sources.size(), 12);
        // Comparing the whole source at index 6 shows that it came back complete and in its old
        // place, not appended at the end.
        QVERIFY(model->inputs(StorageFormat::Format4X).sources.at(6) == seventh);
        QCOMPARE(tab->shownSourcePosition(), 7);
        QCOMPARE(name->text(), seventh.name);
        QCOMPARE(count->value(), 777);
        QVERIFY(!note->isVisible());
        QVERIFY2(pager->text().startsWith(QStringLiteral("Источник 7 из 12 — КП-7")), qPrintable(pager->text()));

        // Redo is tried as Ctrl+Shift+Z from the spin box and as Ctrl+Y from the name field, so
        // the size alternates 11, 12, 11, 12. The last undo leaves the source present, which the
        // next steps need.
        press(count, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(model->inputs(StorageFormat::Format4X).sources.size(), 11);
        press(name, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(model->inputs(StorageFormat::Format4X).sources.size(), 12);
        press(name, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(model->inputs(StorageFormat::Format4X).sources.size(), 11);
        press(name, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(tab->shownSourcePosition(), 7);

        // The keystrokes in the name were one step: one undo takes the whole name.
        window.getModel(); // the window keeps the history
        // With the removal undone, the newest steps left are the count and then the name. The
        // three digits of 777 go back to 0 in one step.
        undo->trigger(); // the count
        QCOMPARE(model->inputs(StorageFormat::Format4X).sources.at(6).dataTypes.value(QStringLiteral("int4")).count, 0);
        undo->trigger(); // the name
        QCOMPARE(model->inputs(StorageFormat::Format4X).sources.at(6).name, QString());
        // Both steps are redone because the later stages look for this name in the saved project
        // and its exports.
        child<QAction>(window, "actRedo")->trigger();
        child<QAction>(window, "actRedo")->trigger();
        QVERIFY(model->inputs(StorageFormat::Format4X).sources.at(6) == seventh);

        // Rename source 3, duplicate it: the copy follows it, numbered 13.
        tab->showSourceAt(3);
        name->selectAll();
        // The quotes and the comma matter for the CSV further down, where they force the cell to
        // be quoted and the inner quotes doubled.
        type(name, QStringLiteral("ПЛК \"Север\", ввод 1"));
        auto* duplicate = child<QPushButton>(*tab, "duplicateSource");
        QVERIFY(duplicate);
        duplicate->click();
        const QVector<SourceInputs>& sources = model->inputs(StorageFormat::Format4X).sources;
        QCOMPARE(sources.size(), 13);
        // The copy goes in at index 3, right behind source 3 at index 2, and pushes the rest along
        // by one. Source 7 is therefore at index 7 from here on, in the reopened project and in
        // the JSON as well.
        QCOMPARE(sources.at(3).number, 13);
        QCOMPARE(sources.at(3).name, QStringLiteral("ПЛК \"Север\", ввод 1 (копия)"));
        QCOMPARE(tab->shownSourcePosition(), 4);

        // Saved and opened again, the names are in the project.
        const QString folder = LumetraTest::scratchDir() + QStringLiteral("/named");
        QVERIFY(QDir().mkpath(folder));
        chosen = folder + QStringLiteral("/named.lumetra");
        QVERIFY(window.projectController()->saveAs());
        QVERIFY(!window.isWindowModified());
        MainWindow reopened;
        QVERIFY(reopened.openProjectFile(chosen));
        const QVector<SourceInputs>& read = reopened.getModel()->inputs(StorageFormat::Format4X).sources;
        QCOMPARE(read.size(), 13);
        QCOMPARE(read.at(2).name, QStringLiteral("ПЛК \"Север\", ввод 1"));
        QCOMPARE(read.at(7).name, QStringLiteral("КП-7 <Насосная>"));
        // An opened project starts an empty history.
        QVERIFY(!child<QAction>(reopened, "actUndo")->isEnabled());

        // The report.
        reopened.show();
        reopened.getModel()->calculate(StorageFormat::Format4X);
        // Without pdftotext the report stage is skipped and the CSV and JSON stages still run.
        if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            const QDir reports(SettingsManager().getReportsFullPath());
            // Old reports are deleted first, so that the one file found afterwards must be the new
            // one.
            for (const QString& old : reports.entryList({QStringLiteral("*.pdf")}, QDir::Files))
                QVERIFY(QFile::remove(reports.filePath(old)));
            LumetraTest::ModalAnswerer::instance().expectMessageBox(QStringLiteral("Ок"));
            reopened.findChild<QPushButton*>(QStringLiteral("btnGenerateReport"))->click();
            const QStringList files = reports.entryList({QStringLiteral("*.pdf")}, QDir::Files);
            QCOMPARE(files.size(), 1);
            const QString text = pdfText(reports.filePath(files.first()));
            // The angle brackets of the name have to come through as text and not be swallowed as
            // markup. On failure the first 2000 characters of the report are shown.
            QVERIFY2(text.contains(QStringLiteral("Источник 7 — КП-7 <Насосная>")), qPrintable(text.left(2000)));
            QVERIFY(text.contains(QStringLiteral("Источник 13 — ПЛК \"Север\", ввод 1 (копия)")));
        }

        // The plan's CSV.
        reopened.findChild<QPushButton*>(QStringLiteral("btnPlan"))->click();
        auto* plan = reopened.findChild<PlanView*>();
        QVERIFY(plan);
        QString error;
        const QString csvPath = folder + QStringLiteral("/sources.csv");
        QVERIFY2(plan->exportTableCsv(PlanView::Page::Sources, csvPath, &error), qPrintable(error));
        QFile csv(csvPath);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QString table = QString::fromUtf8(csv.readAll());
        // The trailing comma in the expected text pins the end of the cell. Angle brackets need no
        // quoting, so source 7 stands bare, while ПЛК "Север", ввод 1 becomes a quoted cell with
        // ""Север"" inside.
        QVERIFY(table.contains(QStringLiteral("Источник 7 — КП-7 <Насосная>,")));
        QVERIFY(table.contains(QStringLiteral("\"Источник 3 — ПЛК \"\"Север\"\", ввод 1\",")));
        plan->close();

        // The command line's JSON.
        QProcess cli;
        // The command line is a separate process reading the saved file, so it can see no more
        // than saveAs() wrote.
        cli.start(QStringLiteral(LUMETRA_APP_BINARY),
                  {QStringLiteral("--calculate"), chosen, QStringLiteral("--format"), QStringLiteral("4X"),
                   QStringLiteral("--output"), QStringLiteral("json")});
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 0);
        const QJsonObject root = QJsonDocument::fromJson(cli.readAllStandardOutput()).object();
        // Whichever shape the output has, the sources carry their names.
        QJsonArray formats = root.value(QStringLiteral("formats")).toArray();
        // A missing key gives an empty array or object in Qt's JSON classes, so an unexpected
        // shape ends in the size check below and not in a crash.
        if (formats.isEmpty())
            formats = root.value(QStringLiteral("projects")).toArray().at(0).toObject().value(QStringLiteral("formats")).toArray();
        const QJsonArray jsonSources = formats.at(0).toObject().value(QStringLiteral("sources")).toArray();
        QCOMPARE(jsonSources.size(), 13);
        // toString() gives an empty string for an empty name and for an absent key alike, so an
        // unnamed source may be written either way.
        QCOMPARE(jsonSources.at(0).toObject().value(QStringLiteral("name")).toString(), QString());
        QCOMPARE(jsonSources.at(7).toObject().value(QStringLiteral("name")).toString(), QStringLiteral("КП-7 <Насосная>"));
        QCOMPARE(jsonSources.at(3).toObject().value(QStringLiteral("name")).toString(),
                 QStringLiteral("ПЛК \"Север\", ввод 1 (копия)"));
    }

    // The overview sorts by value and opens the chosen source; Ctrl+PgUp/PgDn page from inside a field.
    void overviewAndPagingKeys()
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        CalculationTab4X* tab = window.getTab4X();
        // Nine clicks make ten sources, the smallest number at which sorting by text and by value
        // differ.
        for (int i = 1; i < 10; ++i)
            child<QPushButton>(*tab, "add")->click();
        FormatInputs inputs = window.getModel()->inputs(StorageFormat::Format4X);
        inputs.sources[8].dataTypes[QStringLiteral("int8")].count = 50000; // source 9: the largest disk
        inputs.sources[2].name = QStringLiteral("КП-3");
        window.getModel()->setInputs(inputs);
        window.getModel()->calculate(StorageFormat::Format4X);
        tab->showSourceAt(1);

        // The callback is queued before the click because the dialog is handled while click() is
        // still running. A QVERIFY that fails inside leaves the lambda, not the test function.
        LumetraTest::ModalAnswerer::instance().expect(QStringLiteral("overview"), [](QWidget* widget) {
            auto* table = widget->findChild<QTableWidget*>(QStringLiteral("sourceOverviewTable"));
            QVERIFY(table);
            QCOMPARE(table->rowCount(), 10);
            QCOMPARE(table->item(2, 1)->text(), QStringLiteral("КП-3"));
            table->sortByColumn(4, Qt::DescendingOrder); // disk
            QCOMPARE(table->item(0, 0)->text(), QStringLiteral("9"));
            table->sortByColumn(0, Qt::DescendingOrder); // numbers as numbers: 10 before 9
            QCOMPARE(table->item(0, 0)->text(), QStringLiteral("10"));
            // After the descending sort row 0 is source 10 and row 1 is source 9, so Return on row
            // 1 must bring the tab to position 9.
            table->setCurrentCell(1, 0);
            QTest::keyClick(table, Qt::Key_Return);
        });
        child<QPushButton>(*tab, "sourceOverview")->click();
        QCOMPARE(tab->shownSourcePosition(), 9);
        // The dialog had taken the activation, and setFocus() gives real keyboard focus only in an
        // active window.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        auto* count = child<QSpinBox>(*tab, "count_bool");
        count->setFocus();
        // A spin box normally takes Page Up and Page Down as steps of ten, so the window has to
        // claim these keys first. The position goes from 9 to 8 and then, with two presses down,
        // to 10.
        QTest::keyClick(count, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(tab->shownSourcePosition(), 8);
        QTest::keyClick(count, Qt::Key_PageDown, Qt::ControlModifier);
        QTest::keyClick(count, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(tab->shownSourcePosition(), 10);
        QCOMPARE(count->value(), 0); // the field itself did not step
    }

    // Saving first gives the history a clean state to return to. Typing 365 marks the window as
    // modified, and one Ctrl+Z must restore 1000 in the field and the model and clear the mark.
    void typedValueUndoneLeavesTheTitleUnmarked()
    {
        const QString folder = LumetraTest::scratchDir() + QStringLiteral("/typed");
        QVERIFY(QDir().mkpath(folder));
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        chosen = folder + QStringLiteral("/typed.lumetra");
        QVERIFY(window.projectController()->saveAs());
        // Taken after saving, because the title to come back to is that of the saved project.
        const QString title = window.windowTitle();
        QVERIFY(!window.isWindowModified());

        auto* depth = child<QSpinBox>(*window.getTab4X(), "storageDepth");
        QVERIFY(depth);
        depth->setFocus();
        depth->selectAll();
        QTest::keyClicks(depth, QStringLiteral("365"));
        QCOMPARE(depth->value(), 365);
        QVERIFY(window.isWindowModified());

        QTest::keyClick(depth, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(depth->value(), 1000);
        QCOMPARE(window.getModel()->inputs(StorageFormat::Format4X).database4X.storageDepth, 1000);
        QVERIFY(!window.isWindowModified());
        QCOMPARE(window.windowTitle(), title);
        QVERIFY(!window.projectController()->isModified());
    }
};

// The static member is only declared in the class and needs this one definition. It starts out as
// an empty path.
QString TestSourceHistory::chosen;

LUMETRA_TEST_MAIN(TestSourceHistory)
#include "tst_source_history.moc"
