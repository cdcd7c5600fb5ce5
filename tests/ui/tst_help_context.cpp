// Context help: F1 and the help button open the page for what is in front
// of the user, in the interface's language. The browser is a recorder; each
// row presses F1 where a user would and names the page and section expected.

#include "support/lumetra_test.h"

#include "storage/help_extractor.h"
#include "ui/help_context.h"
#include "ui/main_window.h"
#include "ui/plan/plan_view.h"
#include "ui/tabs/calculation_tab_3x.h"
#include "ui/tabs/calculation_tab_4x.h"
#include "ui/widgets/report_section.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QUrl>

#include <functional>
#include <memory>

namespace {

QString siteFolder(HelpLanguage language)
{
    return HelpExtractor::siteFolderPath(language);
}

// Only direct children of the central widget are searched, so a tab widget nested deeper is not
// taken for the main one. The result is null if the main tabs are moved into another container.
QTabWidget* mainTabs(MainWindow& window)
{
    return window.centralWidget()->findChild<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

// Puts the keyboard focus on a widget of the main window, as a user's click or Tab would.
bool focusOn(MainWindow& window, QWidget* widget)
{
    // QApplication::focusWidget() follows the active window, so without activation the wait below
    // could run out. The function returns false in that case, and callers check it.
    QApplication::setActiveWindow(&window);
    widget->setFocus(Qt::OtherFocusReason);
    return QTest::qWaitFor([widget]() { return QApplication::focusWidget() == widget; });
}

// The key event goes straight to the given widget whether or not it has the focus. Helpers for
// dialogs and the plan rely on this and skip focusOn().
void pressF1(QWidget* widget)
{
    QTest::keyClick(widget, Qt::Key_F1);
}

// F1 on a field of the main window, found by its object name on a tab.
void pressF1OnField(MainWindow& window, int tab, const QString& name)
{
    // The tab is shown first, because a widget on a hidden page cannot take the focus.
    mainTabs(window)->setCurrentIndex(tab);
    // Index 0 is the 4X tab and any other index gives the 3X tab. The search starts at the tab
    // because both have fields of the same name, such as storageDepth, and a search from the
    // window could return the wrong one.
    QWidget* page = tab == 0 ? static_cast<QWidget*>(window.getTab4X()) : window.getTab3X();
    auto* field = page->findChild<QWidget*>(name);
    QVERIFY2(field, qPrintable(name));
    QVERIFY(focusOn(window, field));
    pressF1(field);
}

// F1 on the tab headers of the main window, a tab shown.
void pressF1OnTabs(MainWindow& window, int tab)
{
    mainTabs(window)->setCurrentIndex(tab);
    QTabBar* bar = mainTabs(window)->tabBar();
    QVERIFY(focusOn(window, bar));
    pressF1(bar);
}

// Opens the settings dialog on a tab and presses F1 on its field (or its tab bar).
void pressF1InSettings(MainWindow& window, int tab, const QString& name)
{
    // The handler is registered before the click on the settings button, since the dialog is
    // answered while that click is still being processed. It presses F1 while the dialog is open
    // and then rejects it, which lets the click return.
    LumetraTest::ModalAnswerer::instance().expect(QStringLiteral("settings dialog"), [tab, name](QWidget* modal) {
        auto* tabs = modal->findChild<QTabWidget*>();
        QVERIFY(tabs);
        tabs->setCurrentIndex(tab);
        // An empty name means the tab bar. Otherwise the field is looked up on the chosen page
        // alone, so a field of the same name on another tab is not picked.
        QWidget* target = name.isEmpty() ? static_cast<QWidget*>(tabs->tabBar())
                                         : tabs->widget(tab)->findChild<QWidget*>(name);
        QVERIFY2(target, qPrintable(name));
        pressF1(target);
        qobject_cast<QDialog*>(modal)->reject();
    });
    window.findChild<QPushButton*>(QStringLiteral("btnSettings"))->click();
    // Nothing pending proves that the dialog really appeared and the handler was used. Without
    // this check, a dialog that failed to open would show up only as a missing page.
    QCOMPARE(LumetraTest::ModalAnswerer::instance().pendingCount(), 0);
}

// Returns null when no plan view was made, so callers must check the result before using it.
PlanView* openPlan(MainWindow& window)
{
    window.onPlanButtonClicked();
    auto* plan = window.findChild<PlanView*>();
    if (plan)
        QApplication::setActiveWindow(plan);
    return plan;
}

using Place = std::function<void(MainWindow&)>;

} // namespace

// Both types are columns of the data table, and addColumn() and QFETCH need them known to the
// meta-type system. The macro specialises a Qt template, so it has to stand at global scope, after
// the unnamed namespace is closed.
Q_DECLARE_METATYPE(Place)
Q_DECLARE_METATYPE(HelpLanguage)

class TestHelpContext : public QObject {
    Q_OBJECT

