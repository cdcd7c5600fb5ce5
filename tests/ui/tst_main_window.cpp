// The main window: construction, the road of a calculation from a tab to the
// results panel, the language switch and the stored record sizes at start.

#include "support/lumetra_test.h"

#include "ui/tabs/calculation_tab_3x.h"
#include "ui/tabs/calculation_tab_4x.h"
#include "ui/main_window.h"
#include "ui/widgets/report_section.h"
#include "storage/settings_manager.h"
#include "core/figure_format.h"
#include "core/sizing_model.h"
#include "ui/widgets/tooltips_manager.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTime>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QWindow>
#include <QToolButton>

#include <memory>
#include <vector>

namespace {

// The results area of a current run of the format that totals `total`: the
// heading, disk, RAM and that total, written by the one rule.
bool showsTotal(const QString& shown, const QString& format, double total)
{
    // Exactly four lines are asked for, so leftover or added text in the panel fails. Disk and RAM
    // are checked by their labels alone, as only the total is passed in; it must match to the last
    // character.
    const QStringList lines = shown.split(QLatin1Char('\n'));
    return lines.size() == 4 && lines.at(0) == format + QStringLiteral(" — что нужно серверу")
        && lines.at(1).startsWith(QStringLiteral("Диск сервера: ")) && lines.at(2).startsWith(QStringLiteral("ОЗУ сервера: "))
        && lines.at(3) == QStringLiteral("Общий объем: ") + FigureFormat::size(total);
}

bool hasCyrillic(const QString& text)
{
    // One letter of the block U+0400 to U+04FF is enough. Digits, Latin letters and the long dash
    // of the panel's heading lie outside it, so an English summary gives false.
    for (const QChar c : text) {
        if (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF)
            return true;
    }
    return false;
}

// The records a new tab's first source and database parameters must give.
SourceConfig defaultSource(const QString& format, int coefString)
{
    // The numbers are written out instead of being read from the tab or the model. A changed
    // default there then shows as a different total in the tests that compare with engineTotal().
    SourceConfig source;
    source.itemCount = 1000;
    source.redundancyScaleFactor = 1;
    source.piecesPerSecond = 100000.0;
    source.avgRecordSize = format == QLatin1String("4X") ? 16.0 : 25.0;
    source.uncompressedSize = format == QLatin1String("4X") ? 0 : 25000;
    source.alarmsEnabled = false;
    source.alarmFrequency = 0.0;
    source.avgAlarmDataSize = 0.0;
    source.coefString = coefString;
    source.sourceIndex = 1;
    return source;
}

DatabaseConfig defaultDatabase(const QString& format)
{
    // Only the duration depends on the format here: 0 for 4X and 1 for 3X. Like the source above,
    // these are plain numbers, independent of what the window holds.
    DatabaseConfig database;
    database.storageDepth = 1000;
    database.activeStorageDepth = 3;
    database.compressRatio = 1.0;
    database.chunkSize = 128;
    database.storageTime = 1;
    database.duration = format == QLatin1String("4X") ? 0.0 : 1.0;
    database.avgItemIdSize = 40.0;
    database.keySectionSize = 32768;
    database.maxSize = 128;
    return database;
}

double engineTotal(const QString& format, const SourceConfig& source, const DatabaseConfig& database)
{
    // The calculator is called directly, with no window or model in between, so the figure is a
    // second road to the same total. Any format text other than "4X" takes the 3X calculator.
    CalculationReport report;
    if (format == QLatin1String("4X"))
        MemoryCalculator4X().calculateWithReport(report, source, database);
    else
        MemoryCalculator3X().calculateWithReport(report, source, database);
    return report.totalSize;
}

using SizeMap = QMap<QString, double>;

// Copies of the reports of a format's runs, and how often the panel's text
// changed meanwhile.
struct Captured {
    // Copies, because lastRun() speaks for the latest run only and a test may compare earlier ones
    // after it.
    std::vector<CalculationReport> reports;
    // Counts textChanged signals, whatever caused them: a rejection or a run of another format
    // that wrote to the panel would raise it too, though it adds no report.
    int panelChanges = 0;
};

} // namespace

