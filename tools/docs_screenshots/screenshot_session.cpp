/*
 * Plays a fixed chain of scenes on one live main window, checks what each scene shows and has it
 * saved as a picture. Controls are found by object name, type or translated caption and then
 * clicked or set, so the program's own handlers do the work. Scenes build on each other: the
 * calculation enables the report, the saved report supplies the path for the PDF pages, and the
 * last scene makes the result stale. Modal windows block the click that opens them, so a timer
 * polling inside their event loop handles them. After a change, posted events are drained before
 * anything is read or grabbed.
 */
#include "screenshot_session.h"

#include "picture_writer.h"
#include "widget_finder.h"

#include "ui/app_style.h"
#include "ui/tabs/calculation_tab_3x.h"
#include "ui/tabs/calculation_tab_4x.h"
#include "ui/main_window.h"
#include "ui/widgets/report_section.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDebug>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

namespace {

// The example of the help site's worked calculation (4X, one source).
constexpr int kExampleStringCount = 900;
constexpr double kExampleStringFrequency = 1.0;
constexpr int kExampleStringLength = 10;
constexpr int kExampleInt8Count = 100;
constexpr double kExampleInt8Frequency = 2.57;
constexpr int kExampleStorageDepth = 30;

// The program's texts in the language it shows: the Russian source texts
// through the catalogue the language button installed.
QString shown(const char* context, const char* text)
{
    // Without a matching catalogue entry translate() returns the source text itself, which is why
    // the same call serves the Russian pictures.
    return QCoreApplication::translate(context, text);
}

// The figure is a literal that belongs to the kExample values above and must change with them. Its
// two parts agree by a factor of 1024: 71578.07 / 1024 = 69.90.
QString exampleTotal()
{
    return QStringLiteral("4X: 71578.07 %1 (~69.90 %2)")
        .arg(shown("ReportSection", "МБ"), shown("ReportSection", "ГБ"));
}

// Captions the tool finds its inputs by; the data-type names are never translated.
const QString kStringRow = QStringLiteral("string:");
const QString kInt8Row = QStringLiteral("int8/uint8/double:");
// A function rather than a constant, because the caption depends on the translator installed at
// the time of the call; a constant would be set before the application exists.
QString storageDepth4XCaption()
{
    return shown("CalculationTab4X", "Глубина хранения (StorageDepth), суток:");
}
QString alarmSwitchCaption()
{
    return shown("CalculationTabBase", "Включить историю алармов:");
}

const QString kShownHome = QStringLiteral("/home/user");
// The report's file name carries the minute it was written; the pictures show
// one fixed minute, so that a new rendering matches the committed one.
const QString kShownReportTime = QStringLiteral("2026_12_21_08_19");

// The timeout limits the wait for a window to appear, not the time its handler takes.
constexpr int kModalPollMs = 20;
constexpr int kModalTimeoutMs = 20000;

// Closes whatever modal window is left, so that a failed scene cannot hang the tool.
void closeModalWindows()
{
    // Modal windows can be stacked, so the loop goes on until none is active; processing events
    // lets each closing take effect before the next look.
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        QCoreApplication::processEvents();
    }
}

} // namespace

// The writer is kept by reference and must outlive the session.
ScreenshotSession::ScreenshotSession(const PictureWriter& writer, Language language)
    : writer(writer)
    , language(language)
{
}

// Defined here because the unique_ptr needs the complete MainWindow to delete it, and the header
// only declares that class.
ScreenshotSession::~ScreenshotSession() = default;

// The order is part of the logic. reportSaved() needs the button that resultsPanel() leaves
// enabled, reportPages() needs the path stored by reportSaved(), and resultsOutdated() comes last
// because it invalidates the calculated figure.
bool ScreenshotSession::run()
{
    return showWindow() && tab4X() && tab3X() && resultsPanel() && reportSaved() && reportPages()
        && settingsDialog() && resultsOutdated();
}

bool ScreenshotSession::showWindow()
{
    // The same order as the program's start.
    if (!applyApplicationFont()) {
        qCritical() << "The compiled-in Roboto font did not load";
        return false;
    }
    window = std::make_unique<MainWindow>();
    // The help pictures show the window as designed, whatever the screen.
    window->setScreenFitting(false);
    if (!applyApplicationStyle(*qApp)) {
        qCritical() << "The compiled-in style sheet is missing";
        return false;
    }
    window->show();
    settle();
    // The session takes the window to start in Russian, so only English needs a step of its own.
    return language == Language::Russian || switchToEnglish();
}

