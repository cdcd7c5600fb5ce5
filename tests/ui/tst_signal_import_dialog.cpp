// The import dialog driven as a user drives it, offscreen: a list chosen,
// read on the worker thread, its sources previewed and put into the model
// in one change; a missing rate asked for; an unknown type mapped by hand;
// a long read cancelled with nothing changed; the project menu's entry.

#include "ui/import/signal_import_dialog.h"
#include "ui/input_history.h"

#include "ui/help_context.h"

#include "core/sizing_model.h"
#include "storage/settings_manager.h"
#include "support/lumetra_test.h"
#include "ui/project_controller.h"
#include "ui/project_host.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <optional>

namespace {

// An upper bound of 20 s, not a delay: the waits return as soon as their condition holds, so only
// a failing test lasts this long.
constexpr int kReadTimeoutMs = 20000;

// The macro must expand to a string literal, since the compiler joins it with the adjacent
// "/examples/". The path is then fixed at build time and does not depend on the directory the test
// is started from.
QString examplePath(const QString& name)
{
    return QStringLiteral(LUMETRA_SOURCE_DIR "/examples/") + name;
}

// Searches the whole widget tree for the object name and the type T together, so a right name on
// another widget class also gives null. Callers mostly use the result at once, and the warning is
// then what tells which name was not found.
template <typename T>
T* child(QWidget* dialog, const QString& name)
{
    T* widget = dialog->findChild<T*>(name);
    if (!widget)
        qWarning("no widget %s", qPrintable(name));
    return widget;
}

// Stands in for the main window with the least the project controller needs: a parent widget, a
// current format and a remembered source position per format. The other calls do nothing.
class MinimalHost : public ProjectHost {
public:
    QWidget parent;
    std::optional<StorageFormat> format = StorageFormat::Format4X;
    // Starts at 3 so that a move can be seen: the menu test expects position 1 after the import,
    // and a start at 1 would prove nothing.
    PerFormat<int> shown = {3, 3};
    QWidget* projectParent() override { return &parent; }
    void applyStoredSettings() override {}
    void commitInputs() override {}
    int shownSourcePosition(StorageFormat f) const override { return shown[storageFormatIndex(f)]; }
    void showSourceAt(StorageFormat f, int position) override { shown[storageFormatIndex(f)] = position; }
    std::optional<StorageFormat> currentFormat() const override { return format; }
    void showFormat(StorageFormat f) override { format = f; }
    void clearResults() override {}
    void showProjectTitle(const QString&, bool) override {}
};

} // namespace

// Every test builds its own model and dialog. What outlives a single test is the folder, the modal
// answerer and the dialog's static file chooser, and init() and cleanup() reset these around each
// run.
class TestSignalImportDialog : public QObject {
    Q_OBJECT
    std::optional<QTemporaryDir> folder;

    // Gives the full path, or an empty string when the file cannot be opened or is written short.
    // The file is closed as the function returns, so the dialog's reader finds all the bytes on
    // disk.
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile file(folder->filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return QString();
        return file.fileName();
    }

private slots:
    void init()
    {
        LumetraTest::ModalAnswerer::instance().reset();
        // Replaces the previous test's folder, which removes its files, so that two tests can both
        // write a "list.csv" without meeting each other's.
        folder.emplace();
        QVERIFY(folder->isValid());
    }
    // The chooser is static and would outlive its test. The one set below holds a reference to a
    // local variable, so it must be gone before another test can call it. Qt Test runs this after
    // a failed test too.
    void cleanup() { SignalImportDialog::setFileChooser({}); }

