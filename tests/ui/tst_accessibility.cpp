// What a screen reader finds: every control the keyboard reaches in the
// window (both tabs), the settings dialog and the plan has a plain name of
// its own, in Russian and, after the language switch, in English; the help
// buttons are named without markup and leave the Tab chain.

#include "support/lumetra_test.h"

#include "ui/main_window.h"
#include "ui/plan/plan_view.h"
#include "ui/tabs/calculation_tab_3x.h"
#include "ui/tabs/calculation_tab_4x.h"
#include "ui/widgets/tooltips_manager.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <memory>

namespace {

QTabWidget* mainTabs(MainWindow& window)
{
    return window.centralWidget()->findChild<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

// Markup left in a text: a tag or an entity.
bool hasMarkup(const QString& text)
{
    static const QRegularExpression markup(QStringLiteral("<[a-zA-Z/!]|&[a-zA-Z]+;|&#[0-9]+;"));
    return markup.match(text).hasMatch();
}

// The controls of `root` the keyboard can reach, as a user sees them now:
// shown (the other tab's are not), taking Tab focus; a field's own line edit
// is part of the field. Disabled ones count: they are reached once enabled.
QList<QWidget*> keyboardControls(QWidget* root)
{
    QList<QWidget*> controls;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (widget->window() != root->window() || !widget->isVisibleTo(root->window()))
            continue;
        if (!(widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy())
            continue;
        if (qobject_cast<QAbstractSpinBox*>(widget->parentWidget()) || qobject_cast<QComboBox*>(widget->parentWidget()))
            continue;
        controls << widget;
    }
    return controls;
}

QString describe(const QWidget* widget)
{
    return QStringLiteral("%1(%2)").arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName());
}

// Every control has a plain, non-empty name and description as QAccessible
// reports them, and no two share a name.
void verifyNames(QWidget* root, const QString& where)
{
    QHash<QString, QString> named;
    const QList<QWidget*> controls = keyboardControls(root);
    QVERIFY2(controls.size() > 3, qPrintable(where));
    for (QWidget* control : controls) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        QVERIFY2(accessible, qPrintable(where + QLatin1Char(' ') + describe(control)));
        // On Linux a combo box reports its value as its name and its label
        // through a relation; the name it carries elsewhere is checked instead.
        const bool combo = qobject_cast<QComboBox*>(control);
        const QString name = combo ? control->accessibleName() : accessible->text(QAccessible::Name);
        const QString context = where + QLatin1Char(' ') + describe(control) + QStringLiteral(": «") + name
            + QStringLiteral("»");
        QVERIFY2(!name.trimmed().isEmpty(), qPrintable(context));
        QVERIFY2(!hasMarkup(name), qPrintable(context));
        QVERIFY2(!hasMarkup(accessible->text(QAccessible::Description)), qPrintable(context));
        QVERIFY2(!named.contains(name), qPrintable(context + QStringLiteral(" also names ") + named.value(name)));
        named.insert(name, describe(control));
    }
}

// Help buttons are reached through their fields: out of the Tab chain, named plainly.
void verifyHelpButtons(QWidget* root, const QString& where)
{
    const QList<QToolButton*> buttons = root->findChildren<QToolButton*>(QRegularExpression(QStringLiteral("^help_")));
    QVERIFY2(!buttons.isEmpty(), qPrintable(where));
    for (QToolButton* button : buttons) {
        const QString context = where + QLatin1Char(' ') + button->objectName() + QStringLiteral(": «")
            + button->accessibleName() + QStringLiteral("»");
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QVERIFY2(button->accessibleName().size() > 10, qPrintable(context));
        QVERIFY2(!hasMarkup(button->accessibleName()), qPrintable(context));
        QVERIFY2(!hasMarkup(button->accessibleDescription()), qPrintable(context));
        QVERIFY2(!button->accessibleDescription().isEmpty(), qPrintable(context));
    }
}