    QList<QUrl> openedUrls;
    std::unique_ptr<MainWindow> window;
    // Tracks the program's language, which outlives each window. It starts from the assumption
    // that the program comes up in Russian, and stays right only while the language is switched
    // through useLanguage().
    bool english = false;

    void useLanguage(HelpLanguage language)
    {
        // The button toggles, so it is clicked only when the wanted language differs. Asking for
        // English with `english` false gives true != false, one click, and the flag turns true;
        // asking again gives true != true and no click. A live window is required.
        if ((language == HelpLanguage::English) != english) {
            window->findChild<QPushButton*>(QStringLiteral("btnChangeLanguage"))->click();
            english = !english;
        }
    }

    // With no anchor the fragment is left unset instead of set to an empty string, because QUrl
    // treats "page.htm" and "page.htm#" as different and the comparison with the recorded address
    // would fail.
    static QUrl pageUrl(HelpLanguage language, const QString& page, const QString& anchor)
    {
        QUrl url = QUrl::fromLocalFile(siteFolder(language) + QLatin1Char('/') + page);
        if (!anchor.isEmpty())
            url.setFragment(anchor);
        return url;
    }

private slots:
    void initTestCase()
    {
        // Both sites are unpacked up front, since every row runs in both languages and the section
        // check reads the pages from disk.
        extractDocsIfNeeded();
        HelpExtractor::extractSiteIfNeeded(HelpLanguage::English);
    }