    // Both rows run the same checks, so the CSV and the XLSX list must lead to the same 40 sources
    // and 122480 signals.
    void exampleListBecomesTheSources_data()
    {
        QTest::addColumn<QString>("list");
        QTest::newRow("CSV") << "signal_list_power_station.csv";
        QTest::newRow("XLSX") << "signal_list_power_station.xlsx";
    }
    void exampleListBecomesTheSources()
    {
        QFETCH(QString, list);
        SizingModel model;
        // Counts the model's changes: none while the list is read and previewed, one when it is
        // applied.
        QSignalSpy changes(&model, &SizingModel::inputsChanged);
        SignalImportDialog dialog(&model, StorageFormat::Format4X);
        dialog.show();
        // Answers the button with a path in place of a file dialog, which would block the test. It
        // has to be set before the click below calls it.
        SignalImportDialog::setFileChooser([&list](QWidget*) { return examplePath(list); });
        QTest::mouseClick(child<QPushButton>(&dialog, "btnImportChooseFile"), Qt::LeftButton);

        auto* apply = child<QPushButton>(&dialog, "btnImportApply");
        // The read runs on another thread, so its result arrives through the event loop, which
        // this wait keeps turning. An enabled Apply is the sign that the preview is complete.
        QTRY_VERIFY_WITH_TIMEOUT(apply->isEnabled(), kReadTimeoutMs);
        QVERIFY(child<QTableWidget>(&dialog, "importRowsPreview")->rowCount() > 1);
        QCOMPARE(child<QTableWidget>(&dialog, "importSourcesPreview")->rowCount(), 40);
        QVERIFY(child<QTableWidget>(&dialog, "importTypeTable")->rowCount() >= 5);
        QVERIFY(child<QPlainTextEdit>(&dialog, "importSummary")->toPlainText().contains("122480"));
        QCOMPARE(changes.count(), 0);

        QTest::mouseClick(apply, Qt::LeftButton);
        QCOMPARE(changes.count(), 1); // one change: one step to undo
        const FormatInputs& inputs = model.inputs(StorageFormat::Format4X);
        QCOMPARE(inputs.sources.size(), 40);
        // Adds up every type of every source in the model. Reaching the figure the summary gave
        // shows that no signal is lost between the preview and the model.
        qint64 signalCount = 0;
        for (const SourceInputs& source : inputs.sources) {
            for (const DataTypeInput& type : source.dataTypes)
                signalCount += type.count;
        }
        QCOMPARE(signalCount, qint64(122480));
        // The dialog was opened for 4X, so the 3X inputs must still be the defaults.
        QCOMPARE(model.inputs(StorageFormat::Format3X), FormatInputs::defaults(StorageFormat::Format3X));
        QVERIFY(dialog.appliedFormat() == StorageFormat::Format4X);

        // The summary stays to be read and copied.
        QTest::mouseClick(child<QPushButton>(&dialog, "btnImportCopySummary"), Qt::LeftButton);
        QVERIFY(QApplication::clipboard()->text().contains("122480"));
        QVERIFY(!apply->isVisible());

        // The import is one step of the history, under its own name.
        InputHistory* history = InputHistory::of(&model);
        QCOMPARE(history->undoText(), QStringLiteral("Отменить: импорт списка сигналов"));
        history->undo();
        // The model was new before the import, so a single undo has to bring back the defaults
        // exactly. An import split over several steps would leave part of itself behind here.
        QCOMPARE(model.inputs(StorageFormat::Format4X), FormatInputs::defaults(StorageFormat::Format4X));
    }

