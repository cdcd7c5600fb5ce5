// The window without a mouse: Tab walks a tab in reading order and every
// stop shows that it has the focus; the source commands, quitting and the
// help work from a field; the menu shows the item the keys are on.

#include "support/lumetra_test.h"

#include "ui/app_style.h"
#include "ui/main_window.h"
#include "ui/plan/plan_view.h"
#include "ui/tabs/calculation_tab_3x.h"
#include "ui/tabs/calculation_tab_4x.h"
#include "core/sizing_model.h"
#include "ui/widgets/tooltips_manager.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QWhatsThis>

#include <memory>

namespace {

QTabWidget* mainTabs(MainWindow& window)
{
    return window.centralWidget()->findChild<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

// The outer frame of a widget's picture, where a focus ring is drawn.
QVector<QRgb> frameOf(QWidget* widget)
{
    const QImage image = widget->grab().toImage();
    QVector<QRgb> pixels;
    constexpr int kDepth = 3;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (x < kDepth || y < kDepth || x >= image.width() - kDepth || y >= image.height() - kDepth)
                pixels << image.pixel(x, y);
        }
    }
    return pixels;
}

bool whatsThisShown()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->inherits("QWhatsThat"))
            return true;
    }
    return false;
}

void hideWhatsThis()
{
    QWhatsThis::hideText();
    QVERIFY(QTest::qWaitFor([]() { return !whatsThisShown(); }));
}

// The darkest pixel of a widget's picture, by its lightness.
int darkestLightness(QWidget* widget)
{
    const QImage image = widget->grab().toImage();
    int darkest = 255;
    // Inside the frame: the text, not the border.
    for (int y = 4; y < image.height() - 4; ++y) {
        for (int x = 4; x < image.width() - 4; ++x)
            darkest = qMin(darkest, QColor(image.pixel(x, y)).lightness());
    }
    return darkest;
}

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window;

    bool focusOn(QWidget* widget)
    {
        QApplication::setActiveWindow(window.get());
        widget->setFocus(Qt::OtherFocusReason);
        return QTest::qWaitFor([widget]() { return QApplication::focusWidget() == widget; });
    }

    int sourceCount(StorageFormat format) const { return window->getModel()->inputs(format).sources.size(); }

