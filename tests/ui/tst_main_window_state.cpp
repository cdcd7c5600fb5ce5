// What the window tells the user about its figures and its controls: the
// panel shows the current tab's own run and marks it outdated, the report
// button says why it waits, the window fits small screens, and every button
// of the bar has an accessible name and a shortcut named in its tooltip.

#include "support/lumetra_test.h"

#include "ui/tabs/calculation_tab_3x.h"
#include "ui/tabs/calculation_tab_4x.h"
#include "storage/help_extractor.h"
#include "ui/main_window.h"
#include "ui/widgets/report_section.h"
#include "storage/settings_manager.h"
#include "core/sizing_model.h"
#include "ui/widgets/tooltips_manager.h"

#include <QAccessible>
#include <QDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QUrl>
#include <QWindow>

#include <functional>
#include <memory>

namespace {

using Action = std::function<void(MainWindow&)>;

// Searches the window's whole child tree by object name and returns null when nothing matches.
// Most callers dereference the result at once, so the object names set in the window and the
// strings used here must change together.
QPushButton* barButton(const MainWindow& window, const QString& name)
{
    return window.findChild<QPushButton*>(name);
}

// The 4X tab is expected at index 0 and the 3X tab at index 1. Reordering the tabs would make the
// helpers below act on the wrong one.
void selectTab(MainWindow& window, StorageFormat format)
{
    window.findChild<QTabWidget*>()->setCurrentIndex(format == StorageFormat::Format4X ? 0 : 1);
}

// Selects the tab first, because the bar has one Calculate button for both tabs and it runs the
// current one. click() returns after the button's handlers have run, so a test can read the result
// on the next line.
void calculate(MainWindow& window, StorageFormat format)
{
    selectTab(window, format);
    barButton(window, QStringLiteral("btnCalculate"))->click();
}

void setStorageDepth(MainWindow& window, StorageFormat format, int depth)
{
    // The cast gives both branches of the conditional one common type, since the two tabs are of
    // different classes.
    QWidget* tab = format == StorageFormat::Format4X ? static_cast<QWidget*>(window.getTab4X()) : window.getTab3X();
    tab->findChild<QSpinBox*>(QStringLiteral("storageDepth"))->setValue(depth);
}

// Every count 0: the run is rejected with a validation box.
void failRun(MainWindow& window, StorageFormat format)
{
    selectTab(window, format);
    QWidget* tab = format == StorageFormat::Format4X ? static_cast<QWidget*>(window.getTab4X()) : window.getTab3X();
    // setValue() keeps a value within the box's range, so the zeros arrive only while these boxes
    // allow 0.
    for (QSpinBox* box : LumetraTest::countSpinBoxes(tab))
        box->setValue(0);
    // Both expectations are set before the click, because the box and the critical message come up
    // while it is being handled.
    LumetraTest::ModalAnswerer::instance().expectMessageBox();
    // QTest fails the test if this message never arrives. The pattern is Russian even when the
    // window is in English: marksFollowTheLanguage() calls this helper after switching the
    // language.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^Ошибка валидации")));
    barButton(window, QStringLiteral("btnCalculate"))->click();
}

// Joins several actions into one that runs them in order on the same window. The list is copied
// into a vector held by the lambda, because the array behind an initializer_list is gone once the
// row is built, long before the action runs.
Action steps(std::initializer_list<Action> actions)
{
    std::vector<Action> list(actions);
    return [list](MainWindow& window) {
        for (const Action& action : list)
            action(window);
    };
}

// Only wraps the call: rows are built before their window exists, so the format is captured by
// value and the window is passed in when the test runs.
Action calc(StorageFormat format)
{
    return [format](MainWindow& window) { calculate(window, format); };
}

Action tab(StorageFormat format)
{
    return [format](MainWindow& window) { selectTab(window, format); };
}

constexpr StorageFormat k4X = StorageFormat::Format4X;
constexpr StorageFormat k3X = StorageFormat::Format3X;

// Heading notes as they read in Russian: the first follows a changed input or setting, the second
// a failed run. Both open with the same word, so a check has to compare the whole text.
const QString kOutdated = QStringLiteral("устарело — нажмите «Рассчитать»");
const QString kFailed = QStringLiteral("устарело — расчёт не выполнен");

} // namespace

