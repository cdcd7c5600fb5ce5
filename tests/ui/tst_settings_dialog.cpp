/*
 * Runs the settings dialog modally against a real settings file and checks what it shows, what a
 * save writes and what stays untouched. init() builds a fresh store in `settings`; runDialog()
 * opens the dialog on it, wraps its widgets in a DialogView and hands that to the test's body
 * inside the dialog's own event loop. A message box must be announced to the ModalAnswerer before
 * the click that opens it, because that click returns only after the box has closed. Afterwards
 * the tests compare the dialog's result, the store and the file's own contents.
 */
#include "ui/settings_dialog.h"

#include "core/data_type_table.h"
#include "storage/settings_manager.h"
#include "ui/widgets/tooltips_manager.h"

#include "support/lumetra_test.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <functional>
#include <memory>
#include <vector>

using Table = std::vector<DataTypeConfig>;
using Sizes = QMap<QString, int>;

namespace {

using LumetraTest::defaultReportFolder;
using LumetraTest::removePath;
using LumetraTest::scratchDir;
using LumetraTest::settingsPath;

// The order counts: windowFrame() expects the type rows of both format tabs in this sequence.
// Together with the two setting rows the six keys make the 8 fields that DialogView::complete()
// asks for.
const QStringList kTypeKeys = {"string", "bool", "int1", "int2", "int4", "int8"};
Table table4X()
{
    // The tables the tabs start from.
    return kDataTypeConfigs4X;
}

Table table3X()
{
    // The tables the tabs start from.
    return kDataTypeConfigs3X;
}

// Takes the values in the order of kTypeKeys and gives them the map shape of
// DialogView::typeValues(), so the two can be compared directly.
Sizes sizes(int string, int boolean, int int1, int int2, int int4, int int8)
{
    return {{"string", string}, {"bool", boolean}, {"int1", int1},
            {"int2", int2},     {"int4", int4},    {"int8", int8}};
}

// Written out rather than derived from the tables, so a changed table entry shows up as a failed
// reset test.
const Sizes kDefaults4X = sizes(13, 5, 6, 7, 9, 13);
const Sizes kDefaults3X = sizes(21, 17, 18, 19, 21, 25);

// Brings a table into the shape that getBases4X() and getBases3X() return. A QMap is sorted by
// key, so the order of the table's entries plays no part in the comparison.
QMap<QString, double> recordSizes(const Table& table)
{
    QMap<QString, double> result;
    for (const DataTypeConfig& config : table)
        result.insert(config.key, config.recordSize);
    return result;
}

// Opens the file through a QSettings of its own, apart from the store under test. The codec is set
// before the first value is read, so that text outside ASCII, such as a folder name, is decoded as
// UTF-8.
std::unique_ptr<QSettings> openIni()
{
    auto ini = std::make_unique<QSettings>(settingsPath(), QSettings::IniFormat);
    ini->setIniCodec("UTF-8");
    return ini;
}

// Must be called before the code that prints the warning. It works both ways: the message is kept
// out of the log, and the test fails if it does not come.
void expectWarning(const QString& text)
{
    QTest::ignoreMessage(QtWarningMsg, text.toUtf8().constData());
}

// The widgets of an open dialog, found the way a user sees them.
struct DialogView {
    // Collects pointers without checking them, so a dialog that lacks a widget gives a null member
    // or a short map instead of a crash; complete() then reports it.
    explicit DialogView(SettingsDialog* d)
        : dialog(d)
        , tabs(d->findChild<QTabWidget*>())
        , pathEdit(d->findChild<QLineEdit*>())
        , browse(d->findChild<QPushButton*>("cnangePath"))
    {
        // Each format tab gets its own map because both use the same object names, such as
        // "string" and "coef". Two boxes of one name on a tab would share an entry, and the count
        // of 8 would come out short.
        for (int tab = 0; tabs && tab < 2 && tab < tabs->count(); ++tab) {
            for (QSpinBox* box : tabs->widget(tab)->findChildren<QSpinBox*>())
                spinBoxes[tab].insert(box->objectName(), box);
        }
    }

    // The precondition of every test body: runDialog() calls the body only when this holds, so
    // bodies may use the tabs, the path field and the known spin boxes without null checks. The
    // two key names also make sure that the 4X tab comes first and the 3X tab second.
    bool complete() const
    {
        return tabs && tabs->count() == 3 && pathEdit && browse && spinBoxes[0].size() == 8
            && spinBoxes[1].size() == 8 && spinBoxes[0].contains("keySectionSize")
            && spinBoxes[1].contains("avgItemIdSize");
    }

    // `tab` must be 0 or 1, the bounds of the array. An unknown key gives a null pointer, not a
    // new entry.
    QSpinBox* spin(int tab, const QString& key) const { return spinBoxes[tab].value(key); }

    // The bottom buttons in the order they sit in their row.
    QList<QPushButton*> bottomButtons() const
    {
        // Takes the last item of the dialog's vertical layout as the button row. If that item is a
        // widget or a spacer, or the layout is of another kind, the row is null and the list comes
        // back empty.
        QList<QPushButton*> result;
        auto* main = qobject_cast<QVBoxLayout*>(dialog->layout());
        QLayout* row = main && main->count() > 0 ? main->itemAt(main->count() - 1)->layout() : nullptr;
        for (int i = 0; row && i < row->count(); ++i) {
            if (auto* button = qobject_cast<QPushButton*>(row->itemAt(i)->widget()))
                result << button;
        }
        return result;
    }

    // Matches the text on screen, so a test with a translator installed has to ask for the
    // translated caption. Null means that no button carries the text; CLICK turns that into a
    // failure.
    QPushButton* button(const QString& text) const
    {
        for (QPushButton* candidate : bottomButtons()) {
            if (candidate->text() == text)
                return candidate;
        }
        return nullptr;
    }

    // Sets every row of a format tab: coefficient, second row and the type rows.
    void fill(int tab, int coef, int second, const Sizes& types) const
    {
        // setValue() clamps to the box's range, so the coefficient must lie within 1 to 4 and the
        // other values within 1 to 1000000 to arrive unchanged.
        spin(tab, "coef")->setValue(coef);
        // The second setting row has a different key on each tab, which is why the callers pass
        // only its value.
        spin(tab, tab == 0 ? "keySectionSize" : "avgItemIdSize")->setValue(second);
        for (auto it = types.cbegin(); it != types.cend(); ++it)
            spin(tab, it.key())->setValue(it.value());
    }

    Sizes typeValues(int tab) const
    {
        Sizes result;
        for (const QString& key : kTypeKeys)
            result.insert(key, spin(tab, key)->value());
        return result;
    }