bool ScreenshotSession::switchToEnglish()
{
    // The user's way: the language button, which retranslates the whole window.
    auto* languageButton = window->findChild<QPushButton*>(QStringLiteral("btnChangeLanguage"));
    if (!languageButton) {
        qCritical() << "The language button is missing";
        return false;
    }
    languageButton->click();
    settle();
    // Limited to direct children, so that a tab widget nested inside a page cannot be picked
    // instead of the main one.
    auto* tabs = window->centralWidget()->findChild<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly);
    const QString russian = QStringLiteral("4X Формат");
    // The comparison with the Russian text is not redundant: with no catalogue loaded, shown()
    // returns that very text, and the last test alone would pass on an unswitched window.
    if (!tabs || tabs->tabText(0) == russian || tabs->tabText(0) != shown("MainWindow", "4X Формат")) {
        qCritical().noquote() << "The window did not switch to English; the 4X tab reads"
                              << (tabs ? tabs->tabText(0) : QString());
        return false;
    }
    return true;
}

bool ScreenshotSession::tab4X()
{
    if (!selectTab(0) || !writer.saveWindow(window.get(), QStringLiteral("tab_4x.png")))
        return false;

    auto* alarms = WidgetFinder(window->getTab4X()).fieldBeside<QCheckBox>(alarmSwitchCaption());
    if (!alarms)
        return false;
    alarms->setChecked(true);
    settle();
    // The outcome is kept rather than returned at once, so that the switch is reset even after a
    // failed save. Later scenes use the same tab, and fillExample4X() does not touch this switch.
    const bool saved = writer.saveWindow(window.get(), QStringLiteral("tab_4x_alarms.png"));
    alarms->setChecked(false);
    settle();
    return saved;
}

bool ScreenshotSession::tab3X()
{
    return selectTab(1) && writer.saveWindow(window.get(), QStringLiteral("tab_3x.png"));
}

bool ScreenshotSession::resultsPanel()
{
    if (!selectTab(0) || !fillExample4X())
        return false;

    auto* calculate = window->findChild<QPushButton*>(QStringLiteral("btnCalculate"));
    auto* report = window->findChild<QPushButton*>(QStringLiteral("btnGenerateReport"));
    auto* display = window->getReportSection()->findChild<QTextEdit*>();
    if (!calculate || !report || !display) {
        qCritical() << "The calculate button, the report button or the result field is missing";
        return false;
    }

    // A failed validation would open a box here; that fails the scene.
    if (!withoutModal([calculate]() { calculate->click(); }))
        return false;
    settle();

    // The whole text is compared, so a change in the calculation, the rounding or the units stops
    // the run before a picture contradicts the worked example.
    if (display->toPlainText() != exampleTotal()) {
        qCritical().noquote() << "The example's total reads" << display->toPlainText() << "instead of"
                              << exampleTotal();
        return false;
    }
    // click() does nothing on a disabled button, so without this test reportSaved() would fail
    // with no message of its own.
    if (!report->isEnabled()) {
        qCritical() << "The report button stayed disabled after the calculation";
        return false;
    }
    return writer.savePart(window->getReportSection()->parentWidget(), QStringLiteral("results_panel.png"));
}

bool ScreenshotSession::reportSaved()
{
    auto* report = window->findChild<QPushButton*>(QStringLiteral("btnGenerateReport"));
    if (!report)
        return false;

    const QString successTitle = shown("MainWindow", "Успех");
    // Filling the placeholder with nothing leaves the sentence up to the path. It serves to
    // recognise the box and, by its length, to cut the path out, which requires "%1" to stay at
    // the end in each translation.
    const QString successTextStart = shown("MainWindow", "Отчет успешно сохранен в:\n%1").arg(QString());
    const QStringList successButtons = {shown("MainWindow", "Ок"), shown("MainWindow", "Открыть каталог")};
    // The click returns only after the box is closed, so the handler runs in the middle of it,
    // called from the timer in withModal(). Capturing locals by reference is fine because
    // withModal() does not outlast them.
    return withModal([report]() { report->click(); }, [&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box || box->windowTitle() != successTitle || !box->text().startsWith(successTextStart)) {
            qCritical().noquote() << "Expected the success box but got" << modal->windowTitle()
                                  << (box ? box->text() : QString());
            return false;
        }

        QStringList captions;
        QAbstractButton* okButton = nullptr;
        for (QAbstractButton* button : box->buttons()) {
            captions.append(button->text());
            if (button->text() == successButtons.first())
                okButton = button;
        }
        // A message box may order its buttons by role and platform, so both lists are sorted and
        // only the set of captions counts.
        captions.sort();
        QStringList expected = successButtons;
        expected.sort();
        if (captions != expected || !okButton) {
            qCritical().noquote() << "The success box offers" << captions << "instead of" << successButtons;
            return false;
        }

        // The real path has to be read before the box text is replaced below, since reportPages()
        // opens this file.
        reportPath = box->text().mid(successTextStart.size());
        if (!QFileInfo(reportPath).isFile()) {
            qCritical().noquote() << "The success box names a missing file:" << reportPath;
            return false;
        }

        box->setText(shownPath(box->text()));
        settle();
        const bool saved = writer.saveWindow(box, QStringLiteral("report_saved.png"));
        // Clicked whether or not the picture was saved, because the box must close for the report
        // button's click to return.
        okButton->click();
        return saved;
    });
}

