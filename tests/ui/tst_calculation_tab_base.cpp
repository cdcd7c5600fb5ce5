/*
 * Builds a real 4X or 3X tab for each case, drives it through its methods and input widgets, and
 * compares what the widgets show with what the tab's model holds. TabView looks at the tab from
 * outside, while Probe replaces the calculator or reaches a member that has no button. A run is
 * judged by the model: its runFinished signal is counted and the report of the last run is read
 * back. Message boxes are answered by one shared ModalAnswerer, so an answer is queued before the
 * call that opens the box, and the shared object is reset before each test. Most tests are data
 * rows repeated for both formats, with the body handed to withTab as a generic lambda.
 */
#include "support/lumetra_test.h"
#include "ui/widgets/range_spin_box.h"

#include "ui/tabs/calculation_tab_3x.h"
#include "ui/tabs/calculation_tab_4x.h"
#include "ui/tab_view.h"
#include "core/memory_calculator.h"
#include "core/sizing_model.h"
#include "ui/widgets/tooltips_manager.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QWheelEvent>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

// Lets a test hand the run a calculator of its own, and reach the paging
// that no button can ask for.
template <typename Tab>
class Probe : public Tab {
public:
    using CalculationTabBase::loadSourceData;

    // Null means the tab keeps its own calculator. The pointer is not owned, so the object behind
    // it has to outlive the runs that use it.
    const MemoryCalculator* calculatorOverride = nullptr;

protected:
    const MemoryCalculator* getCalculator() const override
    {
        // Read at each call, so a test can set the override after the tab is built and the next
        // run picks it up.
        return calculatorOverride ? calculatorOverride : Tab::getCalculator();
    }
};

// Changes the run settings the tab's model holds, as the window does with the stored ones.
template <typename Edit>
void editRunSettings(CalculationTabBase& tab, Edit edit)
{
    // Works on a copy: the model sees nothing until setInputs hands the whole set back. Sources
    // and interval travel along unchanged, so an edit touches the settings alone.
    FormatInputs inputs = tab.getModel()->inputs(tab.format());
    edit(inputs.settings);
    tab.getModel()->setInputs(inputs);
}

// A calculator that fails with whatever the test asks for.
class FailingCalculator : public MemoryCalculator {
public:
    // Chooses whether the thrown object derives from std::exception. The tab answers the two kinds
    // with different message texts, so each needs its own case.
    enum class Failure { StdException, Unknown };
    explicit FailingCalculator(Failure failure)
        : failure_(failure)
    {
    }

    using MemoryCalculator::calculateWithReport;
    // Declaring this override would hide the base's other overloads of the same name; the using
    // declaration above keeps them callable. The report is left untouched, since both paths throw
    // before filling it.
    void calculateWithReport(CalculationReport&, const SourceConfig&, const DatabaseConfig&) const override
    {
        if (failure_ == Failure::StdException)
            throw std::runtime_error("disk model exploded");
        // An int does not derive from std::exception, so a handler for that type passes it by and
        // a catch-all handler is needed to stop it.
        throw 42;
    }
    // The same object is also handed to 3X tabs. The fixed version does no harm there, because a
    // throwing run leaves no report whose version could be compared.
    std::string getVersion() const override { return "4X"; }

private:
    Failure failure_;
};

// One data-type row of a source built by a test.
struct RowValues {
    // The type's key as used in the tab's tables and in widget names, such as "int8" for the
    // widget "count_int8".
    QString key;
    int count = 0;
    double frequency = 0.0;
    // Has a meaning for the "string" type alone; the metrics rows also set it on a "bool" to show
    // that it is ignored there.
    int stringLength = 0;
};
using RowList = QVector<RowValues>;

const QString kConfirmTitle = QStringLiteral("Подтверждение удаления");
const QString kConfirmText = QStringLiteral("Вы уверены, что хотите удалить все источники, кроме первого?");
const QString kSourceMessage = QStringLiteral("Отрицательные или нулевые значения недопустимы");
// Expected twice in the same failure: as the text of the message box and as the tail of the logged
// line.
const QString kNonFiniteMessage =
    QStringLiteral("Результат расчёта не является конечным числом: проверьте введённые значения и настройки.");

// Folds the state of five buttons into one string, so a single comparison covers them all and a
// mismatch prints which ones differ. Names come in a fixed order, whatever order the buttons were
// enabled in: on the last of several sources the result is "prev,add,remove,removeAll", and with a
// single source it is "add".
QString enabledButtons(QPushButton* prev, QPushButton* next, QPushButton* add, QPushButton* remove,
                       QPushButton* removeAll)
{
    QStringList names;
    if (prev->isEnabled())
        names << "prev";
    if (next->isEnabled())
        names << "next";
    if (add->isEnabled())
        names << "add";
    if (remove->isEnabled())
        names << "remove";
    if (removeAll->isEnabled())
        names << "removeAll";
    return names.join(',');
}

QString describeEntry(const DataTypeInfo& entry)
{
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(QString::fromStdString(entry.name))
        .arg(entry.count)
        .arg(entry.recordSize)
        .arg(entry.frequency)
        .arg(entry.stringLength);
}