    // The view owns none of these widgets; the pointers hold only as long as the dialog that
    // runDialog() keeps on its stack.
    SettingsDialog* dialog;
    QTabWidget* tabs;
    QLineEdit* pathEdit;
    QPushButton* browse;
    QMap<QString, QSpinBox*> spinBoxes[2];
};

// The horizontal row of a format tab that holds the field.
QLayout* rowOf(QWidget* field)
{
    // Walks the items of the form that the field's parent page carries. A row counts only if it is
    // a nested layout with the field directly in it, so header rows made of a single widget are
    // passed over. Null is returned when the page has no form layout or no row holds the field.
    auto* form = qobject_cast<QFormLayout*>(field->parentWidget()->layout());
    for (int i = 0; form && i < form->count(); ++i) {
        QLayout* row = form->itemAt(i)->layout();
        if (row && row->indexOf(field) >= 0)
            return row;
    }
    return nullptr;
}

// A macro and not a function because QVERIFY2 returns from the function it stands in: here that
// ends the test body itself, so no later step runs on a null button. The click is synchronous, and
// whatever box it opens has been answered by the time the next statement runs.
#define CLICK(view, text)                                                    \
    do {                                                                     \
        QPushButton* button_ = (view).button(text);                          \
        QVERIFY2(button_, qPrintable(QStringLiteral("no button ") + (text))); \
        button_->click();                                                    \
    } while (false)

// Answers the texts of the dialog's own context with a marker, so a text
// that skips the translator, or uses another context, stays unmarked.
class MarkingTranslator : public QTranslator {
public:
    // A null string for a foreign context means "no translation", so Qt goes on to other
    // translators or the source text. Within the dialog's context "Отмена" becomes "EN Отмена".
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override
    {
        Q_UNUSED(disambiguation)
        Q_UNUSED(n)
        if (QByteArray(context) != "SettingsDialog")
            return QString();
        return QStringLiteral("EN ") + QString::fromUtf8(sourceText);
    }
    // A QTranslator without loaded data reports itself as empty, and installTranslator() then
    // returns false and sends no language change. This answer lets it be installed like a loaded
    // one.
    bool isEmpty() const override { return false; }
};

// The arguments of one call to the folder chooser, kept so that they can be checked after the
// click on the browse button has returned.
struct ChooserCall {
    QWidget* parent = nullptr;
    QString title;
    QString startFolder;
};

} // namespace

// The checks inside a test body sit in a lambda, so a failed one leaves only the lambda. The
// statements after runDialog() still run, and later failures in a test can follow from the first.
class TestSettingsDialog : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowFrame();
    void formatRows_data();
    void formatRows();
    void headersAndReportsRow();

    void confirmedSaveWritesTheStore();
    void saveWithBlockedReportsFolderKeepsOtherValues();
    void saveWritesOnlyChangedValues_data();
    void saveWritesOnlyChangedValues();
    void saveThatDoesNotReachTheFileKeepsTheDialog_data();
    void saveThatDoesNotReachTheFileKeepsTheDialog();
    void leavingWithoutConfirmationChangesNothing_data();
    void leavingWithoutConfirmationChangesNothing();

    void resetRestoresCurrentFormatTab_data();
    void resetRestoresCurrentFormatTab();
    void resetOnReportsTab_data();
    void resetOnReportsTab();
    void browseFolder_data();
    void browseFolder();

    void fractionalRecordSizeIsTruncated();
    void twoDialogsInARowActIndependently();
    void textsGoThroughTranslator();

private:
    using Body = std::function<void(const DialogView&)>;
    // Queues the body for the dialog, runs the dialog and returns its result.
    int runDialog(const Body& body);

    // The store behind the dialog, new for each test function and data row. Tests that imitate a
    // restart reset it before they build another one on the same file.
    std::shared_ptr<SettingsManager> settings;
    // Filled by the choosers that browseFolder() and textsGoThroughTranslator() install, and
    // emptied in init(), so a size of 1 means one call in the running test.
    QList<ChooserCall> chooserCalls;
};

void TestSettingsDialog::init()
{
    // Clears the recorded boxes too, which lets the tests count records and address them by
    // position.
    LumetraTest::ModalAnswerer::instance().reset();
    // The settings file lives inside the default report folder; both go.
    removePath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Tarnwick");
    removePath(scratchDir());
    QDir().mkpath(scratchDir());
    // Proves that the removal worked: with an old file in place, the defaults below would be mixed
    // with values from an earlier test.
    QVERIFY(!QFile::exists(settingsPath()));

    // As the main window starts: report folder, scalar defaults, type defaults.
    settings = std::make_shared<SettingsManager>();
    // These calls leave the state that the tests take for granted: key section size 32768,
    // identifier size 40, coefficients of 1 and the record sizes of the two tables.
    settings->initializeReportPath();
    settings->initializeDefaults();
    settings->setDefaultBases4X(table4X());
    settings->setDefaultBases3X(table3X());

    chooserCalls.clear();
    // The chooser is a static hook, so it serves dialogs not yet built. This one makes an
    // unexpected browse a failure and returns an empty path, which the dialog takes as cancelled;
    // tests that browse replace it.
    SettingsDialog::setFolderChooser([](QWidget*, const QString&, const QString&) {
        QTest::qFail("The folder chooser was not expected", __FILE__, __LINE__);
        return QString();
    });
}

void TestSettingsDialog::cleanup()
{
    // Tests install choosers that capture their local variables by reference. Left in place, such
    // a chooser would point at variables that are gone.
    SettingsDialog::setFolderChooser({});
    // Lets go of the store before the next init() deletes the files under it.
    settings.reset();
}

// Works in three stages. The expectation is queued first, because exec() blocks; the answerer then
// finds the modal dialog and only starts a timer; the timer runs the body once that handler has
// returned. `body` and `handled` can be captured by reference because this function does not
// return before exec() does.
int TestSettingsDialog::runDialog(const Body& body)
{
    bool handled = false;
    LumetraTest::ModalAnswerer::instance().expect("settings dialog", [&](QWidget* widget) {
        handled = true;
        auto* dialog = qobject_cast<SettingsDialog*>(widget);
        if (!dialog) {
            QTest::qFail("The modal widget is not the settings dialog", __FILE__, __LINE__);
            // Closes the stranger as well, since the nested event loop would otherwise go on
            // waiting for it.
            widget->close();
            return;
        }
        // The answerer's timer does not fire again while its own handler
        // runs, so a box opened from the body would never be answered. The
        // body runs from a timer of its own inside the dialog's loop instead.
        QTimer::singleShot(0, dialog, [&body, dialog]() {
            // The view is built only now, when the dialog is open, and is gone when the body ends.
            const DialogView view(dialog);
            if (view.complete())
                body(view);
            else
                QTest::qFail("The settings dialog lacks some of its widgets", __FILE__, __LINE__);
            // A failed check leaves the body early; never leave the dialog hanging.
            if (dialog->isVisible())
                dialog->reject();
        });
    });
    SettingsDialog dialog(settings);
    dialog.exec();
    // Without this check a dialog that returned at once would let a test pass although its body
    // never ran.
    if (!handled)
        QTest::qFail("The settings dialog was not shown modally", __FILE__, __LINE__);
    // A body that fails early ends in the reject() above, so the caller sees Rejected and not a
    // stale acceptance.
    return dialog.result();
}

void TestSettingsDialog::windowFrame()
{
    runDialog([](const DialogView& view) {
        SettingsDialog* dialog = view.dialog;
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Настройки"));
        QVERIFY(dialog->isModal());
        // Equal size, minimum and maximum mean that the user cannot resize the window.
        QCOMPARE(dialog->size(), QSize(450, 520));
        QCOMPARE(dialog->minimumSize(), QSize(450, 520));
        QCOMPARE(dialog->maximumSize(), QSize(450, 520));
        QVERIFY(!(dialog->windowFlags() & Qt::WindowContextHelpButtonHint));

        QCOMPARE(view.tabs->tabText(0), QStringLiteral("4X Формат"));
        QCOMPARE(view.tabs->tabText(1), QStringLiteral("3X Формат"));
        QCOMPARE(view.tabs->tabText(2), QStringLiteral("Отчеты"));

        // Tab widget, stretch, button row.
        auto* main = qobject_cast<QVBoxLayout*>(dialog->layout());
        QVERIFY(main);
        QCOMPARE(main->count(), 3);
        QCOMPARE(main->itemAt(0)->widget(), view.tabs);
        // The spacer has the stretch factor 1, so it takes up the spare height and holds the
        // buttons at the bottom edge.
        QVERIFY(main->itemAt(1)->spacerItem());
        QCOMPARE(main->stretch(1), 1);

        const QList<QPushButton*> buttons = view.bottomButtons();
        QCOMPARE(buttons.size(), 3);
        const QStringList texts = {"Сохранить", "Отмена", "Сбросить"};
        const std::vector<std::string> keys = {"btnOk", "btnCancel", "btnResetSettings"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(buttons[i]->text(), texts[i]);
            QCOMPARE(buttons[i]->toolTip(), TooltipsManager::getTooltip(keys[size_t(i)]));
            // Needed beside the comparison: if the key had no text, two empty strings would
            // compare equal and the missing tooltip would go unnoticed.
            QVERIFY(!buttons[i]->toolTip().isEmpty());
        }
        // Row order on the format tabs: the two settings, then the table order.
        for (int tab = 0; tab < 2; ++tab) {
            auto* form = qobject_cast<QFormLayout*>(view.tabs->widget(tab)->layout());
            QVERIFY(form);
            QStringList order;
            // Header rows are plain widgets, for which layout() gives null; the inner loop then
            // ends at once, and only the field rows add a name.
            for (int i = 0; i < form->count(); ++i) {
                QLayout* row = form->itemAt(i)->layout();
                for (int j = 0; row && j < row->count(); ++j) {
                    if (auto* box = qobject_cast<QSpinBox*>(row->itemAt(j)->widget()))
                        order << box->objectName();
                }
            }
            // For the 4X tab this reads coef, keySectionSize, string, bool, int1, int2, int4,
            // int8.
            QCOMPARE(order, QStringList({"coef", tab == 0 ? "keySectionSize" : "avgItemIdSize"}) + kTypeKeys);
        }
    });
}