// Each test makes its window with createWindow() and works it mostly as a user would, by clicking
// the buttons found by object name, then reads the panel, the model or the captured reports. The
// language and the stored settings outlive a window, so cleanup() puts both back; without that,
// the result of a test would depend on the tests run before it.
class TestMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window;
    // Clicks on the language button since the window was made. The button toggles between two
    // languages, so an odd count means that the window is not in the language it started with, and
    // cleanup() clicks once more.
    int languageSwitches = 0;

    // Shows the window but does not wait for its first frame, which threeXTabBuiltLate() relies
    // on. An earlier window is replaced and the count starts again at zero, so a test that makes a
    // second window must have switched the language back first.
    MainWindow* createWindow()
    {
        window = std::make_unique<MainWindow>();
        languageSwitches = 0;
        window->show();
        return window.get();
    }

    // Gives null when no button has the name, so a test that is about the button itself checks the
    // pointer before using it.
    QPushButton* button(const char* objectName) const
    {
        return window->findChild<QPushButton*>(QLatin1String(objectName));
    }

    QTabWidget* tabs() const { return window->findChild<QTabWidget*>(); }

    // Plain text has a line feed between paragraphs, which is what showsTotal() splits at.
    QString panelText() const { return window->getReportSection()->findChild<QTextEdit*>()->toPlainText(); }

    void switchLanguage()
    {
        // Tests go through this function rather than click the button themselves, as a click that
        // is not counted would make cleanup() leave the wrong language behind.
        ++languageSwitches;
        button("btnChangeLanguage")->click();
    }

    CalculationTabBase* selectTab(const QString& format)
    {
        // The page is fetched after the tab is made current, and the order matters for 3X: showing
        // the tab is what builds it, and before that the page at index 1 is no CalculationTab3X.
        const int index = format == QLatin1String("4X") ? 0 : 1;
        tabs()->setCurrentIndex(index);
        return qobject_cast<CalculationTabBase*>(tabs()->widget(index));
    }

    // Records the report of every run of the tab's format, and every change of the panel's text.
    void capture(CalculationTabBase* tab, Captured& captured)
    {
        // The lambdas write into the caller's object through a reference and stay connected as
        // long as the window lives. The Captured must therefore outlive every run and every panel
        // change that the test can still cause.
        SizingModel* model = window->getModel();
        const StorageFormat format = tab->format();
        connect(model, &SizingModel::runFinished, window.get(), [model, format, &captured](StorageFormat finished) {
            if (finished == format)
                captured.reports.push_back(model->lastRun(format)->report);
        });
        // Unlike the reports, the panel changes are not filtered by format, so a test can also
        // prove that a run of the other format left the panel alone.
        connect(window->getReportSection()->findChild<QTextEdit*>(), &QTextEdit::textChanged, window.get(),
                [&captured]() { ++captured.panelChanges; });
    }

    // Every text the window can show, with where it was found.
    QList<QPair<QString, QString>> visibleTexts() const
    {
        QList<QPair<QString, QString>> texts;
        // Drops empty texts and writes the place as class, object name and property, for example
        // "QPushButton(btnChangeLanguage).text". noRussianLeftAfterSwitch() compares with exactly
        // that form, so the two must change together.
        auto add = [&texts](const QWidget* widget, const QString& what, const QString& text) {
            if (!text.isEmpty())
                texts.append({QString(widget->metaObject()->className()) + "(" + widget->objectName() + ")." + what,
                              text});
        };
        add(window.get(), QStringLiteral("windowTitle"), window->windowTitle());
        // findChildren() does not return the window itself, so it is put in front by hand. Hidden
        // widgets are included, which brings in the pages behind the current tab.
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        widgets.prepend(window.get());
        for (QWidget* widget : widgets) {
            add(widget, QStringLiteral("toolTip"), widget->toolTip());
            // Separate checks rather than an else chain, since one widget can pass several of
            // them: a QSpinBox is also a QAbstractSpinBox and gives its special text as well as
            // its prefix and suffix.
            if (auto* label = qobject_cast<QLabel*>(widget))
                add(widget, QStringLiteral("text"), label->text());
            if (auto* btn = qobject_cast<QAbstractButton*>(widget))
                add(widget, QStringLiteral("text"), btn->text());
            if (auto* group = qobject_cast<QGroupBox*>(widget))
                add(widget, QStringLiteral("title"), group->title());
            if (auto* tabWidget = qobject_cast<QTabWidget*>(widget)) {
                for (int i = 0; i < tabWidget->count(); ++i) {
                    add(widget, QStringLiteral("tabText"), tabWidget->tabText(i));
                    add(widget, QStringLiteral("tabToolTip"), tabWidget->tabToolTip(i));
                }
            }
            // A line edit gives only its placeholder, as its content is what the user typed. A
            // text edit also gives its content, because the results panel is written by the
            // program.
            if (auto* edit = qobject_cast<QLineEdit*>(widget))
                add(widget, QStringLiteral("placeholderText"), edit->placeholderText());
            if (auto* edit = qobject_cast<QTextEdit*>(widget)) {
                add(widget, QStringLiteral("placeholderText"), edit->placeholderText());
                add(widget, QStringLiteral("plainText"), edit->toPlainText());
            }
            if (auto* combo = qobject_cast<QComboBox*>(widget)) {
                for (int i = 0; i < combo->count(); ++i)
                    add(widget, QStringLiteral("item"), combo->itemText(i));
            }
            if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget))
                add(widget, QStringLiteral("specialValueText"), spin->specialValueText());
            // Prefix and suffix are not part of QAbstractSpinBox, so the whole-number and the
            // decimal boxes are each asked through their own class.
            if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
                add(widget, QStringLiteral("prefix"), spin->prefix());
                add(widget, QStringLiteral("suffix"), spin->suffix());
            }
            if (auto* spin = qobject_cast<QDoubleSpinBox*>(widget)) {
                add(widget, QStringLiteral("prefix"), spin->prefix());
                add(widget, QStringLiteral("suffix"), spin->suffix());
            }
        }
        return texts;
    }