// Sends one notch upwards, 120 units of angle delta, to the middle of the widget. sendEvent
// delivers synchronously and passes through installed event filters, so the effect can be checked
// right after the call, and the event may live on the stack.
void sendWheel(QWidget* widget)
{
    const QPointF centre(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(centre, widget->mapToGlobal(centre.toPoint()), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

} // namespace

// Lets addColumn and QFETCH carry the rows inside a QVariant. It has to stand at global scope,
// after the namespace closes and before the first use of the type in a data column.
Q_DECLARE_METATYPE(RowList)

class TestCalculationTabBase : public QObject {
    Q_OBJECT

private:
    // Runs body with a fresh tab of the given format ("4X" or "3X") and its widgets.
    template <typename Body>
    void withTab(const QString& format, Body&& body)
    {
        // Any text other than "4X" builds a 3X tab. The body is compiled once per tab type, which
        // is why the tests write "tab.template findChild" on it. A failed QCOMPARE inside the body
        // returns from the lambda, not from the test method, so statements placed after withTab
        // would still run; the tests here keep withTab last for that reason to hold no surprise.
        if (format == "4X") {
            // The tab is declared before the view that refers to it, so the view is destroyed
            // first.
            Probe<CalculationTab4X> tab;
            TabView view(tab);
            body(tab, view);
        } else {
            Probe<CalculationTab3X> tab;
            TabView view(tab);
            body(tab, view);
        }
    }

    // Qt Test finds data by the slot name plus "_data", so each test that runs once per format has
    // its own small slot calling this helper.
    static void addFormatRows()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("4X") << "4X";
        QTest::newRow("3X") << "3X";
    }

private slots:
    void initTestCase()
    {
        // QSignalSpy keeps signal arguments as QVariant and needs the type registered at run time.
        // It is done once before the first test, as runReachesTheModel reads the format back from
        // the recorded signal.
        qRegisterMetaType<StorageFormat>();
    }

    // Runs before each data row as well as each plain test. Tests compare the number of recorded
    // boxes with what one row caused, so boxes or queued answers left by an earlier row that
    // stopped halfway must not be counted.
    void init() { LumetraTest::ModalAnswerer::instance().reset(); }

    void newTab_data() { addFormatRows(); }
    void newTab()
    {
        QFETCH(QString, format);
        withTab(format, [&](auto&, TabView& view) {
            QCOMPARE(view.sourceCount->text(), QStringLiteral("Источник 1 из 1"));
            QCOMPARE(view.sourceGroup->title(), QStringLiteral("Источник 1"));
            // With one source there is nowhere to page and nothing that may be removed, which
            // leaves adding as the one enabled action.
            QCOMPARE(enabledButtons(view.prev, view.next, view.add, view.remove, view.removeAll),
                     QStringLiteral("add"));
            QCOMPARE(view.sources().size(), 1);
            QCOMPARE(view.shownIndex(), 0);
            QCOMPARE(view.sources().first().number, 1);

            // A new source holds 1000 "int8" signals at 100 records/s and nothing else.
            const auto& values = view.sources().first().dataTypes;
            QCOMPARE(values.size(), 6);
            for (auto it = values.cbegin(); it != values.cend(); ++it) {
                QCOMPARE(it->count, it.key() == "int8" ? 1000 : 0);
                // The untouched types start at 1 record/s rather than 0, because the frequency
                // inputs do not accept zero; a count of 0 is what switches a type off.
                QCOMPARE(it->frequency, it.key() == "int8" ? 100.0 : 1.0);
            }
            // The widgets are checked apart from the stored values, since a new source could be
            // stored correctly and still be shown wrongly.
            QCOMPARE(view.count("int8")->value(), 1000);
            QCOMPARE(view.frequency("int8")->value(), 100.0);
        });
    }

    // The navigation row: object names, tooltips and icon sizes of the five buttons, left to right.
    void navigationButtons_data() { addFormatRows(); }
    void navigationButtons()
    {
        QFETCH(QString, format);
        withTab(format, [&](auto&, TabView& view) {
            const QList<QPushButton*> buttons = {view.prev, view.next, view.add, view.remove, view.removeAll};
            const QStringList names = {"prev", "next", "add", "delete", "delete"};
            const std::string keys[] = {"btnPreviousSource", "btnNextSource", "btnAddSource", "btnRemoveSource",
                                        "btnRemoveSources"};
            // The keys that do the same are named after the text.
            const QStringList shortcuts = {" (Ctrl+PgUp)", " (Ctrl+PgDn)", " (Alt+Insert)", " (Alt+Delete)", ""};
            const int iconSizes[] = {20, 20, 16, 16, 24};
            for (int i = 0; i < buttons.size(); ++i) {
                // The last two buttons share the object name "delete", so a lookup by name cannot
                // tell them apart; here their place in the list does.
                QCOMPARE(buttons[i]->objectName(), names[i]);
                QCOMPARE(buttons[i]->toolTip(), TooltipsManager::getTooltip(keys[i]) + shortcuts[i]);
                QVERIFY(!buttons[i]->toolTip().isEmpty());
                QCOMPARE(buttons[i]->iconSize(), QSize(iconSizes[i], iconSizes[i]));
                QVERIFY(!buttons[i]->icon().isNull());
            }
            // The count label sits left of the buttons in the same row.
            auto* row = view.sourceCount->parentWidget();
            QCOMPARE(view.prev->parentWidget(), row);
        });
    }

    // Each row is a script of actions on a new tab, followed by the state expected at the end. The
    // count label gives the position in the list, while the group title gives the source's own
    // number, and the two drift apart after a removal. A "removeAll:" action carries the caption
    // of the button that answers the confirmation.
    void sourceList_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QString>("countLabel");
        QTest::addColumn<QString>("groupTitle");
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<QString>("enabled");

        struct Case {
            const char* name;
            QStringList actions;
            const char* countLabel;
            const char* groupTitle;
            QList<int> numbers;
            const char* enabled;
        };
        // Numbers follow the source, not its position. For "remove shown middle source", two adds
        // give 1, 2, 3 with 3 shown; paging back shows 2; removing it leaves 1, 3 and shows the
        // one that moved into its place, so the label says 2 of 2 and the title says 3. A later
        // add takes 4, not the freed 2. Removing all starts over: the remaining source is numbered
        // 1 even if it was 2 before, and the next add gives 2.
        const Case cases[] = {
            {"add three", {"add", "add", "add"}, "Источник 4 из 4", "Источник 4", {1, 2, 3, 4},
             "prev,add,remove,removeAll"},
            {"page back to first", {"add", "add", "add", "prev", "prev", "prev"}, "Источник 1 из 4", "Источник 1",
             {1, 2, 3, 4}, "next,add,remove,removeAll"},
            {"page forward again", {"add", "add", "prev", "prev", "next"}, "Источник 2 из 3", "Источник 2",
             {1, 2, 3}, "prev,next,add,remove,removeAll"},
            {"prev at first is ignored", {"add", "prev", "prev"}, "Источник 1 из 2", "Источник 1", {1, 2},
             "next,add,remove,removeAll"},
            {"next at last is ignored", {"add", "next"}, "Источник 2 из 2", "Источник 2", {1, 2},
             "prev,add,remove,removeAll"},
            {"remove shown middle source", {"add", "add", "prev", "remove"}, "Источник 2 из 2", "Источник 3",
             {1, 3}, "prev,add,remove,removeAll"},
            {"remove last source", {"add", "add", "remove"}, "Источник 2 из 2", "Источник 2", {1, 2},
             "prev,add,remove,removeAll"},
            {"remove first of two", {"add", "prev", "remove"}, "Источник 1 из 1", "Источник 2", {2}, "add"},
            {"remove first of two, then remove all", {"add", "prev", "remove", "removeAll:Да"}, "Источник 1 из 1",
             "Источник 1", {1}, "add"},
            {"remove the only source is refused", {"remove"}, "Источник 1 из 1", "Источник 1", {1}, "add"},
            {"numbers are not reused after removal", {"add", "add", "prev", "remove", "add"}, "Источник 3 из 3",
             "Источник 4", {1, 3, 4}, "prev,add,remove,removeAll"},
            {"remove all answered no", {"add", "add", "prev", "removeAll:Нет"}, "Источник 2 из 3", "Источник 2",
             {1, 2, 3}, "prev,next,add,remove,removeAll"},
            {"remove all answered yes", {"add", "add", "removeAll:Да"}, "Источник 1 из 1", "Источник 1", {1},
             "add"},
            {"add after remove all", {"add", "add", "removeAll:Да", "add"}, "Источник 2 из 2", "Источник 2", {1, 2},
             "prev,add,remove,removeAll"},
        };
        // The list of cases is shared, so both formats must treat the source list in exactly the
        // same way.
        for (const char* format : {"4X", "3X"}) {
            for (const Case& c : cases) {
                QTest::addRow("%s %s", format, c.name) << QString(format) << c.actions << QString(c.countLabel)
                                                       << QString(c.groupTitle) << c.numbers << QString(c.enabled);
            }
        }
    }

    void sourceList()
    {
        QFETCH(QString, format);
        QFETCH(QStringList, actions);
        QFETCH(QString, countLabel);
        QFETCH(QString, groupTitle);
        QFETCH(QList<int>, numbers);
        QFETCH(QString, enabled);

        withTab(format, [&](auto& tab, TabView& view) {
            int confirmations = 0;
            for (const QString& action : actions) {
                if (action == "add") {
                    view.add->click();
                } else if (action == "remove") {
                    // The tab's method is called instead of clicking the button. click() does
                    // nothing on a disabled button, so cases such as paging back at the first
                    // source or removing the last remaining one would never reach the tab's own
                    // check.
                    tab.removeSourceGroup();
                } else if (action == "prev") {
                    tab.showPreviousSource();
                } else if (action == "next") {
                    tab.showNextSource();
                } else if (action.startsWith("removeAll:")) {
                    // The answer is queued first because the next call shows the box and the test
                    // cannot act until it is closed. section(':', 1) takes what follows the colon,
                    // so "removeAll:Да" presses "Да".
                    LumetraTest::ModalAnswerer::instance().expectMessageBox(action.section(':', 1));
                    tab.removeAllSources();
                    ++confirmations;
                }
            }

            QCOMPARE(view.sourceCount->text(), countLabel);
            QCOMPARE(view.sourceGroup->title(), groupTitle);
            QCOMPARE(view.sourceNumbers(), numbers);
            QCOMPARE(enabledButtons(view.prev, view.next, view.add, view.remove, view.removeAll),
                     enabled);

            const auto& records = LumetraTest::ModalAnswerer::instance().records();
            // One box per remove-all and none for other actions, so a plain removal must not ask.
            // The box appears even when a single source is left and the button for it is disabled,
            // as in the row that removes the first of two and then all.
            QCOMPARE(records.size(), confirmations);
            // A queued answer still pending would mean that a confirmation was expected and did
            // not appear.
            QCOMPARE(LumetraTest::ModalAnswerer::instance().pendingCount(), 0);
            for (const auto& record : records) {
                QCOMPARE(record.title, kConfirmTitle);
                QCOMPARE(record.text, kConfirmText);
                QCOMPARE(record.icon, QMessageBox::Question);
                QCOMPARE(record.buttons, QStringList({"Да", "Нет"}));
                QVERIFY(record.hadParent);
            }
        });
    }

    void removeAllEscapeKeepsSources()
    {
        Probe<CalculationTab4X> tab;
        TabView view(tab);
        tab.addSourceGroup();
        tab.addSourceGroup();
        // Shows that the box really opened. Without this flag the test would also pass if
        // remove-all did nothing, since the sources stay the same in both cases.
        bool answered = false;
        LumetraTest::ModalAnswerer::instance().expect("confirmation", [&answered](QWidget* box) {
            answered = true;
            QTest::keyClick(box, Qt::Key_Escape);
        });
        tab.removeAllSources();
        QVERIFY(answered);
        QCOMPARE(view.sourceNumbers(), QList<int>({1, 2, 3}));
    }

    // Every edit reaches the model at once, so remove-all keeps what the
    // user typed into source 1 even without paging.
    void removeAllKeepsEditsOfFirstSource()
    {
        // Source 1 is edited while it is shown and is not paged away before the removal, so the
        // value 55 has had no page change that could have stored it. It is then looked for in the
        // widget, in the view's list and in the model.
        Probe<CalculationTab3X> tab;
        TabView view(tab);
        tab.addSourceGroup();
        tab.showPreviousSource();
        view.count("int8")->setValue(55);
        LumetraTest::ModalAnswerer::instance().expectMessageBox("Да");
        tab.removeAllSources();
        QCOMPARE(view.count("int8")->value(), 55);
        QCOMPARE(view.sources().first().dataTypes.value("int8").count, 55);
        QCOMPARE(tab.getModel()->inputs(StorageFormat::Format3X).sources.size(), 1);
        QCOMPARE(tab.getModel()->inputs(StorageFormat::Format3X).sources.first().dataTypes.value("int8").count, 55);
    }

    void sourceLimit()
    {
        Probe<CalculationTab4X> tab;
        TabView view(tab);
        QCOMPARE(InputRanges::kMaxSources, 40);
        // A new tab already has one source, so 39 additions reach the limit of 40.
        for (int i = 0; i < 39; ++i)
            tab.addSourceGroup();
        QCOMPARE(view.sources().size(), 40);
        QVERIFY(!view.add->isEnabled());
        QCOMPARE(view.sourceCount->text(), QStringLiteral("Источник 40 из 40"));

        // Called directly, as the disabled button would swallow a click. At the limit the call
        // must change neither the list nor the source shown.
        tab.addSourceGroup();
        QCOMPARE(view.sources().size(), 40);
        QCOMPARE(view.sources().last().number, 40);
        QCOMPARE(view.sourceGroup->title(), QStringLiteral("Источник 40"));

        // Room again after a removal; numbering continues where it was.
        tab.removeSourceGroup();
        QVERIFY(view.add->isEnabled());
        tab.addSourceGroup();
        // Removing number 40 leaves 39 sources, and the next one becomes 41: the freed number is
        // not given out again, although the list is back at 40 entries. A source's number can
        // therefore exceed the limit on how many there are.
        QCOMPARE(view.sources().last().number, 41);
    }

    void loadMissingSourceIsLogged()
    {
        Probe<CalculationTab3X> tab;
        TabView view(tab);
        tab.addSourceGroup();
        // One pattern covers both calls, but each ignoreMessage consumes a single message, so it
        // is registered twice. An expected message that never arrives fails the test, which makes
        // this a check that both calls warn. Registration has to come before the calls.
        const QRegularExpression warning(
            QStringLiteral("^Попытка загрузить несуществующий источник с индексом: (5|-1)$"));
        QTest::ignoreMessage(QtWarningMsg, warning);
        QTest::ignoreMessage(QtWarningMsg, warning);
        tab.loadSourceData(5);
        tab.loadSourceData(-1);
        // Both bad indexes, one past the end and one negative, leave the second source shown as
        // before.
        QCOMPARE(view.shownIndex(), 1);
        QCOMPARE(view.sourceCount->text(), QStringLiteral("Источник 2 из 2"));
    }

    void valuesSurvivePaging_data() { addFormatRows(); }
    void valuesSurvivePaging()
    {
        QFETCH(QString, format);
        withTab(format, [&](auto& tab, TabView& view) {
            // The values are chosen to differ from the defaults, for instance 12.5 against 100.0
            // and 4 against 1, so a source that was reset instead of restored cannot pass.
            view.count("string")->setValue(5);
            view.length("string")->setValue(33);
            view.frequency("int8")->setValue(12.5);
            view.redundancy->setValue(4);
            view.alarms->setChecked(true);
            view.alarmFrequency->setValue(7.5);
            view.alarmSize->setValue(250.0);

            tab.addSourceGroup();
            // The new source starts from the table defaults, with alarm history off.
            QCOMPARE(view.count("string")->value(), 0);
            QCOMPARE(view.frequency("int8")->value(), 100.0);
            QCOMPARE(view.redundancy->value(), 1);
            QVERIFY(!view.alarms->isChecked());
            QVERIFY(!view.alarmFrequency->isEnabled());
            // A mark on the second source that checks the other direction: source 1 must still
            // show 0 here after paging back, and 9 must return when paging forward.
            view.count("bool")->setValue(9);

            tab.showPreviousSource();
            QCOMPARE(view.count("string")->value(), 5);
            QCOMPARE(view.length("string")->value(), 33);
            QCOMPARE(view.frequency("int8")->value(), 12.5);
            QCOMPARE(view.count("bool")->value(), 0);
            QCOMPARE(view.redundancy->value(), 4);
            QVERIFY(view.alarms->isChecked());
            QVERIFY(view.alarmFrequency->isEnabled());
            QVERIFY(view.alarmSize->isEnabled());
            QCOMPARE(view.alarmFrequency->value(), 7.5);
            QCOMPARE(view.alarmSize->value(), 250.0);

            // Read by position while source 1 is shown, so the stored copy and the widgets are
            // compared for the same source.
            const auto& stored = view.sources().at(0);
            QCOMPARE(stored.dataTypes.value("string").count, 5);
            QCOMPARE(stored.dataTypes.value("string").stringLength, 33);
            QCOMPARE(stored.alarmFrequency, 7.5);
            QCOMPARE(stored.alarmSize, 250.0);

            tab.showNextSource();
            QCOMPARE(view.count("bool")->value(), 9);
        });
    }

    void removedValuesAreGone()
    {
        Probe<CalculationTab3X> tab;
        TabView view(tab);
        tab.addSourceGroup();
        // The 77 belongs to source 2, which is then removed. The source added next takes the same
        // position under a new number and must start at 0, so values may not be left behind in the
        // widgets or kept by position.
        view.count("bool")->setValue(77);
        tab.removeSourceGroup();
        tab.addSourceGroup();
        QCOMPARE(view.count("bool")->value(), 0);
        for (const auto& source : view.sources())
            QCOMPARE(source.dataTypes.value("bool").count, 0);
    }

    // With alarm history off a source keeps the alarm values last entered
    // (shown disabled); only the calculation takes 0 for them.
    void alarmValuesSurviveHistoryOff_data() { addFormatRows(); }
    void alarmValuesSurviveHistoryOff()
    {
        QFETCH(QString, format);
        withTab(format, [&](auto& tab, TabView& view) {
            view.alarms->setChecked(true);
            QVERIFY(view.alarmFrequency->isEnabled());
            QVERIFY(view.alarmSize->isEnabled());
            view.alarmFrequency->setValue(3.0);
            view.alarmSize->setValue(250.0);
            view.alarms->setChecked(false);
            QVERIFY(!view.alarmFrequency->isEnabled());
            QVERIFY(!view.alarmSize->isEnabled());

            // Adding a source and paging back makes the tab fill its widgets again from the stored
            // source, which shows that the values were kept there and not just left standing in
            // the disabled inputs.
            tab.addSourceGroup();
            tab.showPreviousSource();
            const auto& stored = view.sources().at(0);
            QVERIFY(!stored.alarmsEnabled);
            QCOMPARE(stored.alarmFrequency, 3.0);
            QCOMPARE(stored.alarmSize, 250.0);
            QCOMPARE(view.alarmFrequency->value(), 3.0);
            QCOMPARE(view.alarmSize->value(), 250.0);
            QVERIFY(!view.alarmFrequency->isEnabled());
            QVERIFY(!view.alarmSize->isEnabled());

            QSignalSpy runs(tab.getModel(), &SizingModel::runFinished);
            tab.performCalculation();
            // Besides counting the run, this guards the next line: QCOMPARE leaves the body on a
            // mismatch, so lastRun is not dereferenced when no run was made.
            QCOMPARE(runs.count(), 1);
            const CalculationReport& report = tab.getModel()->lastRun(tab.format())->report;
            QVERIFY(!report.sources.front().alarmsEnabled);
            // The report has 0 while the stored source still has 3.0 and 250.0. The zeros belong
            // to the calculation's input and must not be written back to the source.
            QCOMPARE(report.sources.front().alarmFrequency, 0.0);
            QCOMPARE(report.sources.front().avgAlarmDataSize, 0.0);

            view.alarms->setChecked(true);
            QCOMPARE(view.alarmFrequency->value(), 3.0);
            QCOMPARE(view.alarmSize->value(), 250.0);
        });
    }

    void rowInputs_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("maxStringLength");
        QTest::addColumn<int>("defaultStringLength");
        QTest::addColumn<int>("inputCount");
        // Inputs: six counts, six frequencies, one string length, redundancy,
        // two alarm inputs, then the format's parameter spin boxes.
        QTest::newRow("4X") << "4X" << 10000 << 10 << 6 + 6 + 1 + 1 + 2 + 3;
        // The sums give 19 inputs for 4X and 21 for 3X. The formats differ by their parameter
        // boxes alone, and a new input on either tab means changing its sum here.
        QTest::newRow("3X") << "3X" << 1000 << 20 << 6 + 6 + 1 + 1 + 2 + 5;
    }
    void rowInputs()
    {
        QFETCH(QString, format);
        QFETCH(int, maxStringLength);
        QFETCH(int, defaultStringLength);
        QFETCH(int, inputCount);
        withTab(format, [&](auto& tab, TabView& view) {
            QStringList keys;
            // Strips the six characters of "count_", so "count_int8" becomes "int8". Finding the
            // rows by name also catches a type that was added or dropped.
            for (const QSpinBox* count : tab.template findChildren<QSpinBox*>(QRegularExpression("^count_")))
                keys << count->objectName().mid(6);
            // findChildren returns widgets in the order of the object tree, so the keys are sorted
            // to match the alphabetical list.
            keys.sort();
            QCOMPARE(keys, QStringList({"bool", "int1", "int2", "int4", "int8", "string"}));
            for (const QString& key : qAsConst(keys)) {
                QCOMPARE(view.count(key)->minimum(), 0);
                QCOMPARE(view.count(key)->maximum(), 10000000);
                // A count may be zero but a frequency may not: its lowest value is the smallest
                // step that six decimals can show.
                QCOMPARE(view.frequency(key)->minimum(), 0.000001);
                QCOMPARE(view.frequency(key)->maximum(), 1000.0);
                // inputRange belongs to RangeDoubleSpinBox, while the view returns the plain Qt
                // type. static_cast does not check this at run time, so the frequency inputs have
                // to be built as that class.
                QCOMPARE(static_cast<RangeDoubleSpinBox*>(view.frequency(key))->inputRange().decimals, 6);
                QCOMPARE(tab.template findChild<QSpinBox*>("length_" + key) != nullptr, key == "string");
            }
            QSpinBox* length = view.length("string");
            QCOMPARE(length->minimum(), 1);
            QCOMPARE(length->maximum(), maxStringLength);
            QCOMPARE(length->value(), defaultStringLength);

            QCOMPARE(view.redundancy->minimum(), 1);
            QCOMPARE(view.redundancy->maximum(), 10);
            for (QDoubleSpinBox* alarm : {view.alarmFrequency, view.alarmSize}) {
                // The two alarm inputs share the upper limit but not the precision: the frequency
                // goes down to 0.000001 with six decimals, the size starts at 1 with two.
                const bool frequency = alarm == view.alarmFrequency;
                QCOMPARE(alarm->minimum(), frequency ? 0.000001 : 1.0);
                QCOMPARE(alarm->maximum(), 10000.0);
                QCOMPARE(static_cast<RangeDoubleSpinBox*>(alarm)->inputRange().decimals, frequency ? 6 : 2);
            }

            // Every input of the tab shares the same look and behaviour.
            const auto spinBoxes = tab.template findChildren<QAbstractSpinBox*>();
            // The common base class finds integer and decimal boxes alike, so an input without one
            // of the expected names is still counted.
            QCOMPARE(spinBoxes.size(), inputCount);
            for (QAbstractSpinBox* box : spinBoxes) {
                QCOMPARE(box->width(), 180);
                QCOMPARE(box->minimumWidth(), 180);
                QCOMPARE(box->maximumWidth(), 180);
                QCOMPARE(box->focusPolicy(), Qt::StrongFocus);
                QCOMPARE(box->contextMenuPolicy(), Qt::NoContextMenu);
                QCOMPARE(box->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
                QCOMPARE(box->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
                // Read by property name because QAbstractSpinBox has no suffix of its own; the
                // lookup goes through the actual class of the box.
                QVERIFY(box->property("suffix").toString().isEmpty());
            }
        });
    }

    void wheelLeavesValuesAlone_data() { addFormatRows(); }
    void wheelLeavesValuesAlone()
    {
        QFETCH(QString, format);
        withTab(format, [&](auto& tab, TabView& view) {
            tab.resize(860, 900);
            tab.show();
            QVERIFY(QTest::qWaitForWindowExposed(&tab));
            // A disabled widget ignores the wheel anyway, so the alarm inputs, and redundancy on
            // the next line, are enabled to make their checks mean something.
            view.alarms->setChecked(true);
            view.redundancy->setEnabled(true);

            const auto spinBoxes = tab.template findChildren<QAbstractSpinBox*>();
            for (QAbstractSpinBox* box : spinBoxes) {
                // The text is compared instead of a value, as that works for integer and decimal
                // boxes through the shared base class.
                const QString before = box->text();
                sendWheel(box);
                QCOMPARE(box->text(), before);
            }
            for (QComboBox* combo : tab.template findChildren<QComboBox*>()) {
                const int before = combo->currentIndex();
                sendWheel(combo);
                QCOMPARE(combo->currentIndex(), before);
            }

            // The same event does change an input without the filter, so the
            // checks above are not vacuous.
            QSpinBox* count = view.count("bool");
            // The filter object is found as a child of the tab. Once it is taken off this one box,
            // the notch that was swallowed before raises the default count from 0 to 1.
            count->removeEventFilter(tab.template findChild<WheelEventFilter*>());
            sendWheel(count);
            QCOMPARE(count->value(), 1);
        });
    }

    // Each row describes one source and the totals expected for it. Rows with a count above zero
    // add count to the signals, count times record size to the total size, and count times
    // frequency to the total frequency; the average is total size over signals. The entries list
    // the data types in the form describeEntry builds.
    void metrics_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("intervalIndex"); // 4X only; -1 keeps the default
        QTest::addColumn<int>("coef");
        QTest::addColumn<double>("int8RecordSize"); // 0 keeps the table value
        QTest::addColumn<RowList>("rows");
        QTest::addColumn<int>("totalSignals");
        QTest::addColumn<double>("totalRecordSize");
        QTest::addColumn<double>("totalFrequency");
        QTest::addColumn<double>("avgRecordSize");
        QTest::addColumn<QStringList>("entries");

        const RowList defaults = {{"int8", 1000, 100.0, 0}};
        // Counts are zero but the other fields are not, so a total that forgets to weight by count
        // would show up as something other than 0.
        const RowList allZero = {{"string", 0, 5.0, 30}, {"bool", 0, 2.0, 0}, {"int1", 0, 1.0, 0},
                                 {"int2", 0, 1.0, 0},    {"int4", 0, 1.0, 0}, {"int8", 0, 100.0, 0}};

        // 1000 signals of 16 bytes each would be a total of 16000, 1000 times 100 records/s gives
        // 100000, and 16000 over 1000 gives back the average of 16.
        QTest::newRow("4X default source") << "4X" << -1 << 1 << 0.0 << defaults << 1000 << 16000.0 << 100000.0
                                           << 16.0 << QStringList{"int8/uint8/double|1000|16|100|0"};
        // Same source as the row above with the first interval chosen: the record shrinks from 16
        // to 15, and the total follows to 15000. The interval is thus part of the record size in
        // 4X.
        QTest::newRow("4X default source, < ~250 мс")
            << "4X" << 0 << 1 << 0.0 << defaults << 1000 << 15000.0 << 100000.0 << 15.0
            << QStringList{"int8/uint8/double|1000|15|100|0"};
        QTest::newRow("3X default source") << "3X" << -1 << 1 << 0.0 << defaults << 1000 << 25000.0 << 100000.0
                                           << 25.0 << QStringList{"int8/uint8/dooble|1000|25|100|0"};
        // The string part grows with length times coefficient: 2 times 20 is 40 of the 61. The
        // mixed row further down has length 10 with coefficient 1 and gives 31, so both leave the
        // same 21 for the rest of the record.
        QTest::newRow("3X strings, coefficient 2")
            << "3X" << -1 << 2 << 0.0 << RowList{{"string", 10, 2.0, 20}} << 10 << 610.0 << 20.0 << 61.0
            << QStringList{"string|10|61|2|20"};
        QTest::newRow("4X strings, coefficient 2")
            << "4X" << -1 << 2 << 0.0 << RowList{{"string", 10, 2.0, 20}} << 10 << 560.0 << 20.0 << 56.0
            << QStringList{"string|10|56|2|20"};
        QTest::newRow("rows with count 0 are skipped")
            << "3X" << -1 << 1 << 0.0 << RowList{{"string", 0, 5.0, 30}, {"bool", 0, 3.0, 0}, {"int8", 1000, 100.0, 0}}
            << 1000 << 25000.0 << 100000.0 << 25.0 << QStringList{"int8/uint8/dooble|1000|25|100|0"};
        // With no signals the average cannot be a division by the count, so a fallback is expected
        // instead of 0 or NaN. It depends on the format and, in 4X, on the interval: 12 by
        // default, 14 with the fourth interval, and 25 in 3X, where a source without any rows
        // gives the same.
        QTest::newRow("4X all counts 0") << "4X" << -1 << 1 << 0.0 << allZero << 0 << 0.0 << 0.0 << 12.0
                                         << QStringList{};
        QTest::newRow("4X all counts 0, > ~4.5 ч")
            << "4X" << 3 << 1 << 0.0 << allZero << 0 << 0.0 << 0.0 << 14.0 << QStringList{};
        QTest::newRow("3X all counts 0") << "3X" << -1 << 1 << 0.0 << allZero << 0 << 0.0 << 0.0 << 25.0
                                         << QStringList{};
        QTest::newRow("3X empty source") << "3X" << -1 << 1 << 0.0 << RowList{} << 0 << 0.0 << 0.0 << 25.0
                                         << QStringList{};
        // A stored size of 20 comes out as 23, so the setting replaces the table's value but 4X
        // still adds its own part on top.
        QTest::newRow("4X int8 record size from the settings")
            << "4X" << -1 << 1 << 20.0 << defaults << 1000 << 23000.0 << 100000.0 << 23.0
            << QStringList{"int8/uint8/double|1000|23|100|0"};
        // Sizes: 5 × 31 + 100 × 17 + 1000 × 25 = 155 + 1700 + 25000 = 26855. Frequencies: 5 × 1 +
        // 100 × 2 + 1000 × 100 = 100205. The source lists int8 first, yet the entries come out
        // with the string first, in table order.
        QTest::newRow("3X mixed rows in table order")
            << "3X" << -1 << 1 << 0.0
            << RowList{{"int8", 1000, 100.0, 0}, {"bool", 100, 2.0, 0}, {"string", 5, 1.0, 10}} << 1105 << 26855.0
            << 100205.0 << 26855.0 / 1105
            << QStringList{"string|5|31|1|10", "bool|100|17|2|0", "int8/uint8/dooble|1000|25|100|0"};
        // Length 50 and coefficient 3 would add 150 to a string, but the bool keeps the 17 it has
        // in the mixed row, and its entry reports length 0.
        QTest::newRow("string length counts only for the string type")
            << "3X" << -1 << 3 << 0.0 << RowList{{"bool", 1, 1.0, 50}} << 1 << 17.0 << 1.0 << 17.0
            << QStringList{"bool|1|17|1|0"};
    }

    void metrics()
    {
        QFETCH(QString, format);
        QFETCH(int, intervalIndex);
        QFETCH(int, coef);
        QFETCH(double, int8RecordSize);
        QFETCH(RowList, rows);
        QFETCH(int, totalSignals);
        QFETCH(double, totalRecordSize);
        QFETCH(double, totalFrequency);
        QFETCH(double, avgRecordSize);
        QFETCH(QStringList, entries);

        withTab(format, [&](auto& tab, TabView&) {
            if (intervalIndex >= 0) {
                auto* combo = tab.template findChild<QComboBox*>();
                QVERIFY(combo);
                // Set through the tab's own combo box, so the row also depends on the tab passing
                // the choice on to its model, from where the inputs are read below.
                combo->setCurrentIndex(intervalIndex);
            }
            editRunSettings(tab, [&](RunSettings& settings) {
                settings.coefString = coef;
                if (int8RecordSize > 0)
                    settings.recordSizes["int8"] = int8RecordSize;
            });

            // Built by hand and never added to the tab. Number 7 cannot be mistaken for a list
            // position here, so the check on sourceIndex shows that the number itself is carried
            // into the entries.
            SourceInputs source;
            source.number = 7;
            for (const RowValues& row : rows)
                source.dataTypes.insert(row.key, {row.count, row.frequency, row.stringLength});

            // The interval and the settings as the tab left them in the model.
            const FormatInputs& inputs = tab.getModel()->inputs(tab.format());
            // Calls the calculation of the metrics directly, without a run, so the calculator
            // takes no part in these numbers.
            const auto [metrics, dataTypes] = SizingCalculation::sourceMetrics(inputs, source);
            QCOMPARE(metrics.totalSignals, totalSignals);
            QCOMPARE(metrics.totalRecordSize, totalRecordSize);
            QCOMPARE(metrics.totalFrequency, totalFrequency);
            // QCOMPARE on doubles allows a tiny relative difference, which lets quotients such as
            // 26855 / 1105 be compared without matching the last bit.
            QCOMPARE(metrics.avgRecordSize, avgRecordSize);

            QStringList described;
            for (const DataTypeInfo& entry : dataTypes) {
                described << describeEntry(entry);
                QCOMPARE(entry.sourceIndex, 7);
            }
            // Order matters in this comparison: entries have to follow the table, not the order in
            // which the row listed them.
            QCOMPARE(described, entries);
        });
    }

    // A run reaches the model, which announces it once for the tab's format.
    void runReachesTheModel_data() { addFormatRows(); }
    void runReachesTheModel()
    {
        QFETCH(QString, format);
        withTab(format, [&](auto& tab, TabView&) {
            QSignalSpy runs(tab.getModel(), &SizingModel::runFinished);

            tab.performCalculation();

            QCOMPARE(runs.count(), 1);
            // Both tabs emit the same signal type, so the argument is what tells a listener which
            // format's run to fetch.
            QCOMPARE(runs.at(0).at(0).template value<StorageFormat>(), tab.format());
            const CalculationRun* run = tab.getModel()->lastRun(tab.format());
            QVERIFY(run);
            const CalculationReport& report = run->report;

            QCOMPARE(QString::fromStdString(report.version), format);
            QCOMPARE(report.sources.size(), std::size_t(1));
            QCOMPARE(report.sources.front().sourceIndex, 1);
            QCOMPARE(report.sources.front().itemCount, 1000);
            // The default source has a count above zero for int8 alone, so one entry is left after
            // the empty types are skipped.
            QCOMPARE(report.dataTypes.size(), std::size_t(1));
            QCOMPARE(report.dataTypes.front().name,
                     std::string(format == "4X" ? "int8/uint8/double" : "int8/uint8/dooble"));
            QVERIFY(!report.steps.empty());
            QVERIFY(!report.results.empty());

            double sum = 0.0;
            for (const MemoryResult& result : report.results) {
                QCOMPARE(result.sourceIndex, 1);
                sum += result.value;
            }
            // The total has to match the sum of the single results within a relative 1e-9, as
            // additions in another order may round differently. The floor of 1.0 keeps the
            // tolerance from vanishing when the sum is very small.
            QVERIFY(std::abs(report.totalSize - sum) <= 1e-9 * std::max(1.0, sum));
            // A successful run is silent; any box shown here would have been recorded.
            QVERIFY(LumetraTest::ModalAnswerer::instance().records().isEmpty());
        });
    }

    void runAfterRemoval_data() { addFormatRows(); }
    void runAfterRemoval()
    {
        QFETCH(QString, format);
        withTab(format, [&](auto& tab, TabView& view) {
            // Leaves sources 1 and 3, so number and position differ for the second one. Everything
            // the report refers to must use the number 3, not position 2.
            tab.addSourceGroup();
            tab.addSourceGroup();
            tab.showPreviousSource();
            tab.removeSourceGroup();
            QCOMPARE(view.sourceNumbers(), QList<int>({1, 3}));

            QSignalSpy runs(tab.getModel(), &SizingModel::runFinished);
            tab.performCalculation();
            QCOMPARE(runs.count(), 1);
            const CalculationReport& report = tab.getModel()->lastRun(tab.format())->report;

            QCOMPARE(report.sources.size(), std::size_t(2));
            QCOMPARE(report.sources[0].sourceIndex, 1);
            QCOMPARE(report.sources[1].sourceIndex, 3);
            QCOMPARE(report.dataTypes.size(), std::size_t(2));
            QCOMPARE(report.dataTypes[0].sourceIndex, 1);
            QCOMPARE(report.dataTypes[1].sourceIndex, 3);
            for (const CalculationStep& step : report.steps)
                QVERIFY(step.sourceIndex == 1 || step.sourceIndex == 3);
            // Steps are grouped in the order of the source list, so the first belongs to source 1
            // and the last to source 3.
            QVERIFY(report.steps.front().sourceIndex == 1 && report.steps.back().sourceIndex == 3);
            for (const MemoryResult& result : report.results)
                QVERIFY(result.sourceIndex == 1 || result.sourceIndex == 3);
        });
    }

    void runUsesUnpagedValues_data() { addFormatRows(); }
    void runUsesUnpagedValues()
    {
        QFETCH(QString, format);
        withTab(format, [&](auto& tab, TabView& view) {
            tab.addSourceGroup();
            // Source 2 stays on screen after the edits, and the run starts without paging away, so
            // it has to see the values just typed.
            view.count("int8")->setValue(500);
            view.count("bool")->setValue(20);

            QSignalSpy runs(tab.getModel(), &SizingModel::runFinished);
            tab.performCalculation();
            QCOMPARE(runs.count(), 1);
            const CalculationReport& report = tab.getModel()->lastRun(tab.format())->report;
            QCOMPARE(report.sources[0].itemCount, 1000);
            // 500 int8 plus 20 bool signals. The three data types below are int8 of source 1 and
            // bool and int8 of source 2.
            QCOMPARE(report.sources[1].itemCount, 520);
            QCOMPARE(report.dataTypes.size(), std::size_t(3));
            QCOMPARE(view.sources().at(1).dataTypes.value("int8").count, 500);
        });
    }

    void runFailures_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("log");
        QTest::addColumn<QString>("where"); // the box's informative text

        const QString validation = QStringLiteral("Ошибка валидации");
        // Both formats expect the same prefix in the log, so it is written once and joined with
        // the message text.
        const QString validationLog = QStringLiteral("Ошибка валидации в CalculationTab3X::performCalculation(): ");
        for (const char* format : {"4X", "3X"}) {
            // A single bad source among valid ones must stop the whole run, and the informative
            // text has to name that source and the field to correct.
            QTest::addRow("%s source without signals among valid ones", format)
                << QString(format) << "zeroCounts" << validation << kSourceMessage << validationLog + kSourceMessage
                << QStringLiteral("Источник 2, поле «Количество»");
            // The text of the exception is shown to the user and logged, each behind its own
            // prefix; the unknown exception below has no text to pass on.
            QTest::addRow("%s unexpected exception", format)
                << QString(format) << "stdException" << QStringLiteral("Ошибка")
                << QStringLiteral("Произошла непредвиденная ошибка: disk model exploded")
                << QStringLiteral("Непредвиденная ошибка в CalculationTab3X::performCalculation(): disk model exploded")
                << QString();
            QTest::addRow("%s unknown exception", format)
                << QString(format) << "unknown" << QStringLiteral("Ошибка")
                << QStringLiteral("Произошла неизвестная ошибка.")
                << QStringLiteral("Неизвестная ошибка в CalculationTab3X::performCalculation().") << QString();
        }
        // Only a hand-edited record size can do this; 3X refuses such sizes
        // already as an uncompressed size that does not fit.
        QTest::newRow("4X result not finite") << "4X" << "hugeRecordSize" << validation << kNonFiniteMessage
                                              << validationLog + kNonFiniteMessage << QString();
    }

    void runFailures()
    {
        QFETCH(QString, format);
        QFETCH(QString, failure);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QString, log);
        QFETCH(QString, where);

        // Both calculators are created before withTab builds the tab and therefore outlive it, as
        // the tab holds a bare pointer to one of them.
        FailingCalculator throwsStd(FailingCalculator::Failure::StdException);
        FailingCalculator throwsOther(FailingCalculator::Failure::Unknown);

        withTab(format, [&](auto& tab, TabView& view) {
            tab.addSourceGroup();
            tab.addSourceGroup();
            // The second of three sources is shown, so that both the failing source and the later
            // checks on paging concern one with neighbours on either side.
            tab.showPreviousSource();
            if (failure == "zeroCounts") {
                // int8 is the one type a new source has signals for, so clearing it leaves source
                // 2 with none at all.
                view.count("int8")->setValue(0);
            } else if (failure == "stdException") {
                tab.calculatorOverride = &throwsStd;
            } else if (failure == "unknown") {
                tab.calculatorOverride = &throwsOther;
            } else if (failure == "hugeRecordSize") {
                editRunSettings(tab, [](RunSettings& settings) {
                    // 1e308 is still a finite double, but 1000 signals of that size go past the
                    // largest double and become infinite, so the input is finite and the result is
                    // not.
                    for (const DataTypeConfig& config : dataTypeTable(StorageFormat::Format4X))
                        settings.recordSizes[config.key] = 1e308;
                });
            }
            // Typed but not paged: the run stores it before it fails.
            view.length("string")->setValue(7);

            QSignalSpy runs(tab.getModel(), &SizingModel::runFinished);
            // The expected text contains parentheses and dots, so it is escaped before it is used
            // as a pattern, and the anchors demand the whole line. It must be registered before
            // the run, and the test fails if the line is not logged.
            QTest::ignoreMessage(QtCriticalMsg,
                                 QRegularExpression("^" + QRegularExpression::escape(log) + "$"));
            // No caption is given, as the error box has a single "OK" button.
            LumetraTest::ModalAnswerer::instance().expectMessageBox();
            tab.performCalculation();

            const auto& records = LumetraTest::ModalAnswerer::instance().records();
            QCOMPARE(records.size(), 1);
            QCOMPARE(records[0].title, title);
            QCOMPARE(records[0].text, text);
            QCOMPARE(records[0].informativeText, where);
            QCOMPARE(records[0].icon, QMessageBox::Critical);
            QCOMPARE(records[0].buttons, QStringList({"OK"}));
            QVERIFY(records[0].hadParent);
            QCOMPARE(runs.count(), 0);
            // The tab has had no earlier run, so a null result means that the failed one was not
            // stored in part either.
            QVERIFY(!tab.getModel()->lastRun(tab.format()));

            QCOMPARE(view.sources().size(), 3);
            // The length 7 was typed just before the run, and finding it afterwards shows that a
            // failure does not roll back the user's input, nor does it move away from source 2.
            QCOMPARE(view.sources().at(1).dataTypes.value("string").stringLength, 7);
            QCOMPARE(view.sourceCount->text(), QStringLiteral("Источник 2 из 3"));
        });
    }
};

// The class with Q_OBJECT lives in a .cpp file, so the moc output included after this line has to
// be compiled into the same unit to see its definition.
LUMETRA_TEST_MAIN(TestCalculationTabBase)
#include "tst_calculation_tab_base.moc"