void TestSettingsDialog::formatRows_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("labelText");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    // Empty means that the row must not have a help button at all.
    QTest::addColumn<QString>("helpKey");

    // Stored: key section 4096, coefficients 2 and 1, identifier size 48,
    // the sizes 4X int4 = 11 and 3X bool = 30.
    QTest::newRow("4X coef") << 0 << "coef" << "Коэффициент UTF-8 для \nсигналов типа string" << 1 << 4 << 2
                             << "utf8Ratio";
    QTest::newRow("4X keySectionSize") << 0 << "keySectionSize" << "Размер секции ключей \n" << 1 << 1000000
                                       << 4096 << "keySectionSize";
    QTest::newRow("4X string") << 0 << "string" << "string:" << 1 << 1000000 << 13 << "";
    QTest::newRow("4X bool") << 0 << "bool" << "bool:" << 1 << 1000000 << 5 << "";
    QTest::newRow("4X int1") << 0 << "int1" << "int1/uint1:" << 1 << 1000000 << 6 << "";
    QTest::newRow("4X int2") << 0 << "int2" << "int2/uint2:" << 1 << 1000000 << 7 << "";
    // The stored 11 wins over the table's 9, while the rows around it, for which nothing is
    // stored, show the defaults.
    QTest::newRow("4X int4") << 0 << "int4" << "int4/uint4/float:" << 1 << 1000000 << 11 << "";
    QTest::newRow("4X int8") << 0 << "int8" << "int8/uint8/double:" << 1 << 1000000 << 13 << "";
    QTest::newRow("3X coef") << 1 << "coef" << "Коэффициент UTF-8 для \nсигналов типа string" << 1 << 4 << 1
                             << "utf8Ratio";
    QTest::newRow("3X avgItemIdSize") << 1 << "avgItemIdSize" << "Средний размер идентификатора \n(AvgItemIdSize)"
                                      << 1 << 1000000 << 48 << "avgItemIdSize";
    QTest::newRow("3X string") << 1 << "string" << "string:" << 1 << 1000000 << 21 << "";
    // Stored as 30 where the table has 17, the 3X counterpart of the int4 row above.
    QTest::newRow("3X bool") << 1 << "bool" << "bool:" << 1 << 1000000 << 30 << "";
    QTest::newRow("3X int8") << 1 << "int8" << "int8/uint8/double:" << 1 << 1000000 << 25 << "";
}

void TestSettingsDialog::formatRows()
{
    QFETCH(int, tab);
    QFETCH(QString, key);
    QFETCH(QString, labelText);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(QString, helpKey);

    // Written before the dialog is opened, because the fields are expected to show the store as it
    // stands at that moment.
    settings->setKeySectionSize(4096);
    settings->setCoefString4x(2);
    settings->setCoefString3x(1);
    settings->setAvgItemIdSize(48);
    settings->setValue("Settings4X/int4", 11);
    settings->setValue("Settings3X/bool", 30);

    runDialog([&](const DialogView& view) {
        QSpinBox* box = view.spin(tab, key);
        QVERIFY(box);
        QCOMPARE(box->minimum(), minimum);
        QCOMPARE(box->maximum(), maximum);
        QCOMPARE(box->value(), value);
        QCOMPARE(box->contextMenuPolicy(), Qt::NoContextMenu);
        // StrongFocus takes in Tab and click but not the wheel, unlike the default of a spin box,
        // so scrolling over the field does not give it the focus.
        QCOMPARE(box->focusPolicy(), Qt::StrongFocus);

        // The wheel must not step the value, up or down.
        const int before = box->value();
        // 120 is one notch of a common wheel. Both directions are tried because a value at its
        // limit cannot move one way: the 3X coefficient stands at its minimum of 1, so there only
        // the upward turn could change it.
        for (int delta : {120, -120}) {
            const QPoint local(box->width() / 2, box->height() / 2);
            QWheelEvent wheel(local, box->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            // Sent straight to the box, without any need for the pointer to be over it or for the
            // box to have the focus.
            QApplication::sendEvent(box, &wheel);
            QCOMPARE(box->value(), before);
        }

        QLayout* row = rowOf(box);
        QVERIFY(row);
        auto* label = qobject_cast<QLabel*>(row->itemAt(0)->widget());
        QVERIFY(label);
        QCOMPARE(label->text(), labelText);
        // Minimum and maximum agree, so the labels have one width and the fields of all rows start
        // in the same column.
        QCOMPARE(label->minimumWidth(), 220);
        QCOMPARE(label->maximumWidth(), 220);
        QCOMPARE(row->itemAt(1)->widget(), box);

        // Collects every tool button of the row instead of looking at one position, so a surplus
        // button is found as well.
        QList<QToolButton*> helpButtons;
        for (int i = 0; i < row->count(); ++i) {
            if (auto* button = qobject_cast<QToolButton*>(row->itemAt(i)->widget()))
                helpButtons << button;
        }
        // The return leaves only the lambda; for a row without help nothing remains to be checked.
        if (helpKey.isEmpty()) {
            QVERIFY(helpButtons.isEmpty());
            return;
        }
        QCOMPARE(helpButtons.size(), 1);
        QToolButton* help = helpButtons.first();
        QCOMPARE(row->indexOf(help), 2);
        QCOMPARE(help->toolTip(), TooltipsManager::getTooltip(helpKey.toStdString()));
        QVERIFY(!help->toolTip().isEmpty());
        QCOMPARE(help->minimumSize(), QSize(25, 25));
        QCOMPARE(help->maximumSize(), QSize(25, 25));
        QCOMPARE(help->iconSize(), QSize(20, 20));
        QVERIFY(!help->icon().isNull());
        // The property marks the button as a help button for code that knows it only as a widget.
        QCOMPARE(help->property("helpButton").toBool(), true);
        // Rebuilt in the current language each time; not for the registry.
        for (const auto& entry : TooltipsManager::registeredWidgets())
            QVERIFY(entry.first != help);
    });
}

void TestSettingsDialog::headersAndReportsRow()
{
    const QString stored = scratchDir() + "/stored";
    QVERIFY(QDir().mkpath(stored));
    // The folder is created first and differs from the default, so a path field filled from the
    // default would be noticed.
    settings->setReportsSavePath(stored);

    runDialog([&](const DialogView& view) {
        // The index is the tab: the 4X header speaks of BodySize, the 3X header of RecordSize. The
        // same word is the key of the header's tooltip.
        const QStringList names = {"BodySize", "RecordSize"};
        for (int tab = 0; tab < 2; ++tab) {
            auto* form = qobject_cast<QFormLayout*>(view.tabs->widget(tab)->layout());
            QVERIFY(form);
            // Third row, after the two setting rows.
            QWidget* header = form->itemAt(2)->widget();
            QVERIFY(header);
            QCOMPARE(header->minimumWidth(), 400);
            QCOMPARE(header->maximumWidth(), 400);
            auto* label = header->findChild<QLabel*>();
            QVERIFY(label);
            QCOMPARE(label->text(), "<b>" + names[tab] + " по каждому типу данных - байт:</b>");
            auto* help = header->findChild<QToolButton*>();
            QVERIFY(help);
            QCOMPARE(help->toolTip(), TooltipsManager::getTooltip(names[tab].toStdString()));
            QVERIFY(!help->toolTip().isEmpty());
        }

        QWidget* reportsPage = view.tabs->widget(2);
        auto* form = qobject_cast<QFormLayout*>(reportsPage->layout());
        QVERIFY(form);
        QCOMPARE(form->spacing(), 10);
        QCOMPARE(view.pathEdit->parentWidget(), reportsPage);
        // The path row is built like the rows of the format tabs, a nested layout within a form,
        // so rowOf() finds it too.
        QLayout* row = rowOf(view.pathEdit);
        QVERIFY(row);
        QCOMPARE(row->count(), 3);
        auto* label = qobject_cast<QLabel*>(row->itemAt(0)->widget());
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("Путь сохранения \nотчетов:"));
        QCOMPARE(row->itemAt(1)->widget(), view.pathEdit);
        QCOMPARE(row->itemAt(2)->widget(), view.browse);

        // The tooltip repeats the path, which stays readable that way even when the field is too
        // narrow for it.
        QCOMPARE(view.pathEdit->text(), stored);
        QCOMPARE(view.pathEdit->toolTip(), stored);
        // A disabled field cannot be typed in; the path changes through the browse button or a
        // reset.
        QVERIFY(!view.pathEdit->isEnabled());

        QVERIFY(view.browse->text().isEmpty());
        QVERIFY(!view.browse->icon().isNull());
        QCOMPARE(view.browse->iconSize(), QSize(20, 20));
        QCOMPARE(view.browse->toolTip(), TooltipsManager::getTooltip("btnBrowseButton"));
        QVERIFY(!view.browse->toolTip().isEmpty());
    });
}