QString nameOf(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window;

    // The program's own switch, as a user presses it.
    void switchLanguage()
    {
        const QString before = MainWindow::shownLanguage();
        QApplication::setActiveWindow(window.get());
        QTest::keyClick(window.get(), Qt::Key_L, Qt::ControlModifier);
        QVERIFY(MainWindow::shownLanguage() != before);
    }

    void verifyWindow(const QString& language)
    {
        for (int tab = 0; tab < 2; ++tab) {
            mainTabs(*window)->setCurrentIndex(tab);
            QApplication::processEvents();
            const QString where = language + QStringLiteral(" window tab ") + QString::number(tab);
            verifyNames(window.get(), where);
            verifyHelpButtons(mainTabs(*window)->currentWidget(), where);
        }
    }

    void verifySettings(const QString& language)
    {
        LumetraTest::ModalAnswerer::instance().expect(QStringLiteral("settings"), [language](QWidget* modal) {
            auto* tabs = modal->findChild<QTabWidget*>();
            QVERIFY(tabs);
            for (int tab = 0; tab < tabs->count(); ++tab) {
                tabs->setCurrentIndex(tab);
                verifyNames(modal, language + QStringLiteral(" settings tab ") + QString::number(tab));
            }
            verifyHelpButtons(modal, language + QStringLiteral(" settings"));
            qobject_cast<QDialog*>(modal)->reject();
        });
        window->onSettingsButtonClicked();
        QCOMPARE(LumetraTest::ModalAnswerer::instance().pendingCount(), 0);
    }

    void verifyPlan(const QString& language)
    {
        window->onPlanButtonClicked();
        auto* plan = window->findChild<PlanView*>();
        QVERIFY(plan);
        for (PlanView::Page page : {PlanView::Page::Sources, PlanView::Page::DataTypes, PlanView::Page::Growth}) {
            plan->setCurrentPage(page);
            QApplication::processEvents();
            verifyNames(plan, language + QStringLiteral(" plan page ") + QString::number(static_cast<int>(page)));
        }
        plan->close();
    }

private slots:
    void init()
    {
        LumetraTest::ModalAnswerer::instance().reset();
        QAccessible::setActive(true);
        window = std::make_unique<MainWindow>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Both formats calculated: the plan shows every page.
        for (int tab = 0; tab < 2; ++tab) {
            mainTabs(*window)->setCurrentIndex(tab);
            window->onCalculateButtonClicked();
        }
        mainTabs(*window)->setCurrentIndex(0);
    }

    void cleanup()
    {
        if (MainWindow::shownLanguage() != QLatin1String("ru"))
            window->showLanguage(QStringLiteral("ru"));
        window.reset();
    }

    // The walk over every part, in both languages.
    void everyControlIsNamed()
    {
        for (const QString& language : {QStringLiteral("ru"), QStringLiteral("en")}) {
            if (language == QLatin1String("en"))
                switchLanguage();
            verifyWindow(language);
            verifySettings(language);
            verifyPlan(language);
        }
    }

    // A field's name says the source, the type and the field; it follows the
    // shown source and the language.
    void namesFollowTheSourceAndTheLanguage()
    {
        CalculationTab3X* tab = window->getTab3X();
        mainTabs(*window)->setCurrentWidget(tab);
        tab->addSourceGroup();
        tab->addSourceGroup();
        auto* count = tab->findChild<QSpinBox*>(QStringLiteral("count_bool"));
        auto* depth = window->getTab4X()->findChild<QSpinBox*>(QStringLiteral("storageDepth"));
        auto* name = tab->findChild<QLineEdit*>(QStringLiteral("sourceName"));
        QCOMPARE(nameOf(count), QStringLiteral("Источник 3, bool, количество"));
        QCOMPARE(nameOf(name), QStringLiteral("Источник 3, название"));
        QCOMPARE(nameOf(depth), QStringLiteral("Глубина хранения (StorageDepth), суток"));
        QCOMPARE(nameOf(tab->findChild<QWidget*>(QStringLiteral("redundancy"))),
                 QStringLiteral("Источник 3, множитель резервирования (RedundancyScaleFactor)"));
        QCOMPARE(nameOf(tab->findChild<QWidget*>(QStringLiteral("frequency_int8"))),
                 QStringLiteral("Источник 3, int8/uint8/double, частота, записей в секунду"));
        QCOMPARE(nameOf(tab->findChild<QWidget*>(QStringLiteral("sourcePager"))),
                 QStringLiteral("Показан источник 3 из 3"));
        // The description is the help's text, plain.
        QVERIFY(count->accessibleDescription().startsWith(TooltipsManager::plainText(TooltipsManager::getTooltip("dataTypeCountColumn"))));
        QVERIFY(depth->accessibleDescription().contains(QStringLiteral("StorageDepth")));
        QVERIFY(!hasMarkup(depth->accessibleDescription()));

        tab->showPreviousSource();
        QCOMPARE(nameOf(count), QStringLiteral("Источник 2, bool, количество"));
        // A named source keeps its number in the names; the pager carries the name whole.
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("KP-3 pumping station with a long name"));
        QCOMPARE(nameOf(count), QStringLiteral("Источник 2, bool, количество"));
        QCOMPARE(nameOf(tab->findChild<QWidget*>(QStringLiteral("sourcePager"))),
                 QStringLiteral("Показан источник 2 из 3 — KP-3 pumping station with a long name"));

        switchLanguage();
        QCOMPARE(nameOf(count), QStringLiteral("Source 2, bool, count"));
        QCOMPARE(nameOf(depth), QStringLiteral("Storage depth (StorageDepth), days"));
        QVERIFY(depth->accessibleDescription().contains(QStringLiteral("days")));
        QCOMPARE(depth->whatsThis(), TooltipsManager::whatsThisText(TooltipsManager::getTooltip("storageDepth4X")));
        tab->showNextSource();
        QCOMPARE(nameOf(count), QStringLiteral("Source 3, bool, count"));
    }

    // Labels that belong to one field are its buddy; the row label of a data type serves three and is none.
    void labelsAreBuddies()
    {
        CalculationTab4X* tab = window->getTab4X();
        QHash<QString, QString> buddies;
        for (QLabel* label : tab->findChildren<QLabel*>()) {
            if (label->buddy())
                buddies.insert(label->buddy()->objectName(), label->text());
        }
        for (const char* field : {"sourceName", "redundancy", "alarmsEnabled", "alarmFrequency", "alarmSize", "chunkSize",
                                  "storageDepth", "recordInterval", "maxCacheSize"})
            QVERIFY2(buddies.contains(QLatin1String(field)), field);
        QVERIFY(!buddies.contains(QStringLiteral("count_bool")));
        QCOMPARE(buddies.value(QStringLiteral("storageDepth")), QStringLiteral("Глубина хранения (StorageDepth), суток:"));
    }
};

LUMETRA_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