    // Rows without a rate are asked for; a rate or a period with its unit answers.
    void missingRateIsAskedFor()
    {
        // Three signals and no rate column: controller 1 has a BOOL and a REAL, controller 2 one
        // BOOL.
        const QString list = write("list.csv", "Tag;Controller;Type\nA1;1;BOOL\nA2;1;REAL\nA3;2;BOOL\n");
        SizingModel model;
        SignalImportDialog dialog(&model, StorageFormat::Format3X);
        dialog.show();
        dialog.setListFile(list);
        auto* rate = child<QLineEdit>(&dialog, "importDefaultRate");
        auto* apply = child<QPushButton>(&dialog, "btnImportApply");
        // Apply cannot mark the end of the read here, as it stays disabled until a rate is given.
        // The rate field coming into view marks it instead.
        QTRY_VERIFY_WITH_TIMEOUT(rate->isVisible(), kReadTimeoutMs);
        QVERIFY(!apply->isEnabled());
        QVERIFY(child<QPlainTextEdit>(&dialog, "importSummary")->toPlainText().contains("3"));

        // Text that is no rate keeps Apply disabled, and the summary quotes it back.
        rate->setText("soon");
        QVERIFY(!apply->isEnabled());
        QVERIFY(child<QPlainTextEdit>(&dialog, "importSummary")->toPlainText().contains("soon"));
        // A period is turned into a rate: 500 ms is 0.5 s, and 1 / 0.5 gives the 2.0 per second
        // checked below. Apply is checked without a wait, so the new rate has to take effect
        // within setText().
        rate->setText("500 ms");
        QVERIFY(apply->isEnabled());
        QCOMPARE(child<QTableWidget>(&dialog, "importSourcesPreview")->rowCount(), 2);
        QTest::mouseClick(apply, Qt::LeftButton);
        const FormatInputs& inputs = model.inputs(StorageFormat::Format3X);
        QCOMPARE(inputs.sources.size(), 2);
        QCOMPARE(inputs.sources[0].dataTypes["bool"].count, 1);
        QCOMPARE(inputs.sources[0].dataTypes["bool"].frequency, 2.0);
        QCOMPARE(inputs.sources[1].number, 2);
    }

    // An unknown type is skipped until its row is chosen; joining numbers after the tab's sources.
    void unknownTypeIsMappedByHand()
    {
        // There is no source column, so all three signals belong to one source: one BOOL and two
        // of the unknown FOO.
        const QString list = write("list.csv", "Tag,Type,Rate\nA1,BOOL,1\nA2,FOO,2\nA3,FOO,2\n");
        SizingModel model;
        SignalImportDialog dialog(&model, StorageFormat::Format4X);
        dialog.show();
        dialog.setListFile(list);
        auto* apply = child<QPushButton>(&dialog, "btnImportApply");
        auto* types = child<QTableWidget>(&dialog, "importTypeTable");
        QTRY_VERIFY_WITH_TIMEOUT(apply->isEnabled(), kReadTimeoutMs);
        // The table has one row per distinct type, not per signal: BOOL, then FOO.
        QCOMPARE(types->rowCount(), 2);
        QVERIFY(child<QPlainTextEdit>(&dialog, "importSummary")->toPlainText().contains("FOO"));

        // Row 1 is FOO, the second type met in the list; column 2 holds the box that maps it.
        auto* foo = qobject_cast<QComboBox*>(types->cellWidget(1, 2));
        QVERIFY(foo);
        // Looks the type up by the key stored with the entry, so the test does not depend on the
        // visible wording.
        foo->setCurrentIndex(foo->findData(QStringLiteral("int4")));
        QTRY_VERIFY_WITH_TIMEOUT(apply->isEnabled(), kReadTimeoutMs);
        child<QAbstractButton>(&dialog, "importJoin")->click();
        QTest::mouseClick(apply, Qt::LeftButton);

        const FormatInputs& inputs = model.inputs(StorageFormat::Format4X);
        // The model's default source stays and the list adds one, so 1 + 1 = 2 sources, and the
        // new one takes the next free number, 2.
        QCOMPARE(inputs.sources.size(), 2);
        QCOMPARE(inputs.sources[1].number, 2);
        // A2 and A3 were both FOO, so the single choice made above gives int4 a count of 2.
        QCOMPARE(inputs.sources[1].dataTypes["int4"].count, 2);
        QCOMPARE(inputs.sources[1].dataTypes["bool"].count, 1);
    }