// Follows one save through every place it reaches: the open dialog, the confirmation box, the
// store in memory, the file, the Reports sub-folder and a second store that reads the file afresh.
void TestSettingsDialog::confirmedSaveWritesTheStore()
{
    const QString chosen = scratchDir() + "/chosen";
    QVERIFY(QDir().mkpath(chosen));
    SettingsDialog::setFolderChooser([&](QWidget*, const QString&, const QString&) { return chosen; });

    // Each number differs from its default, for example 20 against 13 and 22 against 21, so every
    // one of the twelve sizes counts as changed and has to be written.
    const Sizes new4X = sizes(20, 6, 7, 8, 10, 14);
    const Sizes new3X = sizes(22, 18, 19, 20, 22, 26);
    auto& answerer = LumetraTest::ModalAnswerer::instance();

    const int result = runDialog([&](const DialogView& view) {
        view.fill(0, 2, 4096, new4X);
        view.fill(1, 2, 50, new3X);
        view.browse->click();
        QCOMPARE(view.pathEdit->text(), chosen);

        // Nothing is stored before the confirmation.
        QCOMPARE(settings->getKeySectionSize(), 32768);
        QCOMPARE(settings->getBases4X().value("string"), 13.0);

        SettingsDialog* dialog = view.dialog;
        // Uses a handler of its own instead of expectMessageBox() because roles, icon and parent
        // can be examined only while the box is alive.
        answerer.expect("confirmation", [dialog](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            QVERIFY(box);
            QPushButton* yes = nullptr;
            QPushButton* no = nullptr;
            // The buttons are told apart by their text, since their order in a message box depends
            // on the platform.
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == QStringLiteral("Да"))
                    yes = qobject_cast<QPushButton*>(button);
                if (button->text() == QStringLiteral("Нет"))
                    no = qobject_cast<QPushButton*>(button);
            }
            QCOMPARE(box->buttons().size(), 2);
            QVERIFY(yes && no);
            QCOMPARE(box->buttonRole(yes), QMessageBox::YesRole);
            QCOMPARE(box->buttonRole(no), QMessageBox::NoRole);
            QCOMPARE(box->windowTitle(), QStringLiteral("Подтверждение сохранения"));
            QCOMPARE(box->text(), QStringLiteral("Вы уверены, что хотите сохранить изменения?"));
            QCOMPARE(box->icon(), QMessageBox::Question);
            // With the dialog as its parent the box is modal to it and stays above it.
            QCOMPARE(box->parentWidget(), static_cast<QWidget*>(dialog));
            yes->click();
        });
        // When this returns, the box has been answered and the save is done, so the two checks
        // that follow need no waiting.
        CLICK(view, QStringLiteral("Сохранить"));
        QCOMPARE(answerer.pendingCount(), 0);
        QVERIFY(!view.dialog->isVisible());
    });
    QCOMPARE(result, int(QDialog::Accepted));

    // The store the window re-reads after the dialog holds the new sizes at once.
    const QMap<QString, double> stored4X = settings->getBases4X();
    const QMap<QString, double> stored3X = settings->getBases3X();
    for (const QString& key : kTypeKeys) {
        // The dialog works with whole numbers while the store holds doubles, hence the conversion
        // of the expected value.
        QCOMPARE(stored4X.value(key), double(new4X.value(key)));
        QCOMPARE(stored3X.value(key), double(new3X.value(key)));
    }
    QCOMPARE(settings->getKeySectionSize(), 4096);
    QCOMPARE(settings->getAvgItemIdSize(), 50);

    // The file, as another reader sees it.
    {
        // The block closes this reader before the store is replaced further down.
        auto ini = openIni();
        QCOMPARE(ini->value("Reports/SavePath").toString(), chosen);
        QCOMPARE(ini->value("Settings/coefString4X").toInt(), 2);
        QCOMPARE(ini->value("Settings/coefString3X").toInt(), 2);
        QCOMPARE(ini->value("Settings/keySectionSize").toInt(), 4096);
        QCOMPARE(ini->value("Settings/avgItemIdSize").toInt(), 50);
        for (const QString& key : kTypeKeys) {
            QCOMPARE(ini->value("Settings4X/" + key).toInt(), new4X.value(key));
            QCOMPARE(ini->value("Settings3X/" + key).toInt(), new3X.value(key));
        }
        // Only the two tabs' type keys, no row keys of the dialog.
        ini->beginGroup("Settings4X");
        QCOMPARE(ini->childKeys().size(), 6);
        ini->endGroup();
    }
    // Looks at the raw text as well, which shows that the size is written as a plain 20 and under
    // its own group heading.
    const QByteArray text = LumetraTest::readFile(settingsPath());
    QVERIFY(text.contains("[Settings4X]"));
    QVERIFY(text.contains("string=20"));
    // Only the chosen folder was created by the test; the sub-folder has to come from the save.
    QVERIFY(QFileInfo(chosen + "/Reports").isDir());

    // A new start reads the saved values back.
    settings.reset();
    // Gets the type defaults registered as init() does. The saved sizes must win over them, so
    // string reads 20 and not 13.
    SettingsManager restarted;
    restarted.setDefaultBases4X(table4X());
    restarted.setDefaultBases3X(table3X());
    QCOMPARE(restarted.getReportsSavePath(), chosen);
    QCOMPARE(restarted.getCoefString4x(), 2);
    QCOMPARE(restarted.getCoefString3x(), 2);
    QCOMPARE(restarted.getKeySectionSize(), 4096);
    QCOMPARE(restarted.getAvgItemIdSize(), 50);
    const QMap<QString, double> bases4X = restarted.getBases4X();
    const QMap<QString, double> bases3X = restarted.getBases3X();
    for (const QString& key : kTypeKeys) {
        QCOMPARE(bases4X.value(key), double(new4X.value(key)));
        QCOMPARE(bases3X.value(key), double(new3X.value(key)));
    }
}