bool ScreenshotSession::reportPages()
{
    return writer.savePdfPage(reportPath, 1, QStringLiteral("report_page1.png"))
        && writer.savePdfPage(reportPath, 2, QStringLiteral("report_page2.png"));
}

bool ScreenshotSession::settingsDialog()
{
    auto* settings = window->findChild<QPushButton*>(QStringLiteral("btnSettings"));
    if (!settings)
        return false;

    return withModal([settings]() { settings->click(); }, [this](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        auto* tabs = dialog ? dialog->findChild<QTabWidget*>() : nullptr;
        // The position in this list is the tab index, so the names must follow the dialog's tab
        // order; the reports tab is expected at index 2.
        const QStringList names = {QStringLiteral("settings_4x.png"), QStringLiteral("settings_3x.png"),
                                   QStringLiteral("settings_reports.png")};
        if (!tabs || tabs->count() != names.size()) {
            qCritical().noquote() << "Expected the settings dialog with" << names.size() << "tabs but got"
                                  << modal->windowTitle();
            return false;
        }

        const QList<QLineEdit*> pathEdits = tabs->widget(2)->findChildren<QLineEdit*>();
        if (pathEdits.size() != 1) {
            qCritical() << "Expected one folder field on the reports tab, found" << pathEdits.size();
            return false;
        }
        // The field is narrower than the path: show where the path begins.
        pathEdits.first()->setText(shownPath(pathEdits.first()->text()));
        pathEdits.first()->setCursorPosition(0);

        bool saved = true;
        // A failed save ends the loop but not the handler, so the dialog is still rejected below.
        for (int i = 0; saved && i < names.size(); ++i) {
            tabs->setCurrentIndex(i);
            settle();
            saved = writer.saveWindow(dialog, names.at(i));
        }
        // Nothing of the dialog reaches the settings.
        dialog->reject();
        return saved;
    });
}

bool ScreenshotSession::resultsOutdated()
{
    if (!selectTab(0))
        return false;
    // The new depth has to differ from the old one, as a spin box reports no change when it is set
    // to the value it already holds. After the example it goes from 30 to 31.
    auto* storageDepth = WidgetFinder(window->getTab4X()).fieldBeside<QSpinBox>(storageDepth4XCaption());
    auto* report = window->findChild<QPushButton*>(QStringLiteral("btnGenerateReport"));
    auto* display = window->getReportSection()->findChild<QTextEdit*>();
    if (!storageDepth || !report || !display) {
        qCritical() << "The depth field, the report button or the result field is missing";
        return false;
    }
    // Any edit after the run marks its figure.
    storageDepth->setValue(storageDepth->value() + 1);
    settle();
    // The old total stays visible and the note follows it after two spaces, so this scene relies
    // on the example having been calculated before.
    const QString expected = exampleTotal() + QStringLiteral("  ") + shown("ReportSection", "устарело — нажмите «Рассчитать»");
    if (display->toPlainText() != expected || report->isEnabled()) {
        qCritical().noquote() << "The edited example reads" << display->toPlainText() << "instead of" << expected
                              << "with the report button disabled";
        return false;
    }
    return writer.savePart(window->getReportSection()->parentWidget(), QStringLiteral("results_outdated.png"));
}