    void init()
    {
        LumetraTest::ModalAnswerer::instance().reset();
        openedUrls.clear();
        // Returning true tells the window that the page was opened, so no failure box is due. The
        // opener is shared by all windows and not tied to this one, which is why cleanup() has to
        // clear it.
        MainWindow::setUrlOpener([this](const QUrl& url) {
            openedUrls << url;
            return true;
        });
        window = std::make_unique<MainWindow>();
        window->show();
        // The focus helpers need a window that is really on screen, so the test does not begin
        // before it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanup()
    {
        // The language is the program's, not the window's.
        useLanguage(HelpLanguage::Russian);
        // The order matters: the language is switched back through a button of this window, so the
        // window goes after that. The recorder is cleared last, when no window is left to call it.
        window.reset();
        MainWindow::setUrlOpener({});
    }

    void pageForThePlace_data()
    {
        QTest::addColumn<HelpLanguage>("language");
        QTest::addColumn<Place>("place");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("anchor");

        // One table line: where to press, then the page and section expected. An empty anchor
        // means an address without a section, and the check for the section's id is skipped.
        struct Row {
            const char* name;
            Place place;
            const char* page;
            const char* anchor;
        };
        const Row rows[] = {
            {"4X tab", [](MainWindow& w) { pressF1OnTabs(w, 0); },
             "4x_format_1.htm", ""},
            {"4X storage depth", [](MainWindow& w) { pressF1OnField(w, 0, QStringLiteral("storageDepth")); },
             "4x_format_1.htm", "depth"},
            {"4X interval", [](MainWindow& w) { pressF1OnField(w, 0, QStringLiteral("recordInterval")); },
             "4x_format_1.htm", "interval"},
            {"4X signal count", [](MainWindow& w) { pressF1OnField(w, 0, QStringLiteral("count_int8")); },
             "4x_format_1.htm", "istochnik"},
            {"3X tab", [](MainWindow& w) { pressF1OnTabs(w, 1); },
             "3x_format_1.htm", ""},
            {"3X compression ratio", [](MainWindow& w) { pressF1OnField(w, 1, QStringLiteral("compressRatio")); },
             "3x_format_1.htm", "compress"},
            {"3X storage depth", [](MainWindow& w) { pressF1OnField(w, 1, QStringLiteral("storageDepth")); },
             "3x_format_1.htm", "depth"},
            {"3X redundancy", [](MainWindow& w) { pressF1OnField(w, 1, QStringLiteral("redundancy")); },
             "3x_format_1.htm", "istochnik"},
            {"source list", [](MainWindow& w) { pressF1OnField(w, 1, QStringLiteral("add")); },
             "opisanie_interfejsa.htm", "istochniki"},
            {"results panel",
             [](MainWindow& w) {
                 // The results panel belongs to the window and not to either tab, so it is reached
                 // through its own getter.
                 auto* text = w.getReportSection()->findChild<QTextEdit*>();
                 QVERIFY(focusOn(w, text));
                 pressF1(text);
             },
             "opisanie_interfejsa.htm", "panel"},
            // A click on the help button leaves the focus on the field.
            {"help button after a field",
             [](MainWindow& w) {
                 mainTabs(w)->setCurrentIndex(1);
                 auto* field = w.getTab3X()->findChild<QAbstractSpinBox*>(QStringLiteral("storageTime"));
                 QVERIFY(focusOn(w, field));
                 QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("btnHelp")), Qt::LeftButton);
                 // If the click moved the focus to the button, help would be chosen for the button
                 // itself, which is the index.htm case of the Tab row below. The field must keep
                 // the focus for its own section to be found.
                 QCOMPARE(QApplication::focusWidget(), field);
             },
             "3x_format_1.htm", "t"},
            {"help button, nothing focused", [](MainWindow& w) { w.onHelpButtonClicked(); }, "4x_format_1.htm", ""},
            {"help button reached by Tab",
             [](MainWindow& w) {
                 // Here the button itself holds the focus and Space activates it, so no field is
                 // left to explain and the general page is expected.
                 auto* help = w.findChild<QPushButton*>(QStringLiteral("btnHelp"));
                 QVERIFY(focusOn(w, help));
                 QTest::keyClick(help, Qt::Key_Space);
             },
             "index.htm", "kak-polzovatsya"},
            {"plan view",
             [](MainWindow& w) {
                 PlanView* plan = openPlan(w);
                 QVERIFY(plan);
                 pressF1(plan->findChild<QPushButton*>(QStringLiteral("planClose")));
             },
             "plan.htm", "istochniki"},
            {"plan headroom",
             [](MainWindow& w) {
                 PlanView* plan = openPlan(w);
                 QVERIFY(plan);
                 // The headroom field belongs to the Growth page, so that page is made current
                 // before the key is pressed on its field.
                 plan->setCurrentPage(PlanView::Page::Growth);
                 auto* keepFree = plan->findChild<QWidget*>(QStringLiteral("planKeepFree"));
                 QVERIFY(keepFree);
                 pressF1(keepFree);
             },
             "plan.htm", "zapas"},
            {"plan export",
             [](MainWindow& w) {
                 PlanView* plan = openPlan(w);
                 QVERIFY(plan);
                 pressF1(plan->findChild<QPushButton*>(QStringLiteral("planExportCsv")));
             },
             "plan.htm", "vygruzka"},
            {"settings, 4X tab", [](MainWindow& w) { pressF1InSettings(w, 0, QString()); }, "4x_format_2.htm", ""},
            {"settings, 4X key section",
             [](MainWindow& w) { pressF1InSettings(w, 0, QStringLiteral("keySectionSize")); }, "4x_format_2.htm",
             "key"},
            {"settings, 3X UTF-8 ratio", [](MainWindow& w) { pressF1InSettings(w, 1, QStringLiteral("coef")); },
             "3x_format_2.htm", "coef"},
            {"settings, 3X record size", [](MainWindow& w) { pressF1InSettings(w, 1, QStringLiteral("int4")); },
             "3x_format_2.htm", "recordsize"},
            {"settings, reports", [](MainWindow& w) { pressF1InSettings(w, 2, QStringLiteral("cnangePath")); },
             "otchety.htm", "put"},
            // The program's own boxes show the page of the part that raised them.
            {"box of the 3X tab",
             [](MainWindow& w) {
                 // The box's parent is what ties it to the 3X page. A new window leads to the 4X
                 // page, as the "nothing focused" row shows, so an answer taken from the visible
                 // tab would be wrong here.
                 QMessageBox box(QMessageBox::Warning, QStringLiteral("box"), QStringLiteral("text"), QMessageBox::Ok,
                                 w.getTab3X());
                 // exec() blocks until the box is closed, so the handler that presses F1 and
                 // rejects the box has to be registered first.
                 LumetraTest::ModalAnswerer::instance().expect(QStringLiteral("box"), [](QWidget* modal) {
                     pressF1(qobject_cast<QMessageBox*>(modal)->buttons().first());
                     qobject_cast<QDialog*>(modal)->reject();
                 });
                 box.exec();
             },
             "3x_format_1.htm", ""},
        };
        for (const HelpLanguage language : {HelpLanguage::Russian, HelpLanguage::English}) {
            for (const Row& row : rows) {
                // The prefix keeps row names distinct, for example "ru: 4X tab" and "en: 4X tab",
                // so a failure names the language and one row can be run alone.
                const QString name = (language == HelpLanguage::English ? QStringLiteral("en: ") : QStringLiteral("ru: "))
                    + QString::fromLatin1(row.name);
                QTest::newRow(qPrintable(name)) << language << row.place << QString::fromLatin1(row.page)
                                                << QString::fromLatin1(row.anchor);
            }
        }
    }