void TestSettingsDialog::saveWithBlockedReportsFolderKeepsOtherValues()
{
    // A file where the "Reports" sub-folder should go: the folder is refused
    // at once, and the values changed besides are still saved.
    const QString chosen = scratchDir() + "/blocked";
    QVERIFY(QDir().mkpath(chosen));
    QVERIFY(LumetraTest::writeFile(chosen + "/Reports", "not a folder"));
    SettingsDialog::setFolderChooser([&](QWidget*, const QString&, const QString&) { return chosen; });
    const QString before = settings->getReportsSavePath();

    const int result = runDialog([&](const DialogView& view) {
        // Edited before the folder is refused, to show that the refusal does not drop changes
        // already made on the other tabs.
        view.spin(0, "keySectionSize")->setValue(1000);
        view.spin(1, "string")->setValue(30);
        // This box belongs to the refusal and opens during the browse click. The confirmation
        // comes later and is announced separately.
        LumetraTest::ModalAnswerer::instance().expectMessageBox();
        view.browse->click();
        QCOMPARE(view.pathEdit->text(), before);

        LumetraTest::ModalAnswerer::instance().expectMessageBox("Да");
        CLICK(view, QStringLiteral("Сохранить"));
    });
    QCOMPARE(result, int(QDialog::Accepted));
    // Records stand in the order in which the boxes appeared, so the front one is the refusal.
    QCOMPARE(LumetraTest::ModalAnswerer::instance().records().front().title, QStringLiteral("Каталог отчетов"));
    QCOMPARE(settings->getReportsSavePath(), before);
    QCOMPARE(settings->getKeySectionSize(), 1000);
    QCOMPARE(settings->getBases3X().value("string"), 30.0);
}

// Another instance, or a hand edit, writes the file while the dialog is
// open; a save then writes only what the user changed in the dialog.
void TestSettingsDialog::saveWritesOnlyChangedValues_data()
{
    QTest::addColumn<bool>("byHand");
    QTest::addColumn<int>("keySectionSize");

    // 777 lies within the field's range; the size of 2000000 that both rows write for the 4X
    // string does not, so each row has a value that the dialog could not produce.
    QTest::newRow("a second store") << false << 777;
    // Beyond what the dialog offers: it shows 1000000 but must not write it.
    QTest::newRow("a hand edit the dialog would clamp") << true << 5000000;
}

void TestSettingsDialog::saveWritesOnlyChangedValues()
{
    QFETCH(bool, byHand);
    QFETCH(int, keySectionSize);

    const int result = runDialog([&](const DialogView& view) {
        // Shows that the dialog has read the old value before the file is changed behind it.
        QCOMPARE(view.spin(0, "keySectionSize")->value(), 32768);
        if (byHand) {
            QByteArray text = LumetraTest::readFile(settingsPath());
            // Relies on the line that init() left in the file. If it read differently, nothing
            // would be replaced and the later check of keySectionSize would fail.
            text.replace("keySectionSize=32768", "keySectionSize=" + QByteArray::number(keySectionSize));
            text += "\n[Settings4X]\nstring=2000000\n";
            QVERIFY(LumetraTest::writeFile(settingsPath(), text));
        } else {
            // A second store on the same file stands for another running program; it is gone at
            // the end of this branch, before the save.
            SettingsManager other;
            other.setKeySectionSize(keySectionSize);
            other.setValue("Settings4X/string", 2000000);
        }
        // The only two changes made in the dialog. Writing back all the fields would put 32768
        // over the foreign key section size.
        view.spin(1, "coef")->setValue(3);
        view.spin(1, "int4")->setValue(40);
        LumetraTest::ModalAnswerer::instance().expectMessageBox("Да");
        CLICK(view, QStringLiteral("Сохранить"));
    });
    QCOMPARE(result, int(QDialog::Accepted));

    const auto ini = openIni();
    QCOMPARE(ini->value("Settings/coefString3X").toInt(), 3);
    QCOMPARE(ini->value("Settings3X/int4").toInt(), 40);
    QCOMPARE(ini->value("Settings/keySectionSize").toInt(), keySectionSize);
    QCOMPARE(ini->value("Settings4X/string").toInt(), 2000000);
    // Not just the file: the store in use must also give the foreign value after the save instead
    // of the one it had read at the start.
    QCOMPARE(settings->getKeySectionSize(), keySectionSize);
    QCOMPARE(settings->getCoefString3x(), 3);
}

// A read-only or full file system: the box names the file and the reason,
// the dialog stays open with the user's values, nothing is stored.
void TestSettingsDialog::saveThatDoesNotReachTheFileKeepsTheDialog_data()
{
    QTest::addColumn<bool>("full");
    QTest::addColumn<QString>("reason");

    QTest::newRow("read-only") << false << "файловая система доступна только для чтения";
    QTest::newRow("full") << true << "нет места на диске";
}