bool ScreenshotSession::fillExample4X()
{
    const WidgetFinder finder(window->getTab4X());
    const QList<QWidget*> stringRow = finder.rowAfter(kStringRow);
    const QList<QWidget*> int8Row = finder.rowAfter(kInt8Row);
    auto* storageDepth = finder.fieldBeside<QSpinBox>(storageDepth4XCaption());

    // A row must hold at least the expected fields, in the order count, frequency and, for
    // strings, length. A short row or a field of another type gives null, and the test below then
    // stops before any value is changed.
    auto* stringCount = stringRow.size() >= 3 ? qobject_cast<QSpinBox*>(stringRow.at(0)) : nullptr;
    auto* stringFrequency = stringRow.size() >= 3 ? qobject_cast<QDoubleSpinBox*>(stringRow.at(1)) : nullptr;
    auto* stringLength = stringRow.size() >= 3 ? qobject_cast<QSpinBox*>(stringRow.at(2)) : nullptr;
    auto* int8Count = int8Row.size() >= 2 ? qobject_cast<QSpinBox*>(int8Row.at(0)) : nullptr;
    auto* int8Frequency = int8Row.size() >= 2 ? qobject_cast<QDoubleSpinBox*>(int8Row.at(1)) : nullptr;
    if (!stringCount || !stringFrequency || !stringLength || !int8Count || !int8Frequency || !storageDepth) {
        qCritical() << "The 4X tab lacks an input of the example";
        return false;
    }

    // Spin boxes silently clamp or round a value that does not fit them; the check of the total in
    // resultsPanel() is what guards against that.
    stringCount->setValue(kExampleStringCount);
    stringFrequency->setValue(kExampleStringFrequency);
    stringLength->setValue(kExampleStringLength);
    int8Count->setValue(kExampleInt8Count);
    int8Frequency->setValue(kExampleInt8Frequency);
    storageDepth->setValue(kExampleStorageDepth);
    settle();
    return true;
}

bool ScreenshotSession::selectTab(int index)
{
    auto* tabs = window->centralWidget()->findChild<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly);
    if (!tabs || index >= tabs->count()) {
        qCritical() << "The main window has no tab" << index;
        return false;
    }
    tabs->setCurrentIndex(index);
    settle();
    return true;
}

// The timer is started before open(), because open() blocks in the modal window's own event loop,
// and that loop is what delivers the ticks. If open() returns without showing a window, the poll
// is stopped and the result is false at once, without waiting for the timeout.
bool ScreenshotSession::withModal(const std::function<void()>& open, const std::function<bool(QWidget*)>& handle)
{
    bool seen = false;
    bool handled = false;
    QElapsedTimer clock;
    QTimer poll;
    poll.setInterval(kModalPollMs);
    QObject::connect(&poll, &QTimer::timeout, [&]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            // Stopped first, because settle() and the handler process events, and another tick
            // would call the handler again for the same window.
            poll.stop();
            seen = true;
            settle();
            handled = handle(modal);
            // Also closes what a failed handler left open; otherwise open() would never return.
            closeModalWindows();
        } else if (clock.elapsed() > kModalTimeoutMs) {
            poll.stop();
            qCritical() << "A modal window did not become active in time";
            closeModalWindows();
        }
    });
    clock.start();
    poll.start();
    open();
    poll.stop();
    return seen && handled;
}

bool ScreenshotSession::withoutModal(const std::function<void()>& action)
{
    // Here a missing window is the good case, so there is no timeout. The poll keeps running after
    // closing a window, because the action may open another one.
    bool opened = false;
    QTimer poll;
    poll.setInterval(kModalPollMs);
    QObject::connect(&poll, &QTimer::timeout, [&]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        opened = true;
        const auto* box = qobject_cast<QMessageBox*>(modal);
        qCritical().noquote() << "Unexpected window:" << modal->windowTitle() << (box ? box->text() : QString());
        closeModalWindows();
    });
    poll.start();
    action();
    poll.stop();
    return !opened;
}

// Makes five rounds because handling one event can post further ones: a style change may ask for a
// new layout, which in turn asks for a repaint. It does not wait for timers that are not yet due.
void ScreenshotSession::settle()
{
    // Style sheet, font and layout changes arrive as posted events.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

QString ScreenshotSession::shownPath(QString text)
{
    // The lookahead keeps an optional counter and the extension: a name ending in
    // "_2025_01_02_03_04_1.pdf" becomes "_2026_12_21_08_19_1.pdf". A text without such a name,
    // like the folder in the settings, only has its home folder replaced.
    static const QRegularExpression reportTime(QStringLiteral("_\\d{4}_\\d{2}_\\d{2}_\\d{2}_\\d{2}(?=(_\\d+)?\\.pdf)"));
    text.replace(QDir::homePath(), kShownHome);
    return text.replace(reportTime, QLatin1Char('_') + kShownReportTime);
}