    // A column chosen by hand: without the source column the list is one source.
    void columnChoiceReadsAgain()
    {
        SizingModel model;
        SignalImportDialog dialog(&model, StorageFormat::Format4X);
        dialog.show();
        dialog.setListFile(examplePath("signal_list_power_station.csv"));
        auto* apply = child<QPushButton>(&dialog, "btnImportApply");
        auto* sources = child<QTableWidget>(&dialog, "importSourcesPreview");
        QTRY_VERIFY_WITH_TIMEOUT(apply->isEnabled(), kReadTimeoutMs);
        QCOMPARE(sources->rowCount(), 40);
        auto* source = child<QComboBox>(&dialog, "importColumn_source");
        QVERIFY(source->itemText(0).contains(QStringLiteral("Контроллер")));
        source->setCurrentIndex(source->findData(QString()));
        // This wait relies on the choice disabling Apply at once. If Apply stayed enabled during
        // the new read, the wait would end immediately and the next line would still see the 40
        // old rows.
        QTRY_VERIFY_WITH_TIMEOUT(apply->isEnabled(), kReadTimeoutMs);
        QCOMPARE(sources->rowCount(), 1);
        // The 40 sources have merged into one, which must carry the signals of them all.
        QCOMPARE(sources->item(0, 2)->text(), QStringLiteral("122480"));
        // The choice made by hand has to survive the new read and not fall back to the column
        // found automatically.
        QCOMPARE(source->currentData(), QVariant(QString()));
    }

    // A long list's read is cancelled; nothing changes and nothing is left running.
    void longReadIsCancelled()
    {
        QByteArray bytes = "Tag;Source;Type;Rate\n";
        // A row takes at most 18 bytes ("T399999;40;REAL;1" and the line end), so 400000 rows stay
        // under 7.2 million bytes and the buffer never has to grow.
        bytes.reserve(8 * 1024 * 1024);
        // i % 40 + 1 spreads the rows over sources 1 to 40: row 0 goes to 1, row 39 to 40, row 40
        // to 1 again, which makes 10000 rows each.
        for (int i = 0; i < 400000; ++i)
            bytes += "T" + QByteArray::number(i) + ";" + QByteArray::number(i % 40 + 1) + ";REAL;1\n";
        const QString list = write("long.csv", bytes);
        SizingModel model;
        QSignalSpy changes(&model, &SizingModel::inputsChanged);
        {
            // The inner block destroys the dialog while the model and the spy live on, so a change
            // made during its destruction would still be counted.
            SignalImportDialog dialog(&model, StorageFormat::Format4X);
            dialog.show();
            dialog.setListFile(list);
            auto* cancel = child<QPushButton>(&dialog, "btnImportCancelRead");
            // Checked with no wait: setListFile() must show the cancel button and the progress
            // before it returns.
            QVERIFY(cancel->isVisible());
            QVERIFY(child<QWidget>(&dialog, "importProgress")->isVisible());
            QTest::mouseClick(cancel, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!cancel->isVisible(), kReadTimeoutMs);
            // A cancelled read leaves no partial list that could be applied.
            QVERIFY(!child<QPushButton>(&dialog, "btnImportApply")->isEnabled());

            // Read again, then closed in the middle: the job is waited for.
            dialog.setListFile(list);
        }
        QCOMPARE(changes.count(), 0);
    }