private slots:
    void init()
    {
        // Tests count the recorded boxes from zero, so what an earlier test left there has to go
        // first.
        LumetraTest::ModalAnswerer::instance().reset();
    }

    // Qt Test calls this after each test function and each data row, a failed one included, so
    // settings written by one row do not reach the next.
    void cleanup()
    {
        // The switch remembers the language across windows; leave it Russian.
        if (window && languageSwitches % 2 != 0)
            switchLanguage();
        window.reset();
        // Both coefficients go back to 1, the value that tests which set none pass to
        // defaultSource().
        SettingsManager store;
        store.setCoefString4x(1);
        store.setCoefString3x(1);
        // Removing a group removes the keys below it, so record sizes stored as "Settings4X/int8"
        // and the like are gone and the built-in ones count again. The sync writes this to the
        // file, where the next window's settings are read.
        QSettings file(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/settings.ini",
                       QSettings::IniFormat);
        file.remove(QStringLiteral("Settings4X"));
        file.remove(QStringLiteral("Settings3X"));
        file.sync();
    }

    // The first frame shows the 4X tab; the 3X tab is built once that frame is
    // painted, or earlier when it is shown or asked for, in the language of that moment.
    void threeXTabBuiltLate()
    {
        createWindow();
        // Nothing has waited for events since the window was shown, so the first frame has not
        // been painted and the late build has not started.
        QVERIFY(!window->findChild<CalculationTab3X*>());
        QCOMPARE(tabs()->count(), 2);
        // The model holds the format's inputs all the same.
        QCOMPARE(window->getModel()->inputs(StorageFormat::Format3X).sources.size(), 1);

        // Switched before the 3X tab exists: the English labels checked below can then come only
        // from a tab that was built in the current language, not from one translated afterwards.
        switchLanguage();
        QCOMPARE(tabs()->tabText(1), QStringLiteral("3X Format"));
        tabs()->setCurrentIndex(1);
        auto* tab = qobject_cast<CalculationTab3X*>(tabs()->widget(1));
        QVERIFY(tab);
        // The built tab takes the place of the page that held its position, so neither the current
        // index nor the number of tabs may move.
        QCOMPARE(tabs()->currentIndex(), 1);
        QCOMPARE(tabs()->count(), 2);
        QCOMPARE(window->getTab3X(), tab);
        auto hasLabel = [](const QWidget* parent, const QString& text) {
            for (const QLabel* label : parent->findChildren<QLabel*>()) {
                if (label->text() == text)
                    return true;
            }
            return false;
        };
        QVERIFY(hasLabel(tab, QStringLiteral("Database volume estimation for 3X version")));
        QVERIFY(hasLabel(tab, QStringLiteral("Source 1 of 1")));
        auto* help = tab->findChild<QToolButton*>();
        QVERIFY(help);
        QVERIFY(!help->toolTip().isEmpty());
        // The panel follows the tab that is now shown.
        QVERIFY(!button("btnGenerateReport")->isEnabled());

        // Now the tab exists and has to be translated in place. This second switch also brings the
        // window back to Russian before createWindow() sets the count to zero.
        switchLanguage();
        QCOMPARE(tabs()->tabText(1), QStringLiteral("3X Формат"));
        QVERIFY(hasLabel(tab, QStringLiteral("Оценка объема базы данных версии 3x")));

        // Asked for: built in place, not shown.
        createWindow();
        CalculationTab3X* asked = window->getTab3X();
        QVERIFY(asked);
        QCOMPARE(tabs()->widget(1), static_cast<QWidget*>(asked));
        QCOMPARE(tabs()->currentIndex(), 0);
        QCOMPARE(window->findChildren<CalculationTab3X*>().size(), 1);

        // Left alone: built right after the first frame, behind the 4X tab.
        createWindow();
        QVERIFY(!window->findChild<CalculationTab3X*>());
        // Waiting for the window to be exposed lets events run. The build may still come a little
        // later, so the next line keeps trying instead of checking once.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTRY_VERIFY(window->findChild<CalculationTab3X*>());
        QCOMPARE(tabs()->currentIndex(), 0);
        QCOMPARE(tabs()->widget(1), static_cast<QWidget*>(window->findChild<CalculationTab3X*>()));
    }

    // The language button's choice is remembered; --language or the
    // remembered one is shown at the next start, Russian without either.
    void languageIsRemembered()
    {
        // Russian is expected here either because no language was stored or because cleanup() of
        // an earlier test left it so.
        QCOMPARE(MainWindow::rememberedLanguage(), QStringLiteral("ru"));
        createWindow();
        switchLanguage();
        QCOMPARE(SettingsManager().getValue(QStringLiteral("Settings/language")).toString(), QStringLiteral("en"));
        QCOMPARE(MainWindow::rememberedLanguage(), QStringLiteral("en"));
        switchLanguage();
        QCOMPARE(MainWindow::rememberedLanguage(), QStringLiteral("ru"));
        window.reset();

        createWindow();
        window->showLanguage(QStringLiteral("en"));
        QCOMPARE(MainWindow::shownLanguage(), QStringLiteral("en"));
        QCOMPARE(button("btnChangeLanguage")->text(), QStringLiteral("РУС"));
        window->showLanguage(QStringLiteral("xx")); // no language: nothing changes
        QCOMPARE(MainWindow::shownLanguage(), QStringLiteral("en"));
        // showLanguage() is not counted the way a click through switchLanguage() is, so the test
        // has to return to Russian itself. The zero count then tells cleanup() to leave the
        // language alone.
        window->showLanguage(QStringLiteral("ru"));
        QCOMPARE(MainWindow::shownLanguage(), QStringLiteral("ru"));
        languageSwitches = 0;
    }

    void newWindow()
    {
        createWindow();
        QCOMPARE(window->windowTitle(), QStringLiteral("LumetraCalculator 1.0.0.0"));
        // 890 × 960 where it fits; the test screen may be smaller (TestMainWindowState).
        const QSize size = MainWindow::fittedSize(window->screen()->availableGeometry().size(),
                                                  window->windowHandle()->frameMargins());
        // The expected size needs the margins of the window's frame. They come from
        // windowHandle(), which exists only once the window has been shown, as createWindow()
        // does.
        QCOMPARE(window->size(), size);
        // Resizable and maximisable.
        QCOMPARE(window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        // If the smallest size equalled the opening size, the user could not make the window any
        // smaller.
        QVERIFY(window->minimumSize().width() < size.width());
        QVERIFY(!window->windowIcon().isNull());

        QTabWidget* tabWidget = tabs();
        QVERIFY(tabWidget);
        QCOMPARE(tabWidget->count(), 2);
        QCOMPARE(tabWidget->tabText(0), QStringLiteral("4X Формат"));
        QCOMPARE(tabWidget->tabText(1), QStringLiteral("3X Формат"));
        QCOMPARE(tabWidget->widget(0), static_cast<QWidget*>(window->getTab4X()));
        CalculationTab3X* tab3X = window->getTab3X(); // built here, in place
        QCOMPARE(tabWidget->widget(1), static_cast<QWidget*>(tab3X));
        QCOMPARE(tabWidget->currentIndex(), 0);

        for (CalculationTabBase* tab : {static_cast<CalculationTabBase*>(window->getTab4X()),
                                        static_cast<CalculationTabBase*>(window->getTab3X())}) {
            // The label is looked for by its text among the tab's labels, so the test does not
            // depend on its object name or place in the layout.
            bool oneOfOne = false;
            for (QLabel* label : tab->findChildren<QLabel*>())
                oneOfOne = oneOfOne || label->text() == QStringLiteral("Источник 1 из 1");
            QVERIFY2(oneOfOne, tab->metaObject()->className());
        }

        QVERIFY(!button("btnGenerateReport")->isEnabled());
        QVERIFY(button("btnCalculate")->isEnabled());
        QCOMPARE(button("btnChangeLanguage")->text(), QStringLiteral("ENG"));
        // Before any run the panel is really empty. What the user sees there is the placeholder,
        // which the next check reads separately.
        QCOMPARE(panelText(), QString());
        QCOMPARE(window->getReportSection()->findChild<QTextEdit*>()->placeholderText(),
                 QStringLiteral("Общий объем:"));
    }

    void bottomBar()
    {
        createWindow();
        ReportSection* panel = window->getReportSection();
        QWidget* container = panel->parentWidget();
        QVERIFY(container);
        auto* containerLayout = qobject_cast<QVBoxLayout*>(container->layout());
        QVERIFY(containerLayout);
        QCOMPARE(containerLayout->contentsMargins(), QMargins(10, 0, 0, 0));
        // The container holds the button bar and nothing else; the bar is a nested layout, hence
        // the layout() of its first item below.
        QCOMPARE(containerLayout->count(), 1);
        auto* bar = qobject_cast<QHBoxLayout*>(containerLayout->itemAt(0)->layout());
        QVERIFY(bar);
        QCOMPARE(bar->contentsMargins(), QMargins(0, 0, 20, 0));
        QCOMPARE(bar->spacing(), 10);
        QCOMPARE(bar->alignment(), Qt::Alignment(Qt::AlignRight));

        const QList<QWidget*> expected = {panel, button("btnProject"), button("btnCalculate"), button("btnGenerateReport"),
                                          button("btnPlan"),
                                          button("btnSettings"), button("btnChangeLanguage"), button("btnHelp")};
        // count() includes stretches and spacers, so one added to the bar fails here even when the
        // widgets still stand in the right order.
        QCOMPARE(bar->count(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            // A misspelt button name gives null, and itemAt(i)->widget() is also null for a nested
            // layout or a spacer; without this check the two could pass as equal.
            QVERIFY2(expected.at(i), qPrintable(QString::number(i)));
            QCOMPARE(bar->itemAt(i)->widget(), expected.at(i));
        }
        // The tabs sit directly above the bar.
        auto* mainLayout = qobject_cast<QVBoxLayout*>(window->centralWidget()->layout());
        QVERIFY(mainLayout);
        QCOMPARE(mainLayout->spacing(), 0);
        QCOMPARE(mainLayout->itemAt(0)->widget(), static_cast<QWidget*>(tabs()));
        QCOMPARE(mainLayout->itemAt(1)->widget(), container);
    }

    void iconButtons_data()
    {
        QTest::addColumn<QString>("objectName");
        // The stem of two picture files: "calc" stands for calc.png and calc_pressed.png. It need
        // not match the button's name, as the help button with "reference" shows.
        QTest::addColumn<QString>("iconName");

        QTest::newRow("project") << "btnProject" << "project";
        QTest::newRow("calculate") << "btnCalculate" << "calc";
        QTest::newRow("report") << "btnGenerateReport" << "report";
        QTest::newRow("plan") << "btnPlan" << "plan";
        QTest::newRow("settings") << "btnSettings" << "settings";
        QTest::newRow("help") << "btnHelp" << "reference";
    }

    void iconButtons()
    {
        QFETCH(QString, objectName);
        QFETCH(QString, iconName);

        createWindow();
        QPushButton* btn = window->findChild<QPushButton*>(objectName);
        QVERIFY(btn);
        QVERIFY(btn->text().isEmpty());
        QCOMPARE(btn->iconSize(), QSize(24, 24));
        QCOMPARE(btn->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
        QCOMPARE(btn->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        // Tooltip texts, shortcuts and accessible names: TestMainWindowState.
        QVERIFY(!btn->toolTip().isEmpty());

        const QImage normal = QIcon(":/resources/icons/" + iconName + ".png").pixmap(24, 24).toImage();
        const QImage pressed = QIcon(":/resources/icons/" + iconName + "_pressed.png").pixmap(24, 24).toImage();
        QVERIFY(!normal.isNull());
        QVERIFY(!pressed.isNull());
        // If the two pictures were the same, the checks after the pressed and released signals
        // would pass without the icon ever changing.
        QVERIFY(normal != pressed);
        QCOMPARE(btn->icon().pixmap(24, 24).toImage(), normal);

        // The signals alone, so that no click action runs.
        QVERIFY(QMetaObject::invokeMethod(btn, "pressed"));
        QCOMPARE(btn->icon().pixmap(24, 24).toImage(), pressed);
        QVERIFY(QMetaObject::invokeMethod(btn, "released"));
        QCOMPARE(btn->icon().pixmap(24, 24).toImage(), normal);
    }

    void languageButton()
    {
        createWindow();
        QPushButton* btn = button("btnChangeLanguage");
        QVERIFY(btn);
        QCOMPARE(btn->text(), QStringLiteral("ENG"));
        QCOMPARE(btn->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
        QCOMPARE(btn->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        // Only the start is compared, because a tooltip can carry more after its text, as the
        // calculate button's does with "(F5)".
        QVERIFY(btn->toolTip().startsWith(TooltipsManager::getTooltip("btnChangeLanguage")));
    }

    void calculationReachesPanel_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("coef4X");
        QTest::addColumn<int>("coef3X");
        // The two stored coefficients differ in each row, so a run that took the other format's
        // one gives a wrong number. The last row stores 1 for 4X and 3 for 3X, so always taking
        // the larger or the 4X one cannot pass all three rows.
        QTest::addColumn<int>("expectedCoef");

        QTest::newRow("4X uses the 4X coefficient") << "4X" << 2 << 1 << 2;
        QTest::newRow("3X uses the 3X coefficient") << "3X" << 2 << 1 << 1;
        QTest::newRow("3X with coefficients swapped") << "3X" << 1 << 3 << 3;
    }

    void calculationReachesPanel()
    {
        QFETCH(QString, format);
        QFETCH(int, coef4X);
        QFETCH(int, coef3X);
        QFETCH(int, expectedCoef);

        // Written before the window starts: it takes them into the model, and
        // a run uses the model's settings (a project's own settings hold).
        {
            SettingsManager store;
            store.setCoefString4x(coef4X);
            store.setCoefString3x(coef3X);
        }
        createWindow();
        // Finishes a live run that may still be waiting before capture() connects, so that the one
        // report and the one panel change counted below belong to the click.
        window->getModel()->flushLive();

        CalculationTabBase* tab = selectTab(format);
        Captured captured;
        capture(tab, captured);

        button("btnCalculate")->click();

        QCOMPARE(captured.reports.size(), std::size_t(1));
        const CalculationReport& report = captured.reports.front();
        QCOMPARE(QString::fromStdString(report.version), format);
        QCOMPARE(report.sources.size(), std::size_t(1));
        QCOMPARE(report.sources.front().coefString, expectedCoef);
        // The model keeps the coefficient in its settings and the report carries it with the
        // source; the two have to agree.
        QCOMPARE(window->getModel()->inputs(tab->format()).settings.coefString, expectedCoef);

        // The engine's figure for the records a new source must produce.
        const double expectedTotal = engineTotal(format, defaultSource(format, expectedCoef), defaultDatabase(format));
        // Two zero totals would compare as equal and prove nothing, so the engine's own figure is
        // checked first.
        QVERIFY(expectedTotal > 0.0);
        QCOMPARE(report.totalSize, expectedTotal);
        QVERIFY2(showsTotal(panelText(), format, expectedTotal), qPrintable(panelText()));

        // One run writes the panel once.
        QCOMPARE(captured.panelChanges, 1);

        QVERIFY(button("btnGenerateReport")->isEnabled());
        // The report of the shown format's run is written for real; close its success box.
        LumetraTest::ModalAnswerer::instance().expectMessageBox(QStringLiteral("Ок"));
        // The success box is modal and holds up this click until it is closed, which is why its
        // answer had to be arranged beforehand.
        button("btnGenerateReport")->click();
        // Nothing pending means that the expected box did open and was answered.
        QCOMPARE(LumetraTest::ModalAnswerer::instance().pendingCount(), 0);
        const auto& records = LumetraTest::ModalAnswerer::instance().records();
        QCOMPARE(records.size(), 1);
        QVERIFY2(records.front().text.contains(QStringLiteral("/LumetraCalcReport_") + format + QStringLiteral("_")),
                 qPrintable(records.front().text));
        // Writing the report uses the run that is there: it starts no new one and leaves the panel
        // as it was.
        QCOMPARE(captured.reports.size(), std::size_t(1));
        QCOMPARE(captured.panelChanges, 1);
    }

    // Each run writes the panel once: a repeated one, the live one after
    // edits and a rejected one; switching tabs is no run.
    void eachRunWritesThePanelOnce()
    {
        createWindow();
        // Clears a waiting live run, which would otherwise add a panel change to the counts below.
        window->getModel()->flushLive();
        CalculationTabBase* tab = selectTab(QStringLiteral("4X"));
        Captured captured;
        capture(tab, captured);
        auto* depth = tab->findChild<QSpinBox*>(QStringLiteral("storageDepth"));
        QVERIFY(depth);

        button("btnCalculate")->click();
        QCOMPARE(captured.panelChanges, 1);
        button("btnCalculate")->click();
        QCOMPARE(captured.panelChanges, 2);
        depth->setValue(500); // no outdated mark: the live run follows
        depth->setValue(600);
        QCOMPARE(captured.panelChanges, 2);
        window->getModel()->flushLive(); // the two edits make one run
        QCOMPARE(captured.panelChanges, 3);
        // Two clicks and one live run make three reports; the second edit did not add a fourth.
        QCOMPARE(captured.reports.size(), std::size_t(3));
        QVERIFY2(showsTotal(panelText(), "4X", captured.reports.back().totalSize), qPrintable(panelText()));

        for (QSpinBox* box : LumetraTest::countSpinBoxes(tab))
            box->setValue(0);
        window->getModel()->flushLive();
        QCOMPARE(captured.panelChanges, 4); // the live rejection, inline
        // Expected only now: the live rejection above opened no box, while a rejected click does
        // and would wait for an answer.
        LumetraTest::ModalAnswerer::instance().expectMessageBox();
        button("btnCalculate")->click();
        QCOMPARE(captured.panelChanges, 5);
        // A rejection writes the panel but finishes no run. So the panel stands at 5 (two clicks,
        // one live run, two rejections) and the reports stay at 3.
        QCOMPARE(captured.reports.size(), std::size_t(3));
    }

    // Without a project the stored settings are read at the click (a
    // project's own settings hold, see the project tests).
    void calculationReadsTheStoreWithoutAProject()
    {
        createWindow();
        CalculationTabBase* tab = selectTab(QStringLiteral("4X"));
        Captured captured;
        capture(tab, captured);
        // Written after the window took its settings at the start. As cleanup() leaves the
        // coefficient at 1, the 2 and the 4 below can only have been read at the two clicks.
        SettingsManager store;
        store.setCoefString4x(2);
        button("btnCalculate")->click();
        store.setCoefString4x(4);
        button("btnCalculate")->click();
        QCOMPARE(captured.reports.size(), std::size_t(2));
        QCOMPARE(captured.reports.at(0).sources.front().coefString, 2);
        QCOMPARE(captured.reports.at(1).sources.front().coefString, 4);
    }

    // Each tab keeps its own run; the button and the panel follow the tab shown.
    void reportButtonFollowsTheTab()
    {
        createWindow();
        selectTab(QStringLiteral("3X"));
        button("btnCalculate")->click();
        QVERIFY(button("btnGenerateReport")->isEnabled());
        // Kept to compare with after going to the other tab and back.
        const QString shown3X = panelText();
        selectTab(QStringLiteral("4X"));
        // The finished 3X run must not enable the report of a format that has had no run, nor
        // leave its figures in the panel.
        QVERIFY(!button("btnGenerateReport")->isEnabled());
        QCOMPARE(panelText(), QString());
        button("btnCalculate")->click();
        QVERIFY(button("btnGenerateReport")->isEnabled());
        // The default 4X total from the engine, so the panel cannot have kept or mixed in the 3X
        // figure.
        QVERIFY2(showsTotal(panelText(), "4X", engineTotal("4X", defaultSource("4X", 1), defaultDatabase("4X"))),
                 qPrintable(panelText()));
        selectTab(QStringLiteral("3X"));
        QVERIFY(button("btnGenerateReport")->isEnabled());
        // The same text comes back from the stored 3X run with no further click on calculate.
        QCOMPARE(panelText(), shown3X);
    }

    // After a rejected click the panel names the rejection in place of the earlier total, and the
    // report button goes off. Setting valid counts is not enough to turn it on again; that takes
    // the next accepted run.
    void invalidRunKeepsPreviousTotal()
    {
        createWindow();
        CalculationTabBase* tab = selectTab(QStringLiteral("4X"));
        button("btnCalculate")->click();
        const QString shown = panelText();
        QVERIFY(!shown.isEmpty());

        Captured captured;
        capture(tab, captured);

        const QList<QSpinBox*> counts = LumetraTest::countSpinBoxes(tab);
        // Fixes the number of count fields, so that a search which found too few could not leave a
        // nonzero count and let the run through.
        QCOMPARE(counts.size(), 6);
        for (QSpinBox* box : counts)
            box->setValue(0);

        LumetraTest::ModalAnswerer::instance().expectMessageBox();
        button("btnCalculate")->click();
        const auto& records = LumetraTest::ModalAnswerer::instance().records();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.front().title, QStringLiteral("Ошибка валидации"));
        QCOMPARE(records.front().icon, QMessageBox::Critical);

        QVERIFY(captured.reports.empty());
        // The rejection is named in the panel; no figure of other inputs is left there.
        QVERIFY2(panelText().startsWith(QStringLiteral("Расчёт не выполнен: ")), qPrintable(panelText()));
        // The rejected inputs must not reach a report; the button waits for a good run.
        QVERIFY(!button("btnGenerateReport")->isEnabled());
        // click() on a disabled button does nothing, so no report is written and the record still
        // holds just the validation box.
        button("btnGenerateReport")->click();
        QCOMPARE(LumetraTest::ModalAnswerer::instance().records().size(), 1);
        for (QSpinBox* box : counts)
            box->setValue(1000);
        // The counts are valid again, but the live run that follows edits has not come yet, so the
        // button has nothing to report on.
        QVERIFY(!button("btnGenerateReport")->isEnabled());
        button("btnCalculate")->click();
        QVERIFY(button("btnGenerateReport")->isEnabled());
    }

    // The panel and the report button show the shown tab's run only.
    void runOfTheOtherFormatLeavesThePanelAlone()
    {
        createWindow();
        selectTab(QStringLiteral("4X"));
        Captured captured;
        capture(window->getTab4X(), captured);
        // Asked of the model directly, because the calculate button would run the format of the
        // tab that is shown.
        window->getModel()->calculate(StorageFormat::Format3X);
        QCOMPARE(captured.panelChanges, 0);
        QCOMPARE(panelText(), QString());
        QVERIFY(!button("btnGenerateReport")->isEnabled());
    }

    void calculateOnANonTabPageDoesNothing()
    {
        createWindow();
        Captured captured4X;
        Captured captured3X;
        // Asking for the 3X tab also builds it, so its format can be captured and is ready to run
        // if the click were to reach it by mistake.
        capture(window->getTab4X(), captured4X);
        capture(window->getTab3X(), captured3X);
        auto* page = new QWidget;
        tabs()->addTab(page, QStringLiteral("page"));
        tabs()->setCurrentWidget(page);
        button("btnCalculate")->click();
        QVERIFY(captured4X.reports.empty());
        QVERIFY(captured3X.reports.empty());
        QVERIFY(!button("btnGenerateReport")->isEnabled());
        // addTab() took the page over; deleting it also takes it out of the tab widget, so the
        // window is left with its own two tabs.
        delete page;
    }

    void languageSwitch()
    {
        createWindow();
        auto* combo = window->getTab4X()->findChild<QComboBox*>();
        QVERIFY(combo);
        // A translation that refills the box could fall back to the first item; index 2 makes such
        // a loss visible after both switches.
        combo->setCurrentIndex(2);
        selectTab(QStringLiteral("4X"));
        button("btnCalculate")->click();
        const QString russianSummary = panelText();
        QVERIFY(russianSummary.contains(QStringLiteral("МБ")));

        switchLanguage();
        QCOMPARE(button("btnChangeLanguage")->text(), QStringLiteral("РУС"));
        QCOMPARE(tabs()->tabText(0), QStringLiteral("4X Format"));
        QCOMPARE(tabs()->tabText(1), QStringLiteral("3X Format"));
        QCOMPARE(button("btnHelp")->toolTip(), QStringLiteral("Open documentation (F1)"));
        QCOMPARE(button("btnCalculate")->toolTip(), QStringLiteral("Calculate memory volume for the active tab (F5)"));
        QCOMPARE(combo->currentIndex(), 2);
        QCOMPARE(combo->currentText(), QStringLiteral("< ~4.5 h"));
        // The same figures under the English labels and units.
        QCOMPARE(panelText(), ReportSection::summaryText(*window->getModel()->lastRun(StorageFormat::Format4X)));
        QVERIFY2(panelText().startsWith(QStringLiteral("4X — what the server needs\nServer disk: ")), qPrintable(panelText()));
        // With everything but digits and dots removed, both summaries must give the same string.
        // Labels and units may change with the language, while a changed or reordered figure
        // fails.
        QCOMPARE(QString(panelText()).remove(QRegularExpression(QStringLiteral("[^0-9.]"))),
                 QString(russianSummary).remove(QRegularExpression(QStringLiteral("[^0-9.]"))));

        switchLanguage();
        QCOMPARE(button("btnChangeLanguage")->text(), QStringLiteral("ENG"));
        QCOMPARE(tabs()->tabText(0), QStringLiteral("4X Формат"));
        QCOMPARE(tabs()->tabText(1), QStringLiteral("3X Формат"));
        QCOMPARE(button("btnHelp")->toolTip(), QStringLiteral("Открыть документацию (F1)"));
        QCOMPARE(combo->currentIndex(), 2);
        QCOMPARE(combo->currentText(), QStringLiteral("< ~4.5 ч"));
        // Going back gives the first text again, character for character, so the double switch
        // lost no rounding or line.
        QCOMPARE(panelText(), russianSummary);
    }

    void noRussianLeftAfterSwitch()
    {
        createWindow();
        // The panel gets its summary before the switch, so the search also covers text that came
        // from a run and not only fixed labels.
        button("btnCalculate")->click();
        switchLanguage();

        QStringList russian;
        for (const auto& entry : visibleTexts()) {
            // The language button names the language one can switch to.
            if (entry.first == QLatin1String("QPushButton(btnChangeLanguage).text"))
                continue;
            if (hasCyrillic(entry.second))
                russian << entry.first + ": " + entry.second;
        }
        // Leftovers are gathered first and reported together with their places, so one failed run
        // names them all.
        QVERIFY2(russian.isEmpty(), qPrintable(russian.join('\n')));
        QCOMPARE(button("btnChangeLanguage")->text(), QStringLiteral("РУС"));

        switchLanguage();
        QCOMPARE(button("btnChangeLanguage")->text(), QStringLiteral("ENG"));
        QCOMPARE(tabs()->tabText(0), QStringLiteral("4X Формат"));
        QCOMPARE(button("btnSettings")->toolTip(), QStringLiteral("Открыть настройки для конфигурации параметров (Ctrl+,)"));
        QVERIFY(panelText().contains(QStringLiteral(" МБ")));
        bool sourceHeading = false;
        for (QLabel* label : window->getTab4X()->findChildren<QLabel*>())
            sourceHeading = sourceHeading || label->text() == QStringLiteral("Источник 1 из 1");
        QVERIFY(sourceHeading);
        QCOMPARE(window->getTab3X()->findChild<QGroupBox*>()->title(), QStringLiteral("Источник 1"));
    }

    void storedRecordSizesReachTabs_data()
    {
        // The key as it stands in the type table; it is also the last part of the settings key, so
        // "3X" and "bool" are stored as "Settings3X/bool".
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("stored");

        QTest::newRow("4X int8") << "4X" << "int8" << 20;
        QTest::newRow("4X string") << "4X" << "string" << 30;
        QTest::newRow("3X int8") << "3X" << "int8" << 40;
        QTest::newRow("3X bool") << "3X" << "bool" << 2;
    }

    void storedRecordSizesReachTabs()
    {
        QFETCH(QString, format);
        QFETCH(QString, key);
        QFETCH(int, stored);

        {
            // The store is closed before the window is made, so the window meets the value at its
            // start, the way a size saved in an earlier session would.
            SettingsManager store;
            store.setValue("Settings" + format + "/" + key, stored);
        }
        createWindow();

        // Both tabs built: each run reads its format's sizes from the model.
        QVERIFY(window->getTab3X());
        const StorageFormat changed = *storageFormatFromName(format);
        const StorageFormat other =
            changed == StorageFormat::Format4X ? StorageFormat::Format3X : StorageFormat::Format4X;
        // The table of the changed format and that of the other one. The second catches a stored
        // size that lands in the wrong format, which is easy to miss as both share keys such as
        // int8.
        const auto& builtIn = format == QLatin1String("4X") ? kDataTypeConfigs4X : kDataTypeConfigs3X;
        const auto& otherBuiltIn = format == QLatin1String("4X") ? kDataTypeConfigs3X : kDataTypeConfigs4X;

        const auto table = window->getModel()->inputs(changed).dataTypes();
        QCOMPARE(table.size(), builtIn.size());
        for (std::size_t i = 0; i < table.size(); ++i) {
            // Only the stored type may differ. In the row "4X int8" it must be 20, and the other
            // types must still have their built-in size.
            const double expected = table[i].key == key ? double(stored) : builtIn[i].recordSize;
            QCOMPARE(table[i].recordSize, expected);
        }
        const auto otherTable = window->getModel()->inputs(other).dataTypes();
        for (std::size_t i = 0; i < otherTable.size(); ++i)
            QCOMPARE(otherTable[i].recordSize, otherBuiltIn[i].recordSize);

        // The built-in sizes, not the stored ones, are the settings' defaults.
        const QMap<QString, double> defaults = window->settingsManager->getDefaultBases(format);
        // A missing key reads as -1, which is no record size, so an incomplete map of defaults
        // fails instead of passing as zero.
        for (const auto& entry : builtIn)
            QCOMPARE(defaults.value(entry.key, -1.0), entry.recordSize);
    }

    void storedSizeIsUsedByTheNextCalculation()
    {
        {
            SettingsManager store;
            store.setValue(QStringLiteral("Settings4X/int8"), 20);
        }
        createWindow();
        CalculationTabBase* tab = selectTab(QStringLiteral("4X"));
        Captured captured;
        capture(tab, captured);
        button("btnCalculate")->click();
        QCOMPARE(captured.reports.size(), std::size_t(1));
        const CalculationReport& report = captured.reports.front();
        // A new source has signals of one type only, so the report lists a single type although
        // the table has more.
        QCOMPARE(report.dataTypes.size(), std::size_t(1));
        // The stored 20 appears in the run as a record size of 23. The engine below is given the
        // same 23, so the total shows that the calculation used this size and did not merely
        // report it.
        QCOMPARE(report.dataTypes.front().recordSize, 23.0);
        SourceConfig source = defaultSource("4X", 1);
        source.avgRecordSize = 23.0;
        QCOMPARE(report.totalSize, engineTotal("4X", source, defaultDatabase("4X")));
    }

    // Stored sizes reach the model's run settings; a key of no type is ignored.
    void storedSizesReachTheModel_data()
    {
        QTest::addColumn<SizeMap>("sizes");

        QTest::newRow("empty map") << SizeMap{};
        QTest::newRow("one key") << SizeMap{{"bool", 8.0}};
        // The unknown key stands beside a known one, so the row also proves that float16 does not
        // stop 11.5 from reaching int2.
        QTest::newRow("unknown key ignored") << SizeMap{{"float16", 3.0}, {"int2", 11.5}};
        QTest::newRow("all keys") << SizeMap{{"string", 1.0}, {"bool", 2.0}, {"int1", 3.0},
                                                           {"int2", 4.0}, {"int4", 5.0}, {"int8", 6.0}};
    }

    void storedSizesReachTheModel()
    {
        QFETCH(SizeMap, sizes);

        createWindow();
        SizingModel* model = window->getModel();
        // Taken before anything is stored: these sizes are what types without a stored value must
        // still have afterwards.
        const std::vector<DataTypeConfig> before = model->inputs(StorageFormat::Format4X).dataTypes();
        const std::vector<DataTypeConfig> before3X = model->inputs(StorageFormat::Format3X).dataTypes();
        {
            SettingsManager store;
            for (auto it = sizes.cbegin(); it != sizes.cend(); ++it)
                store.setValue(QStringLiteral("Settings4X/") + it.key(), it.value());
        }
        // The window is already open here, so the new values reach the model through this call,
        // not through the start as in storedRecordSizesReachTabs().
        window->applyStoredSettings();
        const std::vector<DataTypeConfig> after = model->inputs(StorageFormat::Format4X).dataTypes();
        QCOMPARE(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            QCOMPARE(after[i].key, before[i].key);
            // The size the row stored, or the earlier one where it stored none: with "one key",
            // bool must be 8 and the rest unchanged. Since the loop goes over the model's types,
            // float16 is never looked up.
            QCOMPARE(after[i].recordSize, sizes.value(before[i].key, before[i].recordSize));
            QCOMPARE(after[i].label, before[i].label);
        }
        // Only 4X sizes were stored, so the 3X table has to come through with the sizes it had.
        const std::vector<DataTypeConfig> after3X = model->inputs(StorageFormat::Format3X).dataTypes();
        for (std::size_t i = 0; i < after3X.size(); ++i)
            QCOMPARE(after3X[i].recordSize, before3X[i].recordSize);
    }

    void reportFileName_data()
    {
        QTest::addColumn<QString>("version");
        QTest::newRow("4X") << "4X";
        QTest::newRow("3X") << "3X";
    }

    void reportFileName()
    {
        QFETCH(QString, version);

        createWindow();
        // The name holds the time down to the minute, and that minute may end during the call.
        // With times taken on both sides, a name made at the turn from 10:59 to 11:00 passes with
        // either stamp.
        const QDateTime before = QDateTime::currentDateTime();
        const QString name = window->getFileName(version);
        const QDateTime after = QDateTime::currentDateTime();

        // Anchored at both ends, so nothing may stand before the slash or after the extension. The
        // group takes year, month, day, hour and minute as one piece to compare with the clock.
        const QRegularExpression pattern(QStringLiteral("^/LumetraCalcReport_") + version
                                         + QStringLiteral("_(\\d{4}_\\d{2}_\\d{2}_\\d{2}_\\d{2})\\.pdf$"));
        const QRegularExpressionMatch match = pattern.match(name);
        QVERIFY2(match.hasMatch(), qPrintable(name));
        // The leading slash is the only one, so the name can be put straight after a folder's path
        // and adds no folder of its own.
        QCOMPARE(name.count('/'), 1);
        const QString stamp = match.captured(1);
        QVERIFY2(stamp == before.toString("yyyy_MM_dd_HH_mm") || stamp == after.toString("yyyy_MM_dd_HH_mm"),
                 qPrintable(stamp));
    }
};

LUMETRA_TEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