// QTest stores row values as meta types, so the column types used with addColumn() and QFETCH are
// declared here. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(std::function<bool(MainWindow&)>)
Q_DECLARE_METATYPE(QMargins)

class TestMainWindowState : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window;
    // True while the process-wide language is English. Each language change must flip it, or
    // cleanup() would leave the wrong language to the next test.
    bool english = false;

    void createWindow()
    {
        window = std::make_unique<MainWindow>();
        // The marks of a model that runs only when asked: the window's own
        // model runs live, and its panel never shows them in normal use.
        window->getModel()->setLive(false);
        // The window has to be shown: the size tests read windowHandle(), which is null until a
        // native window exists, and the shortcut tests need a window that can be active.
        window->show();
    }

    // Goes through the real button, which toggles between the two languages, so two calls bring
    // back the first one.
    void switchLanguage()
    {
        english = !english;
        barButton(*window, QStringLiteral("btnChangeLanguage"))->click();
    }

    // Plain text leaves out the placeholder, so a panel without a run reads as an empty string.
    QString panelText() const { return window->getReportSection()->findChild<QTextEdit*>()->toPlainText(); }

private slots:
    // Clears the boxes recorded and expected by the previous row. The checks on pendingCount() and
    // records() count from here.
    void init() { LumetraTest::ModalAnswerer::instance().reset(); }

    // Runs after every row, also after a failed one. The language goes back first, because that
    // needs the window's button; then the window is destroyed and the URL opener and the stored
    // key section size are put back, as both outlive the window.
    void cleanup()
    {
        // The language is process-wide; leave it Russian for the next test.
        if (window && english)
            switchLanguage();
        window.reset();
        MainWindow::setUrlOpener({});
        SettingsManager().setKeySectionSize(32768);
    }

    // Each row: what the user does, then what the panel and the report button show.
    void panelAndReportButton_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("panelStart"); // empty: the placeholder shows
        QTest::addColumn<QString>("note");       // empty: the figure is current
        QTest::addColumn<bool>("reportEnabled");
        QTest::addColumn<QString>("reportToolTip");

        // Looked up with contains(), so the three reasons below are only the part of the tooltip
        // that tells one waiting state from another.
        const QString ready = QStringLiteral("Создать подробный PDF-отчёт с результатами расчётов (Ctrl+P)");
        const QString noRun = QStringLiteral("на этой вкладке ещё не было расчёта");
        const QString changed = QStringLiteral("данные изменились после расчёта");
        const QString failed = QStringLiteral("последний расчёт не выполнен");

        // Wrapped in Action explicitly, because a row's value must have exactly the type of its
        // column and a bare lambda has a type of its own.
        QTest::newRow("new window") << Action([](MainWindow&) {}) << "" << "" << false << noRun;
        QTest::newRow("4X calculated") << calc(k4X) << "4X" << "" << true << ready;
        QTest::newRow("3X calculated") << calc(k3X) << "3X" << "" << true << ready;
        QTest::newRow("an input edited after the run")
            << steps({calc(k4X), [](MainWindow& w) { setStorageDepth(w, k4X, 10); }}) << "4X" << kOutdated
            << false << changed;
        QTest::newRow("a source added after the run")
            << steps({calc(k3X), [](MainWindow& w) {
                          w.getTab3X()->findChild<QPushButton*>(QStringLiteral("add"))->click();
                      }})
            << "3X" << kOutdated << false << changed;
        // The dialog is rejected, yet the run must become outdated: the stored setting counts,
        // whoever saved it. 65536 differs from the 32768 that cleanup() restores, so the change is
        // real in each run of this row.
        QTest::newRow("a setting of the run changed")
            << steps({calc(k4X),
                      [](MainWindow& w) {
                          // Another instance saved it; the dialog is closed unchanged.
                          SettingsManager().setKeySectionSize(65536);
                          // Registered before the click, as the handler has to be waiting when the
                          // dialog opens.
                          LumetraTest::ModalAnswerer::instance().expect(
                              QStringLiteral("settings dialog"),
                              [](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); });
                          barButton(w, QStringLiteral("btnSettings"))->click();
                      }})
            << "4X" << kOutdated << false << changed;
        QTest::newRow("edited, then calculated again")
            << steps({calc(k4X), [](MainWindow& w) { setStorageDepth(w, k4X, 10); }, calc(k4X)}) << "4X" << ""
            << true << ready;
        // Outdated means that the inputs differ from the run's, not that something was touched.
        // The depth goes from its initial 1000 to 10 and back to 1000, and the run is current
        // again. If the tab's initial depth changes, this row must follow.
        QTest::newRow("edited back to the run's inputs")
            << steps({calc(k4X), [](MainWindow& w) { setStorageDepth(w, k4X, 10); },
                      [](MainWindow& w) { setStorageDepth(w, k4X, 1000); }})
            << "4X" << "" << true << ready;
        QTest::newRow("a failed run keeps the earlier total, marked")
            << steps({calc(k4X), [](MainWindow& w) { failRun(w, k4X); }}) << "4X" << kFailed << false << failed;
        // With no earlier total there is nothing to mark, so the panel stays empty and only the
        // button tells of the failure. Its reason must be the failed run, not the missing one.
        QTest::newRow("a failed first run") << Action([](MainWindow& w) { failRun(w, k3X); }) << "" << "" << false
                                            << failed;
        QTest::newRow("the other tab has no run yet") << steps({calc(k4X), tab(k3X)}) << "" << "" << false << noRun;
        QTest::newRow("back on the calculated tab") << steps({calc(k4X), tab(k3X), tab(k4X)}) << "4X" << ""
                                                    << true << ready;
        QTest::newRow("each tab keeps its run") << steps({calc(k3X), calc(k4X), tab(k3X)}) << "3X" << "" << true
                                                << ready;
        // The 4X run is outdated by the edit, but the last step selects 3X, whose own run decides
        // what the panel and the button show.
        QTest::newRow("an edit on one tab leaves the other's run current")
            << steps({calc(k3X), calc(k4X), [](MainWindow& w) { setStorageDepth(w, k4X, 10); }, tab(k3X)})
            << "3X" << "" << true << ready;
    }

    void panelAndReportButton()
    {
        QFETCH(Action, action);
        QFETCH(QString, panelStart);
        QFETCH(QString, note);
        QFETCH(bool, reportEnabled);
        QFETCH(QString, reportToolTip);

        createWindow();
        action(*window);
        // Zero means that each dialog the action announced did open. A box that never came would
        // otherwise go unnoticed.
        QCOMPARE(LumetraTest::ModalAnswerer::instance().pendingCount(), 0);

        const QString shown = panelText();
        if (panelStart.isEmpty())
            QCOMPARE(shown, QString());
        else
            QVERIFY2(shown.startsWith(panelStart) && shown.contains(QStringLiteral(" МБ")), qPrintable(shown));
        // The note stands in the heading, the figures below it.
        QCOMPARE(!note.isEmpty() && shown.section(QLatin1Char('\n'), 0, 0).endsWith(note), !note.isEmpty());
        // For a failed run the text must not also carry the "press Calculate" note. When no note
        // is expected, neither this line nor the one above tests the text; that case rests on
        // runState() below.
        QVERIFY2(note.isEmpty() || !shown.contains(kOutdated) || note == kOutdated, qPrintable(shown));
        // The figure is muted exactly while the note shows.
        QCOMPARE(window->getReportSection()->runState() != ReportSection::RunState::Current,
                 !note.isEmpty() && !panelStart.isEmpty());

        QPushButton* report = barButton(*window, QStringLiteral("btnGenerateReport"));
        QCOMPARE(report->isEnabled(), reportEnabled);
        QVERIFY2(report->toolTip().contains(reportToolTip), qPrintable(report->toolTip()));
        // A screen reader must give the same reason for the waiting button as the tooltip does.
        QCOMPARE(report->accessibleDescription(), report->toolTip());
    }

    // The same marks in English, and a switch back leaves them Russian.
    void marksFollowTheLanguage()
    {
        createWindow();
        calculate(*window, k4X);
        setStorageDepth(*window, k4X, 10);
        // The switch comes after the edit, so the note and tooltip already on show have to be
        // rewritten, not just produced in the new language next time.
        switchLanguage();
        // The newline in the expected text pins the note to the end of the heading line.
        QVERIFY2(panelText().startsWith(QStringLiteral("4X: outdated — press Calculate\n")), qPrintable(panelText()));
        QVERIFY2(panelText().contains(QStringLiteral(" MB")), qPrintable(panelText()));
        QPushButton* report = barButton(*window, QStringLiteral("btnGenerateReport"));
        QCOMPARE(report->toolTip(),
                 QStringLiteral("No report: the inputs have changed since the calculation. Press Calculate."));

        // The run was already outdated by the edit. The failure must replace that note and that
        // reason with its own.
        failRun(*window, k4X);
        QVERIFY2(panelText().startsWith(QStringLiteral("4X: outdated — calculation failed\n")),
                 qPrintable(panelText()));
        QVERIFY2(report->toolTip().contains(QStringLiteral("the last calculation failed")),
                 qPrintable(report->toolTip()));

        // Back to Russian with no new calculation, so the failed state itself must survive the
        // switch and be worded anew.
        switchLanguage();
        QVERIFY2(panelText().section(QLatin1Char('\n'), 0, 0).endsWith(kFailed), qPrintable(panelText()));
        QVERIFY2(report->toolTip().contains(QStringLiteral("последний расчёт не выполнен")),
                 qPrintable(report->toolTip()));
    }

    // Each row: the bar button, its shortcut, and what pressing the shortcut does.
    void barButtonsSayWhatTheyDo_data()
    {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QKeySequence>("keys");
        // expectOutcome runs just before the shortcut is pressed and prepares for it; happened
        // runs right after and tells whether the shortcut worked.
        QTest::addColumn<Action>("expectOutcome");
        QTest::addColumn<std::function<bool(MainWindow&)>>("happened");

        using Check = std::function<bool(MainWindow&)>;
        QTest::newRow("calculate") << "btnCalculate" << QKeySequence(Qt::Key_F5) << Action([](MainWindow&) {})
                                   << Check([](MainWindow& w) { return w.getModel()->lastRun(k4X) != nullptr; });
        // A report needs a current run, hence the calculation first. The check asks for exactly
        // one recorded box, counted since init().
        QTest::newRow("report") << "btnGenerateReport" << QKeySequence(Qt::CTRL | Qt::Key_P)
                                << Action([](MainWindow& w) {
                                       calculate(w, k4X);
                                       LumetraTest::ModalAnswerer::instance().expectMessageBox(QStringLiteral("Ок"));
                                   })
                                << Check([](MainWindow&) {
                                       return LumetraTest::ModalAnswerer::instance().records().size() == 1;
                                   });
        // The dialog's icon-only browse button is named by its tooltip too.
        auto browseNamed = std::make_shared<bool>(false);
        // The flag is shared through a pointer because the dialog handler sets it and the check
        // reads it later, when the data function has long returned.
        QTest::newRow("settings") << "btnSettings" << QKeySequence(Qt::CTRL | Qt::Key_Comma)
                                  << Action([browseNamed](MainWindow&) {
                                         LumetraTest::ModalAnswerer::instance().expect(
                                             QStringLiteral("settings dialog"), [browseNamed](QWidget* dialog) {
                                                 // The string must match the dialog's object name
                                                 // letter for letter. If no such button is found, the
                                                 // flag stays false and the check fails.
                                                 auto* browse = dialog->findChild<QPushButton*>("cnangePath");
                                                 *browseNamed = browse && !browse->toolTip().isEmpty()
                                                     && browse->accessibleName() == browse->toolTip();
                                                 qobject_cast<QDialog*>(dialog)->reject();
                                             });
                                     })
                                  << Check([browseNamed](MainWindow&) { return *browseNamed; });
        // The button shows the language it would switch to, so after a change from Russian to
        // English it reads "РУС".
        QTest::newRow("language") << "btnChangeLanguage" << QKeySequence(Qt::CTRL | Qt::Key_L)
                                  << Action([](MainWindow&) {}) << Check([](MainWindow& w) {
                                         return barButton(w, QStringLiteral("btnChangeLanguage"))->text()
                                             == QStringLiteral("РУС");
                                     });
        auto opened = std::make_shared<int>(0);
        // Replaces the URL opener with a counter, so no browser starts. The docs are extracted
        // before the key is pressed, and the count must be exactly 1: a shortcut that fires twice
        // fails as well as one that does nothing.
        QTest::newRow("help on F1") << "btnHelp" << QKeySequence(Qt::Key_F1) << Action([opened](MainWindow&) {
            *opened = 0;
            extractDocsIfNeeded();
            MainWindow::setUrlOpener([opened](const QUrl&) { return ++*opened > 0; });
        }) << Check([opened](MainWindow&) { return *opened == 1; });
    }

    void barButtonsSayWhatTheyDo()
    {
        QFETCH(QString, objectName);
        QFETCH(QKeySequence, keys);
        QFETCH(Action, expectOutcome);
        QFETCH(std::function<bool(MainWindow&)>, happened);

        createWindow();
        QPushButton* button = barButton(*window, objectName);
        QVERIFY(button);
        // Without a run this button's tooltip gives the reason for waiting instead of its normal
        // text, and the comparison below would fail.
        if (objectName == QLatin1String("btnGenerateReport"))
            calculate(*window, k4X);
        const std::string key = objectName.toStdString();
        // Built from the key sequence in the platform's own notation, for example " (F5)" or "
        // (Ctrl+P)".
        const QString suffix = QStringLiteral(" (") + keys.toString(QKeySequence::NativeText) + QLatin1Char(')');

        // Both languages: the tooltip names the shortcut; a screen reader
        // reads the tooltip's words as the button's name.
        QStringList names;
        // Each pass ends with a switch, so after two passes the window is in Russian again and the
        // outcome checks can rely on it.
        for (int language = 0; language < 2; ++language) {
            const QString text = TooltipsManager::getTooltip(key);
            QVERIFY(!text.isEmpty());
            QCOMPARE(button->toolTip(), text + suffix);
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
            QVERIFY(accessible);
            // The name leaves out the shortcut, while the description keeps it.
            QCOMPARE(accessible->text(QAccessible::Name), text);
            QCOMPARE(accessible->text(QAccessible::Description), text + suffix);
            names << text;
            switchLanguage();
        }
        // Equal texts would mean that one language has no translation of its own, which the
        // comparisons inside the loop cannot notice.
        QVERIFY2(names.at(0) != names.at(1), qPrintable(names.join(" | ")));

        expectOutcome(*window);
        // Window shortcuts fire only in the active window, so it is activated before the keys are
        // sent.
        QApplication::setActiveWindow(window.get());
        QTest::keySequence(window.get(), keys);
        QVERIFY(happened(*window));
        QCOMPARE(LumetraTest::ModalAnswerer::instance().pendingCount(), 0);
        // Here the shortcut changed the language without switchLanguage(), so the flag is flipped
        // by hand for cleanup() to switch back.
        if (objectName == QLatin1String("btnChangeLanguage"))
            english = !english;
    }

    // A shortcut pressed while a count is being typed runs with the typed value.
    void calculateShortcutTakesTheTypedValue()
    {
        createWindow();
        QSpinBox* depth = window->getTab4X()->findChild<QSpinBox*>(QStringLiteral("storageDepth"));
        // With tracking off the box holds back valueChanged until the entry is finished, for
        // example by Enter or loss of focus. The typed number is therefore still pending when F5
        // arrives, and the run has to pick it up itself.
        depth->setKeyboardTracking(false);
        QApplication::setActiveWindow(window.get());
        depth->setFocus();
        // Selecting the old number makes the typed digits replace it instead of joining it.
        depth->selectAll();
        QTest::keyClicks(depth, QStringLiteral("444"));
        // Sent to the window while the box keeps the focus, so nothing but the shortcut can
        // complete the entry.
        QTest::keySequence(window.get(), QKeySequence(Qt::Key_F5));
        const CalculationRun* run = window->getModel()->lastRun(k4X);
        QVERIFY(run);
        QCOMPARE(run->inputs.database4X.storageDepth, 444);
        // The run must also count as current: taking over the typed value must not leave the
        // inputs different from those the run used.
        QVERIFY(!window->getModel()->isOutdated(k4X));
    }

    // The tabs' navigation buttons show only icons; their tooltips name them,
    // without the keys the tooltip adds (the description keeps them).
    void navigationButtonsHaveNames()
    {
        createWindow();
        const QStringList buttons = {QStringLiteral("prev"), QStringLiteral("next"), QStringLiteral("add"),
                                     QStringLiteral("delete")};
        for (int language = 0; language < 2; ++language) {
            for (CalculationTabBase* tab : {static_cast<CalculationTabBase*>(window->getTab4X()),
                                            static_cast<CalculationTabBase*>(window->getTab3X())}) {
                for (const QString& name : buttons) {
                    // A name may match several buttons or none in a tab, and each match is
                    // checked.
                    for (QPushButton* button : tab->findChildren<QPushButton*>(name)) {
                        QVERIFY(!button->toolTip().isEmpty());
                        QVERIFY(!button->accessibleName().isEmpty());
                        // The name must be the beginning of the tooltip, and the next check bars
                        // an opening bracket from it. Together they keep the keys in brackets out
                        // of the name.
                        QVERIFY(button->toolTip().startsWith(button->accessibleName()));
                        QVERIFY(!button->accessibleName().contains(QLatin1Char('(')));
                        QCOMPARE(button->accessibleDescription(), button->toolTip());
                    }
                }
            }
            // Ties the name to the text table in the current language; the checks above would also
            // pass if a text were never translated.
            QCOMPARE(window->getTab4X()->findChild<QPushButton*>(QStringLiteral("add"))->accessibleName(),
                     TooltipsManager::getTooltip("btnAddSource"));
            switchLanguage();
        }
    }

    // Each row: a screen's free area and the window frame, and the window's size there.
    void windowFitsTheScreen_data()
    {
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QSize>("expected");

        // Left, top, right, bottom: this frame takes 8 pixels of the width and 34 of the height. A
        // 1366 × 768 screen thus leaves 1358 × 734 for the window, so the width stays at the
        // designed 890 and the height drops to 734.
        const QMargins frame(4, 30, 4, 4);
        QTest::newRow("1280 × 1024: as designed") << QSize(1280, 1024) << frame << QSize(890, 960);
        QTest::newRow("1920 × 1080 without a frame") << QSize(1920, 1080) << QMargins() << QSize(890, 960);
        QTest::newRow("frame fits exactly") << QSize(898, 994) << frame << QSize(890, 960);
        // 993 − 34 = 959, one less than the designed 960. Together with the row above it pins the
        // exact point where shrinking starts.
        QTest::newRow("one pixel short") << QSize(898, 993) << frame << QSize(890, 959);
        QTest::newRow("1366 × 768 laptop") << QSize(1366, 768) << frame << QSize(890, 734);
        QTest::newRow("1366 × 768 with a desktop panel") << QSize(1366, 740) << frame << QSize(890, 706);
        // The one row where the width is limited too: 800 − 8 = 792 and 600 − 34 = 566.
        QTest::newRow("800 × 600") << QSize(800, 600) << frame << QSize(792, 566);
    }

    void windowFitsTheScreen()
    {
        QFETCH(QSize, area);
        QFETCH(QMargins, frame);
        QFETCH(QSize, expected);
        // A static calculation from sizes alone, so these rows need no window and do not depend on
        // the real screen.
        QCOMPARE(MainWindow::fittedSize(area, frame), expected);
    }

    // On a laptop screen the bar and the panel stay on the window and the
    // tab content scrolls instead.
    void smallScreenKeepsTheBarVisible_data()
    {
        QTest::addColumn<QSize>("area");
        QTest::newRow("1366 × 768") << QSize(1366, 768);
        QTest::newRow("1280 × 1024") << QSize(1280, 1024);
        QTest::newRow("1024 × 600") << QSize(1024, 600);
    }

    void smallScreenKeepsTheBarVisible()
    {
        QFETCH(QSize, area);
        createWindow();
        // Passes the area in directly, so the result does not hang on the screen the test runs on.
        window->fitToArea(QRect(QPoint(0, 0), area));
        // Layout requests are posted, not handled at once. Delivering them here brings widget
        // positions and the scroll range up to date before they are measured.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The real frame differs between platforms, so the expected size is computed from it
        // rather than written as a number.
        const QSize size = MainWindow::fittedSize(area, window->windowHandle()->frameMargins());
        QCOMPARE(window->size(), size);
        // Fitting must only resize the window. A maximum size left behind would stop the user from
        // enlarging it.
        QCOMPARE(window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));

        const QRect inside = window->rect();
        QList<QWidget*> always = {window->getReportSection()};
        for (const char* name : {"btnCalculate", "btnGenerateReport", "btnSettings", "btnChangeLanguage", "btnHelp"})
            always << barButton(*window, QString::fromLatin1(name));
        for (QWidget* widget : always) {
            // Brings the widget's rectangle into window coordinates, since its own position is
            // relative to its parent.
            const QRect shown(widget->mapTo(window.get(), QPoint(0, 0)), widget->size());
            QVERIFY2(inside.contains(shown), qPrintable(widget->objectName()));
            QVERIFY(widget->height() > 0);
        }
        auto* scroll = window->getTab4X()->findChild<QScrollArea*>();
        QVERIFY(scroll);
        // 960 is the designed height. The comparison works both ways: a shorter window must have
        // something to scroll, and one of full height must have nothing.
        const bool squeezed = size.height() < 960;
        QCOMPARE(scroll->verticalScrollBar()->maximum() > 0, squeezed);
    }

    // The help pictures need the designed size on any screen.
    void fittingCanBeTurnedOff()
    {
        createWindow();
        window->setScreenFitting(false);
        // Moving the window must not bring the fitting back while it is off.
        window->move(10, 10);
        QCOMPARE(window->size(), QSize(890, 960));
        // Turning it on must take effect at once, as no move or other event follows before the
        // size is read.
        window->setScreenFitting(true);
        const QSize fitted = MainWindow::fittedSize(window->screen()->availableGeometry().size(),
                                                    window->windowHandle()->frameMargins());
        QCOMPARE(window->size(), fitted);
    }

    // Qt's own texts (standard buttons) follow the language where Debian's
    // Qt translations are installed; without them they stay English.
    void qtTextsFollowTheLanguage()
    {
        // The expected text depends on whether the translation file is installed, so the test
        // gives a definite result on either kind of system.
        const bool installed =
            QFileInfo::exists(QLibraryInfo::location(QLibraryInfo::TranslationsPath) + "/qtbase_ru.qm");
        createWindow();
        // A lambda, so the text is looked up anew at each call with the translators installed at
        // that moment. With none that fits, translate() returns the source text, "Cancel".
        const auto cancel = []() { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
        QCOMPARE(cancel(), installed ? QStringLiteral("Отмена") : QStringLiteral("Cancel"));
        switchLanguage();
        QCOMPARE(cancel(), QStringLiteral("Cancel"));
        switchLanguage();
        QCOMPARE(cancel(), installed ? QStringLiteral("Отмена") : QStringLiteral("Cancel"));
        // Once the window is gone the source text must return, so its Qt translation may not
        // outlive it. The language was already switched back, and cleanup() accepts an empty
        // window pointer.
        window.reset();
        QCOMPARE(cancel(), QStringLiteral("Cancel"));
    }
};

LUMETRA_TEST_MAIN(TestMainWindowState)
#include "tst_main_window_state.moc"