    void pageForThePlace()
    {
        QFETCH(HelpLanguage, language);
        QFETCH(Place, place);
        QFETCH(QString, page);
        QFETCH(QString, anchor);

        // The language is set before the place is visited, because the address is chosen when help
        // is asked for.
        useLanguage(language);
        place(*window);
        // A failed QVERIFY inside a place returns only from that helper or lambda. Without this
        // stop, the test would go on and add a misleading mismatch of addresses to the real
        // failure.
        if (QTest::currentTestFailed())
            return;

        // The whole list is compared, so no page, a wrong page and a page opened twice all fail.
        QCOMPARE(openedUrls, QList<QUrl>{pageUrl(language, page, anchor)});
        QVERIFY(LumetraTest::ModalAnswerer::instance().records().isEmpty());
        // Every section named exists on the page, in both sites.
        if (!anchor.isEmpty()) {
            // A browser ignores a missing section quietly, so the address alone proves little. For
            // the anchor "depth" the page's text must hold id="depth".
            const QByteArray html = LumetraTest::readFile(siteFolder(language) + QLatin1Char('/') + page);
            QVERIFY2(html.contains(QStringLiteral("id=\"%1\"").arg(anchor).toUtf8()), qPrintable(page + "#" + anchor));
        }
    }

    // Held F1 opens one page; F1 with a modifier is not help.
    void onlyPlainF1()
    {
        mainTabs(*window)->setCurrentIndex(0);
        PlanView* plan = openPlan(*window);
        QVERIFY(plan);
        QPushButton* close = plan->findChild<QPushButton*>(QStringLiteral("planClose"));
        // The presses with Shift and Control come first, while the list must still be empty. The
        // single address counted at the end can then come only from the plain press.
        QTest::keyClick(close, Qt::Key_F1, Qt::ShiftModifier);
        QTest::keyClick(close, Qt::Key_F1, Qt::ControlModifier);
        QVERIFY(openedUrls.isEmpty());
        QTest::keyEvent(QTest::Press, close, Qt::Key_F1, Qt::NoModifier);
        // The event is built by hand to set the auto-repeat flag, its last argument. Press, repeat
        // and release together imitate a held key, and only the first of them may open a page.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(close, &repeat);
        QTest::keyEvent(QTest::Release, close, Qt::Key_F1, Qt::NoModifier);
        QCOMPARE(openedUrls.size(), 1);
    }

    // A file dialog is not the program's: F1 there is the dialog's own.
    void fileDialogKeepsF1()
    {
        // The dialog is a child of the program's window, so F1 must be held back although its
        // parents lead to a place that has help.
        QFileDialog dialog(window.get());
        // Qt's own dialog is a widget that can receive the simulated key; a native one would be
        // outside the test's reach.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QTest::keyClick(&dialog, Qt::Key_F1);
        dialog.close();
        QVERIFY(openedUrls.isEmpty());
    }

    // The table by itself: places with no page of their own.
    void topicsWithoutAWindow()
    {
        QCOMPARE(HelpContext::topicFor(nullptr), HelpContext::startTopic());
        QCOMPARE(HelpContext::startTopic().page, QStringLiteral("lumetra.htm"));
        // A widget with no parent and no object name gives the table nothing to match, so it gets
        // the same start topic as a null pointer.
        QWidget stray;
        QCOMPARE(HelpContext::topicFor(&stray), HelpContext::startTopic());

        // The menu is not shown. Its object name is enough to find the topic, which is a more
        // exact one than the window it belongs to would give.
        QMenu menu(window.get());
        menu.setObjectName(QStringLiteral("projectMenu"));
        QCOMPARE(HelpContext::topicFor(&menu), (HelpTopic{QStringLiteral("proekty.htm"), QStringLiteral("knopka")}));
    }
};

LUMETRA_TEST_MAIN(TestHelpContext)
#include "tst_help_context.moc"