    // Automation finds the dialog's widgets by name; every input explains itself.
    void everyWidgetIsNamed()
    {
        SizingModel model;
        SignalImportDialog dialog(&model, StorageFormat::Format4X);
        dialog.show();
        dialog.setListFile(examplePath("signal_list_power_station.csv"));
        // The read has to be over first, because the boxes in the type table depend on the types
        // found in the list.
        QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>(&dialog, "btnImportApply")->isEnabled(), kReadTimeoutMs);
        for (QWidget* widget : dialog.findChildren<QWidget*>()) {
            // Only these kinds of widget come under the rule; plain containers and frames are
            // passed over.
            const bool own = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QComboBox*>(widget)
                || qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractItemView*>(widget)
                || qobject_cast<QLabel*>(widget) || qobject_cast<QPlainTextEdit*>(widget);
            // Parts Qt builds inside its own widgets (a combo box's line edit, a view's headers) are not ours.
            bool inner = false;
            // Climbs from the parent up to the dialog. A combo box or scroll area on the way marks
            // the widget as inner; the widget itself is not tested, so a table is still checked
            // while its header is not.
            for (QWidget* parent = widget->parentWidget(); parent && parent != &dialog; parent = parent->parentWidget())
                inner = inner || qobject_cast<QComboBox*>(parent) || qobject_cast<QAbstractScrollArea*>(parent);
            // The type table's row choices are named and explained as cells.
            if (!own || (inner && !widget->objectName().startsWith("importType_")))
                continue;
            QVERIFY2(!widget->objectName().isEmpty(), widget->metaObject()->className());
            // A label needs a name but no tooltip.
            if (!qobject_cast<QLabel*>(widget))
                QVERIFY2(!widget->toolTip().isEmpty(), qPrintable(widget->objectName()));
        }
    }

    // F1 in the dialog opens the import's page, at the section of the field.
    void helpKnowsTheDialog()
    {
        SizingModel model;
        SignalImportDialog dialog(&model, StorageFormat::Format4X);
        const HelpTopic page{QStringLiteral("import_spiska_signalov.htm"), QString()};
        QCOMPARE(HelpContext::topicFor(&dialog), page);
        // A field without a section of its own falls back to the dialog's page, while the rate and
        // the join choice below lead to sections of that page.
        QCOMPARE(HelpContext::topicFor(child<QWidget>(&dialog, "importColumn_type")), page);
        QCOMPARE(HelpContext::topicFor(child<QWidget>(&dialog, "importDefaultRate")),
                 (HelpTopic{page.page, QStringLiteral("chastota")}));
        QCOMPARE(HelpContext::topicFor(child<QWidget>(&dialog, "importJoin")),
                 (HelpTopic{page.page, QStringLiteral("istochniki")}));
    }

    void projectMenuOpensTheDialog()
    {
        auto store = std::make_shared<SettingsManager>();
        store->initializeDefaults();
        SizingModel model;
        // The host and the actions are declared before the controller, so they are destroyed after
        // it.
        MinimalHost host;
        QAction newProject, open, save, saveAs;
        ProjectController controller(&model, store, host, {&newProject, &open, &save, &saveAs});
        QAction* entry = controller.menu()->findChild<QAction*>("importSignalListAction");
        QVERIFY(entry);
        QCOMPARE(entry->text(), QStringLiteral("Импорт списка сигналов…"));

        bool driven = false;
        // Has to be registered before trigger(), which does not come back until the modal dialog
        // is closed. The callback drives the dialog from inside that call, and driven stays false
        // if another widget appears or the read takes too long.
        LumetraTest::ModalAnswerer::instance().expect("the import dialog", [&driven](QWidget* modal) {
            auto* dialog = qobject_cast<SignalImportDialog*>(modal);
            if (!dialog)
                return;
            dialog->setListFile(examplePath("signal_list_power_station.csv"));
            auto* apply = dialog->findChild<QPushButton*>("btnImportApply");
            // A QTRY macro would return on failure and leave the dialog open, so that trigger()
            // never came back. Waiting by hand lets the dialog be rejected first.
            if (!QTest::qWaitFor([apply] { return apply->isEnabled(); }, kReadTimeoutMs)) {
                dialog->reject();
                return;
            }
            apply->click();
            // Applying does not close the dialog, so it takes this second click to let trigger()
            // return.
            dialog->findChild<QPushButton*>("btnImportClose")->click();
            driven = true;
        });
        entry->trigger();
        QVERIFY(driven);
        QCOMPARE(model.inputs(StorageFormat::Format4X).sources.size(), 40);
        QCOMPARE(host.shown[0], 1);
    }
};

LUMETRA_TEST_MAIN(TestSignalImportDialog)
#include "tst_signal_import_dialog.moc"