void TestSettingsDialog::saveThatDoesNotReachTheFileKeepsTheDialog()
{
    QFETCH(bool, full);
    QFETCH(QString, reason);

    const QString folder = QFileInfo(settingsPath()).absolutePath();
    const QByteArray before = LumetraTest::readFile(settingsPath());
    QVERIFY(!before.isEmpty());
    // Mounting a small file system of its own over the settings folder produces real write errors
    // without touching the disk around it.
    LumetraTest::TmpfsMount mount;
    // Mounting needs rights that not every machine grants, so a failure here skips the test
    // instead of failing it.
    if (!mount.mount(folder, "64k"))
        QSKIP(qPrintable("cannot mount a tmpfs here: " + mount.error()));
    // The mount hides what the folder held, so the settings file is written again inside it. This
    // has to precede both branches, after which no write would succeed.
    QVERIFY(LumetraTest::writeFile(settingsPath(), before));
    if (full) {
        // Fills the file system to its last byte.
        QFile filler(folder + "/filler");
        QVERIFY(filler.open(QIODevice::WriteOnly));
        // Each block is flushed because QFile buffers: write() alone could report success for
        // bytes that never reached the file system. In 64k there is room for at most 16 blocks of
        // 4096 bytes, so the loop soon ends.
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    } else {
        QVERIFY2(mount.makeReadOnly(), qPrintable(mount.error()));
    }

    auto& answerer = LumetraTest::ModalAnswerer::instance();
    const int result = runDialog([&](const DialogView& view) {
        view.spin(0, "keySectionSize")->setValue(1000);
        // Two boxes come out of the one click: first the confirmation, answered with yes, then the
        // error message.
        answerer.expectMessageBox("Да");
        answerer.expectMessageBox();
        // Announced before the click, since the warning is printed while the save fails.
        QTest::ignoreMessage(QtWarningMsg, qPrintable("Settings not saved: " + settingsPath() + " " + reason));
        CLICK(view, QStringLiteral("Сохранить"));
        QCOMPARE(answerer.pendingCount(), 0);
        // An ordinary save closes the dialog, so an open one with 1000 still in the field gives
        // the user the chance to try again.
        QVERIFY(view.dialog->isVisible());
        QCOMPARE(view.spin(0, "keySectionSize")->value(), 1000);
        CLICK(view, QStringLiteral("Отмена"));
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(answerer.records().size(), 2);
    // Index 1 is the error box; index 0 is the confirmation.
    const LumetraTest::MessageBoxRecord& box = answerer.records().at(1);
    QCOMPARE(box.title, QStringLiteral("Ошибка сохранения настроек"));
    QCOMPARE(box.text, QStringLiteral("Не удалось сохранить настройки в файл:\n") + settingsPath());
    QCOMPARE(box.informativeText, QStringLiteral("Причина: ") + reason + ".");
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(LumetraTest::readFile(settingsPath()), before);
    // The failed value must not stay behind in memory either, or the program would work with 1000
    // while the file says 32768.
    QCOMPARE(settings->getKeySectionSize(), 32768);
}

void TestSettingsDialog::leavingWithoutConfirmationChangesNothing_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("save, then no") << "save-no";
    // Return in a field acts on the dialog's default button, so it takes the same path as a click
    // on save, confirmation included.
    QTest::newRow("enter in a field, then no") << "enter-no";
    QTest::newRow("cancel button") << "cancel";
    QTest::newRow("reject") << "reject";
    QTest::newRow("window closed") << "close";
}

void TestSettingsDialog::leavingWithoutConfirmationChangesNothing()
{
    QFETCH(QString, way);

    const QString picked = scratchDir() + "/picked";
    QVERIFY(QDir().mkpath(picked));
    SettingsDialog::setFolderChooser([&](QWidget*, const QString&, const QString&) { return picked; });
    const QByteArray iniBefore = LumetraTest::readFile(settingsPath());
    QVERIFY(!iniBefore.isEmpty());
    const QString pathBefore = settings->getReportsSavePath();
    auto& answerer = LumetraTest::ModalAnswerer::instance();

    const int result = runDialog([&](const DialogView& view) {
        // Changes every field of both tabs and the folder, so that a value leaking into the store
        // or the file is caught wherever it comes from.
        view.fill(0, 2, 100, sizes(30, 31, 32, 33, 34, 35));
        view.fill(1, 2, 60, sizes(40, 41, 42, 43, 44, 45));
        view.browse->click();

        if (way == "save-no" || way == "enter-no") {
            answerer.expectMessageBox("Нет");
            if (way == "save-no") {
                CLICK(view, QStringLiteral("Сохранить"));
            } else {
                // A field on a hidden tab cannot take the focus, so its tab is brought to the
                // front first.
                view.tabs->setCurrentIndex(0);
                QSpinBox* field = view.spin(0, "string");
                field->setFocus();
                QTest::keyClick(field, Qt::Key_Return);
            }
            QCOMPARE(answerer.records().size(), 1);
            QCOMPARE(answerer.records().first().title, QStringLiteral("Подтверждение сохранения"));
            // Still open, with the edits.
            QVERIFY(view.dialog->isVisible());
            QCOMPARE(view.spin(0, "string")->value(), 30);
            QCOMPARE(view.pathEdit->text(), picked);
            QCOMPARE(LumetraTest::readFile(settingsPath()), iniBefore);
            // Answering no only closes the box; the dialog still has to be left, and here that is
            // done by cancelling.
            CLICK(view, QStringLiteral("Отмена"));
        } else if (way == "cancel") {
            CLICK(view, QStringLiteral("Отмена"));
        } else if (way == "reject") {
            view.dialog->reject();
        } else {
            QVERIFY(view.dialog->close());
        }
        // Checked inside the body, because afterwards runDialog() would close a dialog left open
        // and hide the difference.
        QVERIFY(!view.dialog->isVisible());
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(answerer.pendingCount(), 0);

    QCOMPARE(LumetraTest::readFile(settingsPath()), iniBefore);
    QCOMPARE(settings->getReportsSavePath(), pathBefore);
    QCOMPARE(settings->getKeySectionSize(), 32768);
    // Compares the complete maps, so an additional key would be noticed as well as a changed size.
    QCOMPARE(settings->getBases4X(), recordSizes(table4X()));
    QCOMPARE(settings->getBases3X(), recordSizes(table3X()));
    // Picking a folder creates nothing in it; the sub-folder belongs to a confirmed save.
    QVERIFY(!QFileInfo(picked + "/Reports").exists());
}

void TestSettingsDialog::resetRestoresCurrentFormatTab_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("typeDefaultsRegistered");
    // From here on the columns hold what the tab must show after the reset, not what is typed or
    // stored before it.
    QTest::addColumn<int>("coef");
    QTest::addColumn<int>("second");
    QTest::addColumn<Sizes>("types");

    // Must match the sizes that the test itself types in, since the last two rows expect them back
    // unchanged.
    const Sizes edited = sizes(50, 51, 52, 53, 54, 55);
    QTest::newRow("4X") << 0 << true << 1 << 32768 << kDefaults4X;
    QTest::newRow("3X") << 1 << true << 1 << 40 << kDefaults3X;
    // Rows without a registered default keep what the user typed.
    QTest::newRow("4X, no type defaults registered") << 0 << false << 1 << 32768 << edited;
    QTest::newRow("3X, no type defaults registered") << 1 << false << 1 << 40 << edited;
}

void TestSettingsDialog::resetRestoresCurrentFormatTab()
{
    QFETCH(int, tab);
    QFETCH(bool, typeDefaultsRegistered);
    QFETCH(int, coef);
    QFETCH(int, second);
    // The alias is needed here: QFETCH is a macro, and the comma in QMap<QString, int> would split
    // its first argument in two.
    QFETCH(Sizes, types);

    if (!typeDefaultsRegistered) {
        // A new store without the two setDefaultBases calls. The coefficient and the second
        // setting still have defaults, so only the type rows keep what was typed.
        settings.reset();
        settings = std::make_shared<SettingsManager>();
    }
    // Stored sizes differ from the defaults.
    settings->setValue("Settings4X/string", 17);
    settings->setValue("Settings3X/string", 27);
    const QString pathBefore = settings->getReportsSavePath();
    const QByteArray iniBefore = LumetraTest::readFile(settingsPath());
    const Sizes edited = sizes(50, 51, 52, 53, 54, 55);
    // Gives the tab that is not reset: 0 becomes 1 and 1 becomes 0.
    const int other = 1 - tab;

    runDialog([&](const DialogView& view) {
        view.fill(0, 2, 700, edited);
        view.fill(1, 2, 700, edited);
        // The reset button has no tab of its own and works on the one in front.
        view.tabs->setCurrentIndex(tab);
        CLICK(view, QStringLiteral("Сбросить"));

        QVERIFY(view.dialog->isVisible());
        QCOMPARE(view.spin(tab, "coef")->value(), coef);
        QCOMPARE(view.spin(tab, tab == 0 ? "keySectionSize" : "avgItemIdSize")->value(), second);
        QCOMPARE(view.typeValues(tab), types);

        // The other format tab keeps its unsaved edits, 700 and the coefficient 2.
        QCOMPARE(view.spin(other, "coef")->value(), 2);
        QCOMPARE(view.spin(other, other == 0 ? "keySectionSize" : "avgItemIdSize")->value(), 700);
        QCOMPARE(view.typeValues(other), edited);
        QCOMPARE(view.pathEdit->text(), pathBefore);

        // A reset only changes what the dialog shows.
        QCOMPARE(LumetraTest::readFile(settingsPath()), iniBefore);
        CLICK(view, QStringLiteral("Отмена"));
    });
    // Neither the reset nor the cancelled edits have reached the store: it still holds the sizes
    // set before the dialog was opened.
    QCOMPARE(settings->getBases4X().value("string"), 17.0);
    QCOMPARE(settings->getBases3X().value("string"), 27.0);
    QCOMPARE(settings->getCoefString4x(), 1);
}

void TestSettingsDialog::resetOnReportsTab_data()
{
    QTest::addColumn<bool>("defaultBlocked");
    QTest::newRow("default folder missing") << false;
    QTest::newRow("default folder cannot be created") << true;
}

void TestSettingsDialog::resetOnReportsTab()
{
    QFETCH(bool, defaultBlocked);

    const QString own = scratchDir() + "/own";
    QVERIFY(QDir().mkpath(own));
    settings->setReportsSavePath(own);
    const QString defaultFolder = SettingsManager::getDefaultReportPath();
    // Makes sure that the store and the test helpers mean the same folder before that folder is
    // deleted below.
    QCOMPARE(defaultFolder, defaultReportFolder());

    runDialog([&](const DialogView& view) {
        QCOMPARE(view.pathEdit->text(), own);
        // The settings file sits in the default folder; it goes too, and
        // must not come back: the reset writes nothing.
        removePath(defaultFolder);
        QVERIFY(!QFileInfo::exists(defaultFolder));
        if (defaultBlocked) {
            // A plain file under the folder's name keeps the folder from being created, whatever
            // rights the test runs with.
            QVERIFY(LumetraTest::writeFile(defaultFolder, "a file where the folder should be"));
            // Both warnings are required: one for the folder that could not be created, one for
            // the path that was not set.
            expectWarning("Ошибка при создании каталога отчетов: " + defaultFolder);
            expectWarning("Ошибка при установлении пути к " + defaultFolder);
        }
        view.tabs->setCurrentIndex(2);
        CLICK(view, QStringLiteral("Сбросить"));

        QVERIFY(view.dialog->isVisible());
        // If the default folder cannot be had, the field keeps the path it showed instead of
        // offering one that does not work.
        const QString expected = defaultBlocked ? own : defaultFolder;
        QCOMPARE(view.pathEdit->text(), expected);
        QCOMPARE(view.pathEdit->toolTip(), expected);
        CLICK(view, QStringLiteral("Отмена"));
    });
    // The reset itself creates the default folder; in the blocked row the path still leads to the
    // test's file.
    QCOMPARE(QFileInfo(defaultFolder).isDir(), !defaultBlocked);
    QVERIFY(!QFileInfo::exists(settingsPath()));
    QCOMPARE(settings->getReportsSavePath(), own);
}

void TestSettingsDialog::browseFolder_data()
{
    QTest::addColumn<bool>("storedExists");
    QTest::addColumn<QString>("answer");  // below the scratch folder; empty: cancelled
    QTest::addColumn<QString>("expected"); // "stored", "answer" or "default"
    QTest::addColumn<QString>("refusal");  // the reason the folder is refused for, if it is

    // The chooser's answers: "picked" is a folder, "file.txt" a file, "missing" nothing.
    QTest::newRow("existing folder picked") << true << "picked" << "answer" << "";
    QTest::newRow("cancelled, stored folder exists") << true << "" << "stored" << "";
    // The dialog falls back to the default folder here, because the path it showed no longer
    // exists and the user named no other.
    QTest::newRow("cancelled, stored folder vanished") << false << "" << "default" << "";
    QTest::newRow("folder picked after the stored one vanished") << false << "picked" << "answer" << "";
    // A folder every report would fail on is refused, and the stored one stays.
    QTest::newRow("picked folder does not exist") << true << "missing" << "stored" << "каталог не существует";
    QTest::newRow("picked a file") << true << "file.txt" << "stored" << "это файл, а не каталог";
    // The test creates this folder, and the one of the next row, so that the character alone is
    // the reason for the refusal and not a missing folder.
    QTest::newRow("question mark") << true << "what?" << "stored"
                                   << "путь содержит недопустимый символ «?» (недопустимы ? * \\ \" < > |)";
    QTest::newRow("pipe") << true << "a|b" << "stored"
                          << "путь содержит недопустимый символ «|» (недопустимы ? * \\ \" < > |)";
    // 4050 characters together with the scratch path and a report's own name go beyond 4096. The
    // folder is not created, so the length has to be reported ahead of the missing folder.
    QTest::newRow("too long") << true << QString(4050, QLatin1Char('d')) << "stored"
                              << "путь слишком длинный: путь отчета в нем превысит 4096 символов";
    QTest::newRow("read-only file system") << true << "readonly" << "stored"
                                           << "запись в каталог невозможна: файловая система доступна только для чтения";
    QTest::newRow("file where Reports belongs") << true << "blocked" << "stored"
                                                << "на месте каталога Reports находится файл";
}

void TestSettingsDialog::browseFolder()
{
    QFETCH(bool, storedExists);
    QFETCH(QString, answer);
    QFETCH(QString, expected);
    QFETCH(QString, refusal);

    const QString stored = scratchDir() + "/stored";
    if (storedExists)
        QVERIFY(QDir().mkpath(stored));
    // Bypasses the store's folder creation, like a folder deleted after the start.
    settings->setValue("Reports/SavePath", stored);
    QVERIFY(QDir().mkpath(scratchDir() + "/picked"));
    QVERIFY(LumetraTest::writeFile(scratchDir() + "/file.txt", "x"));
    // An empty answer stays a null string, the way a cancelled chooser reports itself; otherwise
    // it would become the scratch folder.
    const QString answerPath = answer.isEmpty() ? QString() : scratchDir() + "/" + answer;
    LumetraTest::TmpfsMount mount;
    if (answer == "readonly") {
        QVERIFY(QDir().mkpath(answerPath));
        if (!mount.mount(answerPath, "64k"))
            QSKIP(qPrintable("cannot mount a tmpfs here: " + mount.error()));
        QVERIFY2(mount.makeReadOnly(), qPrintable(mount.error()));
    } else if (answer.contains('?') || answer.contains('|')) {
        QVERIFY(QDir().mkpath(answerPath));
    } else if (answer == "blocked") {
        QVERIFY(QDir().mkpath(answerPath));
        QVERIFY(LumetraTest::writeFile(answerPath + "/Reports", "not a folder"));
    }

    SettingsDialog::setFolderChooser([&](QWidget* parent, const QString& title, const QString& startFolder) {
        chooserCalls.append({parent, title, startFolder});
        return answerPath;
    });
    const QByteArray iniBefore = LumetraTest::readFile(settingsPath());
    // Turns the column's keyword into a real path, which can be done only here because the paths
    // depend on the machine.
    const QString expectedPath = expected == "stored" ? stored
        : expected == "answer"                        ? answerPath
                                                      : SettingsManager::getDefaultReportPath();

    auto& answerer = LumetraTest::ModalAnswerer::instance();
    runDialog([&](const DialogView& view) {
        QCOMPARE(view.pathEdit->text(), stored);
        view.tabs->setCurrentIndex(2);
        // A box is announced only where a refusal is due; in the other rows the list of records
        // must stay empty.
        if (!refusal.isEmpty())
            answerer.expectMessageBox();
        view.browse->click();

        QCOMPARE(chooserCalls.size(), 1);
        QCOMPARE(chooserCalls[0].parent, view.dialog);
        QCOMPARE(chooserCalls[0].title, QStringLiteral("Выберите папку для сохранения отчетов"));
        // The chooser opens at the stored folder if there is one, and at the home folder if it has
        // vanished.
        QCOMPARE(chooserCalls[0].startFolder, storedExists ? stored : QDir::homePath());
        QCOMPARE(answerer.pendingCount(), 0);
        if (refusal.isEmpty()) {
            QVERIFY(answerer.records().isEmpty());
        } else {
            QCOMPARE(answerer.records().size(), 1);
            const LumetraTest::MessageBoxRecord& box = answerer.records().front();
            QCOMPARE(box.title, QStringLiteral("Каталог отчетов"));
            QCOMPARE(box.text, QStringLiteral("В этот каталог нельзя сохранять отчеты:\n") + answerPath);
            QCOMPARE(box.informativeText, QStringLiteral("Причина: ") + refusal + ".");
            QCOMPARE(box.icon, QMessageBox::Warning);
        }

        QCOMPARE(view.pathEdit->text(), expectedPath);
        QCOMPARE(view.pathEdit->toolTip(), expectedPath);
        CLICK(view, QStringLiteral("Отмена"));
    });
    // Browsing writes nothing to the store.
    QCOMPARE(LumetraTest::readFile(settingsPath()), iniBefore);
    // Holds even where the field showed the default or the picked folder: without a save the store
    // keeps its old path, existing or not.
    QCOMPARE(settings->getReportsSavePath(), stored);
}

void TestSettingsDialog::fractionalRecordSizeIsTruncated()
{
    // As a hand-edited file may hold them.
    settings->setValue("Settings4X/string", 13.7);
    settings->setValue("Settings3X/int2", 19.99);

    runDialog([&](const DialogView& view) {
        // 13.7 rounded would be 14 and 19.99 would be 20, so these two values show that the
        // fraction is cut off.
        QCOMPARE(view.spin(0, "string")->value(), 13);
        QCOMPARE(view.spin(1, "int2")->value(), 19);
        // Two changes that cancel out: the field ends at the 19 it showed first, so the save has
        // to leave 19.99 alone.
        view.spin(1, "int2")->setValue(18);
        view.spin(1, "int2")->setValue(19);
        // A real change from 5 to 6, which shows that the save did take place and skipped the
        // other two on purpose.
        view.spin(0, "bool")->setValue(6);
        LumetraTest::ModalAnswerer::instance().expectMessageBox("Да");
        CLICK(view, QStringLiteral("Сохранить"));
    });
    // Shown truncated, but saved only where the user changed the field:
    // a value changed and changed back is not a change.
    QCOMPARE(openIni()->value("Settings4X/string").toDouble(), 13.7);
    QCOMPARE(openIni()->value("Settings3X/int2").toDouble(), 19.99);
    QCOMPARE(settings->getBases4X().value("string"), 13.7);
    QCOMPARE(settings->getBases3X().value("int2"), 19.99);
    // Read as text to see that a whole number is written without a decimal part.
    QCOMPARE(openIni()->value("Settings4X/bool").toString(), QStringLiteral("6"));
    QCOMPARE(settings->getBases4X().value("bool"), 6.0);
}

void TestSettingsDialog::twoDialogsInARowActIndependently()
{
    auto& answerer = LumetraTest::ModalAnswerer::instance();

    const int first = runDialog([&](const DialogView& view) {
        view.spin(0, "string")->setValue(20);
        answerer.expectMessageBox("Да");
        CLICK(view, QStringLiteral("Сохранить"));
    });
    QCOMPARE(first, int(QDialog::Accepted));
    QCOMPARE(settings->getBases4X().value("string"), 20.0);

    const int second = runDialog([&](const DialogView& view) {
        // A new dialog starts from the store as it is now.
        QCOMPARE(view.spin(0, "string")->value(), 20);
        view.spin(1, "bool")->setValue(99);
        // The reset works on the tab in front, so 4X is selected explicitly and the change on the
        // 3X tab survives.
        view.tabs->setCurrentIndex(0);
        CLICK(view, QStringLiteral("Сбросить"));
        // 13 comes from the registered default, not from the 20 that the first dialog saved. As it
        // differs from the stored value, the save has to write it.
        QCOMPARE(view.spin(0, "string")->value(), 13);
        QCOMPARE(view.spin(1, "bool")->value(), 99);
        answerer.expectMessageBox("Да");
        CLICK(view, QStringLiteral("Сохранить"));
        QVERIFY(!view.dialog->isVisible());
    });
    QCOMPARE(second, int(QDialog::Accepted));
    // One confirmation for each dialog: the records are cleared in init(), not between two runs.
    QCOMPARE(answerer.records().size(), 2);
    QCOMPARE(settings->getBases4X().value("string"), 13.0);
    QCOMPARE(settings->getBases3X().value("bool"), 99.0);
    QCOMPARE(openIni()->value("Settings4X/string").toInt(), 13);
}

void TestSettingsDialog::textsGoThroughTranslator()
{
    MarkingTranslator translator;
    // Installed before the dialog is built, because its captions are translated during
    // construction.
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // Takes the translator out again even when a check returns early. Being declared after it,
    // this guard is destroyed first, while the translator still exists.
    struct Uninstall {
        QTranslator* translator;
        ~Uninstall() { QCoreApplication::removeTranslator(translator); }
    } uninstall{&translator};

    SettingsDialog::setFolderChooser([&](QWidget* parent, const QString& title, const QString& startFolder) {
        chooserCalls.append({parent, title, startFolder});
        // Empty stands for a cancelled choice; only the title passed in is of interest here.
        return QString();
    });
    auto& answerer = LumetraTest::ModalAnswerer::instance();

    runDialog([&](const DialogView& view) {
        QCOMPARE(view.dialog->windowTitle(), QStringLiteral("EN Настройки"));
        QCOMPARE(view.tabs->tabText(0), QStringLiteral("EN 4X Формат"));
        QCOMPARE(view.tabs->tabText(1), QStringLiteral("EN 3X Формат"));
        QCOMPARE(view.tabs->tabText(2), QStringLiteral("EN Отчеты"));

        QStringList buttonTexts;
        for (QPushButton* button : view.bottomButtons())
            buttonTexts << button->text();
        QCOMPARE(buttonTexts, QStringList({"EN Сохранить", "EN Отмена", "EN Сбросить"}));

        // Gives an empty string when the field has no row or the row starts with something else,
        // so the comparison fails instead of the program crashing.
        auto labelOf = [](QWidget* field) {
            QLayout* row = rowOf(field);
            auto* label = row ? qobject_cast<QLabel*>(row->itemAt(0)->widget()) : nullptr;
            return label ? label->text() : QString();
        };
        QCOMPARE(labelOf(view.spin(0, "coef")), QStringLiteral("EN Коэффициент UTF-8 для \nсигналов типа string"));
        QCOMPARE(labelOf(view.spin(0, "keySectionSize")), QStringLiteral("EN Размер секции ключей \n"));
        QCOMPARE(labelOf(view.spin(1, "avgItemIdSize")),
                 QStringLiteral("EN Средний размер идентификатора \n(AvgItemIdSize)"));
        // The type labels come from the tables as they are.
        QCOMPARE(labelOf(view.spin(0, "int8")), QStringLiteral("int8/uint8/double:"));
        QCOMPARE(labelOf(view.pathEdit), QStringLiteral("EN Путь сохранения \nотчетов:"));

        auto* form = qobject_cast<QFormLayout*>(view.tabs->widget(1)->layout());
        QVERIFY(form && form->itemAt(2)->widget());
        auto* header = form->itemAt(2)->widget()->findChild<QLabel*>();
        QVERIFY(header);
        // The mark stands before the tag, which shows that the header is translated as one text
        // with its markup, not word by word.
        QCOMPARE(header->text(), QStringLiteral("EN <b>RecordSize по каждому типу данных - байт:</b>"));

        view.browse->click();
        QCOMPARE(chooserCalls.size(), 1);
        QCOMPARE(chooserCalls[0].title, QStringLiteral("EN Выберите папку для сохранения отчетов"));

        // The answerer is given the caption with its mark, as the box's buttons are translated
        // too.
        answerer.expectMessageBox("EN Нет");
        CLICK(view, QStringLiteral("EN Сохранить"));
        QCOMPARE(answerer.records().size(), 1);
        // A copy, so the checks do not depend on the answerer's list staying as it is.
        const LumetraTest::MessageBoxRecord box = answerer.records().first();
        QCOMPARE(box.title, QStringLiteral("EN Подтверждение сохранения"));
        QCOMPARE(box.text, QStringLiteral("EN Вы уверены, что хотите сохранить изменения?"));
        QVERIFY(box.buttons.contains("EN Да"));
        QVERIFY(view.dialog->isVisible());
    });
}

LUMETRA_TEST_MAIN(TestSettingsDialog)
#include "tst_settings_dialog.moc"