private slots:
    void initTestCase()
    {
        // The look the user sees: the focus rings are the style sheet's.
        QVERIFY(applyApplicationStyle(*qApp));
        // A steady text cursor: a blink must not pass for a focus ring.
        QApplication::setCursorFlashTime(0);
    }

    void init()
    {
        LumetraTest::ModalAnswerer::instance().reset();
        window = std::make_unique<MainWindow>();
        window->setScreenFitting(false);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QApplication::setActiveWindow(window.get());
    }

    void cleanup() { window.reset(); }

    // Tab from the tab bar to the last button and round: the stops in
    // reading order, each with a ring it does not have unfocused.
    void tabWalksInReadingOrder_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("4X") << 0;
        QTest::newRow("3X") << 1;
    }
    void tabWalksInReadingOrder()
    {
        QFETCH(int, tab);
        mainTabs(*window)->setCurrentIndex(tab);
        auto* page = qobject_cast<CalculationTabBase*>(mainTabs(*window)->currentWidget());
        QVERIFY(page);
        // Two sources, the first shown, alarms on: every kind of stop is live.
        page->addSourceGroup();
        page->showPreviousSource();
        page->findChild<QCheckBox*>(QStringLiteral("alarmsEnabled"))->setChecked(true);

        QStringList expected{QStringLiteral("qt_tabwidget_tabbar")};
        for (QWidget* stop : page->tabStops()) {
            if (stop->isEnabled())
                expected << stop->objectName();
        }
        expected << QStringLiteral("resultsArea");
        for (const char* name : {"btnProject", "btnCalculate", "btnGenerateReport", "btnPlan", "btnSettings",
                                 "btnChangeLanguage", "btnHelp"}) {
            if (window->findChild<QPushButton*>(QLatin1String(name))->isEnabled())
                expected << QLatin1String(name);
        }
        // The order the stops are in: the source bar, the source's fields
        // row by row, the alarms, the parameters (see the names).
        QCOMPARE(expected.at(1), QStringLiteral("next"));
        QVERIFY(expected.indexOf(QStringLiteral("sourceName")) < expected.indexOf(QStringLiteral("count_string")));
        QVERIFY(expected.indexOf(QStringLiteral("length_string")) < expected.indexOf(QStringLiteral("count_bool")));
        QVERIFY(expected.indexOf(QStringLiteral("frequency_int8")) < expected.indexOf(QStringLiteral("alarmsEnabled")));
        QVERIFY(expected.indexOf(QStringLiteral("alarmSize")) < expected.indexOf(QStringLiteral("storageDepth")));
        QCOMPARE(expected.contains(QStringLiteral("redundancy")), tab == 1);

        QTabBar* tabBar = mainTabs(*window)->tabBar();
        QVERIFY(focusOn(tabBar));
        QStringList visited;
        for (int step = 0; step < 80; ++step) {
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused);
            if (step > 0 && focused == tabBar)
                break;
            visited << focused->objectName();

            // Its picture with the focus and with the focus elsewhere.
            const QVector<QRgb> withFocus = frameOf(focused);
            QWidget* elsewhere = focused == tabBar ? static_cast<QWidget*>(window->findChild<QPushButton*>(QStringLiteral("btnProject")))
                                                   : tabBar;
            QVERIFY(focusOn(elsewhere));
            const QVector<QRgb> withoutFocus = frameOf(focused);
            QVERIFY2(withFocus != withoutFocus, qPrintable(focused->objectName() + QStringLiteral(" shows no focus")));
            QVERIFY(focusOn(focused));

            QTest::keyClick(focused, Qt::Key_Tab);
        }
        QCOMPARE(visited, expected);
    }

    // Every stop of the settings dialog and the plan shows its focus too.
    void dialogsShowTheFocus()
    {
        QStringList checked;
        const auto verifyStops = [&checked](QWidget* root) {
            for (QWidget* control : root->findChildren<QWidget*>()) {
                if (!control->isVisibleTo(root) || !control->isEnabled() || !(control->focusPolicy() & Qt::TabFocus)
                    || control->focusProxy() || qobject_cast<QAbstractSpinBox*>(control->parentWidget())
                    || qobject_cast<QComboBox*>(control->parentWidget()))
                    continue;
                QApplication::setActiveWindow(root);
                control->setFocus(Qt::TabFocusReason);
                QVERIFY(QTest::qWaitFor([control]() { return control->hasFocus(); }));
                const QVector<QRgb> withFocus = frameOf(control);
                control->clearFocus();
                QVERIFY(QTest::qWaitFor([control]() { return !control->hasFocus(); }));
                QVERIFY2(withFocus != frameOf(control), qPrintable(control->objectName() + QLatin1Char(' ')
                                                                   + control->metaObject()->className()));
                checked << control->objectName();
            }
        };
        LumetraTest::ModalAnswerer::instance().expect(QStringLiteral("settings"), [&](QWidget* modal) {
            auto* tabs = modal->findChild<QTabWidget*>();
            for (int tab = 0; tab < tabs->count(); ++tab) {
                tabs->setCurrentIndex(tab);
                verifyStops(modal);
            }
            qobject_cast<QDialog*>(modal)->reject();
        });
        window->onSettingsButtonClicked();
        QVERIFY(checked.contains(QStringLiteral("coef")));
        QVERIFY(checked.contains(QStringLiteral("cnangePath")));

        for (int tab = 0; tab < 2; ++tab) {
            mainTabs(*window)->setCurrentIndex(tab);
            window->onCalculateButtonClicked();
        }
        window->onPlanButtonClicked();
        auto* plan = window->findChild<PlanView*>();
        QVERIFY(plan);
        QVERIFY(QTest::qWaitForWindowExposed(plan));
        for (PlanView::Page page : {PlanView::Page::Sources, PlanView::Page::DataTypes, PlanView::Page::Growth}) {
            plan->setCurrentPage(page);
            verifyStops(plan);
        }
        QVERIFY(checked.contains(QStringLiteral("planKeepFree")));
        QVERIFY(checked.contains(QStringLiteral("planSourceTable")));
        plan->close();
    }

    // The source commands, from a field being typed in.
    void shortcutsWorkFromASpinBox_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("4X") << 0;
        QTest::newRow("3X") << 1;
    }
    void shortcutsWorkFromASpinBox()
    {
        QFETCH(int, tab);
        mainTabs(*window)->setCurrentIndex(tab);
        auto* page = qobject_cast<CalculationTabBase*>(mainTabs(*window)->currentWidget());
        const StorageFormat format = page->format();
        auto* field = page->findChild<QSpinBox*>(QStringLiteral("count_int8"));
        QVERIFY(focusOn(field));

        QTest::keyClick(field, Qt::Key_Insert, Qt::AltModifier);
        QCOMPARE(sourceCount(format), 2);
        QCOMPARE(page->shownSourcePosition(), 2);
        QTest::keyClick(field, Qt::Key_Insert, Qt::AltModifier);
        QCOMPARE(sourceCount(format), 3);

        QTest::keyClick(field, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(page->shownSourcePosition(), 2);
        QTest::keyClick(field, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(page->shownSourcePosition(), 1);
        QTest::keyClick(field, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(page->shownSourcePosition(), 2);
        // The field's value stayed as it was: the keys did not step it.
        QCOMPARE(field->value(), 1000);

        // Typed text goes into the source before it is removed.
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("77"));
        QTest::keyClick(field, Qt::Key_Delete, Qt::AltModifier);
        QCOMPARE(sourceCount(format), 2);
        QCOMPARE(window->getModel()->inputs(format).sources.size(), 2);
        QCOMPARE(QApplication::focusWidget(), field);

        // From the frequency field and the name field too.
        auto* frequency = page->findChild<QAbstractSpinBox*>(QStringLiteral("frequency_bool"));
        QVERIFY(focusOn(frequency));
        QTest::keyClick(frequency, Qt::Key_Insert, Qt::AltModifier);
        QCOMPARE(sourceCount(format), 3);
        auto* name = page->findChild<QLineEdit*>(QStringLiteral("sourceName"));
        QVERIFY(focusOn(name));
        QTest::keyClick(name, Qt::Key_Delete, Qt::AltModifier);
        QCOMPARE(sourceCount(format), 2);
        // And from the button bar.
        QVERIFY(focusOn(window->findChild<QPushButton*>(QStringLiteral("btnCalculate"))));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert, Qt::AltModifier);
        QCOMPARE(sourceCount(format), 3);
        // The other format's sources are untouched.
        QCOMPARE(sourceCount(format == StorageFormat::Format4X ? StorageFormat::Format3X : StorageFormat::Format4X), 1);
    }

    // Ctrl+Q asks about unsaved changes first; Cancel keeps the window, Discard closes it.
    void quitAsksAboutUnsavedChanges()
    {
        auto* field = window->getTab4X()->findChild<QSpinBox*>(QStringLiteral("count_int8"));
        QVERIFY(focusOn(field));
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("12"));

        QMessageBox::StandardButton answer = QMessageBox::Cancel;
        int asked = 0;
        const auto answerWith = [&answer, &asked](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            ++asked;
            box->button(answer)->click();
        };
        LumetraTest::ModalAnswerer::instance().expect(QStringLiteral("unsaved changes"), answerWith);
        QTest::keyClick(field, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(asked, 1);
        QVERIFY(window->isVisible());

        answer = QMessageBox::Discard;
        QVERIFY(focusOn(field));
        LumetraTest::ModalAnswerer::instance().expect(QStringLiteral("unsaved changes"), answerWith);
        QTest::keyClick(field, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(asked, 2);
        QVERIFY(!window->isVisible());
    }

    // Shift+F1 in a field shows its help until dismissed; a click on a help button does the same.
    void helpWithoutTheMouse()
    {
        auto* depth = window->getTab4X()->findChild<QSpinBox*>(QStringLiteral("storageDepth"));
        QCOMPARE(depth->whatsThis(), TooltipsManager::whatsThisText(TooltipsManager::getTooltip("storageDepth4X")));
        QVERIFY(focusOn(depth));
        QVERIFY(!whatsThisShown());
        QTest::keyClick(depth, Qt::Key_F1, Qt::ShiftModifier);
        QVERIFY(whatsThisShown());
        QTest::qWait(50);
        QVERIFY(whatsThisShown());
        hideWhatsThis();

        for (const char* name : {"sourceName", "alarmsEnabled", "recordInterval", "count_bool"}) {
            auto* field = window->getTab4X()->findChild<QWidget*>(QLatin1String(name));
            QVERIFY2(!field->whatsThis().isEmpty(), name);
            if (!field->isEnabled())
                continue;
            QVERIFY(focusOn(field));
            QTest::keyClick(field, Qt::Key_F1, Qt::ShiftModifier);
            QVERIFY2(whatsThisShown(), name);
            hideWhatsThis();
        }

        auto* help = window->getTab4X()->findChild<QToolButton*>(QStringLiteral("help_storageDepth4X"));
        QVERIFY(help);
        QVERIFY(focusOn(depth));
        help->click();
        QVERIFY(whatsThisShown());
        // The focus stays in the field.
        QCOMPARE(QApplication::focusWidget(), depth);
        hideWhatsThis();
    }

    // The menu item under the keys is filled dark; the others are not.
    void menuShowsTheItemTheKeysAreOn()
    {
        window->findChild<QPushButton*>(QStringLiteral("btnProject"))->click();
        auto* menu = window->findChild<QMenu*>(QStringLiteral("projectMenu"));
        QVERIFY(menu);
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QAction* save = window->findChild<QAction*>(QStringLiteral("actSaveProject"));
        QAction* quit = window->findChild<QAction*>(QStringLiteral("actQuit"));
        QVERIFY(menu->actions().contains(quit));
        menu->setActiveAction(save);
        const QImage image = menu->grab().toImage();
        const auto colourAt = [&](QAction* action) {
            const QRect area = menu->actionGeometry(action);
            return QColor(image.pixel(area.left() + 4, area.center().y()));
        };
        QCOMPARE(colourAt(save), QColor(0x00, 0x23, 0x46));
        QVERIFY(colourAt(quit).lightness() > 200);
        // Ctrl+Q is in the menu.
        QCOMPARE(quit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        menu->hide();
    }

    // "без названия" is lighter than a typed name.
    void placeholderIsLighterThanText()
    {
        auto* name = window->getTab4X()->findChild<QLineEdit*>(QStringLiteral("sourceName"));
        QVERIFY(name->text().isEmpty());
        const int placeholder = darkestLightness(name);
        name->setText(QStringLiteral("без названия"));
        const int typed = darkestLightness(name);
        QVERIFY2(placeholder > typed + 40, qPrintable(QStringLiteral("%1 vs %2").arg(placeholder).arg(typed)));
    }
};

LUMETRA_TEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
