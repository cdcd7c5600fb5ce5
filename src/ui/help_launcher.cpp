/*
 * Turns a request for help, made through showHelpFor() or by a plain F1 that an application-wide
 * event filter catches, into a page opened in the browser. The widget decides the topic and the
 * interface language decides the site, whose unpacking is waited for before the page is looked up.
 * A page that is not usable, or a browser that does not open, ends in a message box. Two arrays
 * indexed by slot() hold, per language, whether unpacking was begun and the future to wait on.
 */
#include "ui/help_launcher.h"

#include "ui/help_browser.h"
#include "ui/help_context.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QWidget>

namespace {

// Index into prepared_ and unpacking_: English is 1, any other value is 0.
std::size_t slot(HelpLanguage language)
{
    return language == HelpLanguage::English ? 1 : 0;
}

HelpLanguage otherLanguage(HelpLanguage language)
{
    return language == HelpLanguage::English ? HelpLanguage::Russian : HelpLanguage::English;
}

// F1 with Shift, Ctrl or Alt is left alone. The keypad flag is masked out because it tells where a
// key sits, not that another one is held.
bool isPlainF1(const QKeyEvent* key)
{
    return key->key() == Qt::Key_F1 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Paths the user may want to copy into a browser or a file manager.
void makeTextSelectable(QMessageBox& box)
{
    // Reaches only labels that exist by now, so it has to run after setInformativeText(), which
    // creates its label on first use.
    for (QLabel* label : box.findChildren<QLabel*>())
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

// A box belongs to a window, not to a menu that closes under it.
QWidget* boxParent(QWidget* subject, QWidget* fallback)
{
    QWidget* window = subject ? subject->window() : fallback;
    // Climbs through nested popups, for example from a submenu to its menu and on to the window
    // that opened it.
    while (window && window->windowType() == Qt::Popup && window->parentWidget())
        window = window->parentWidget()->window();
    return window ? window : fallback;
}

} // namespace

HelpLauncher::HelpLauncher(QWidget* mainWindow, LanguageSource language)
    : QObject(mainWindow)
    , mainWindow_(mainWindow)
    , language_(std::move(language))
{
    // Marked as prepared without starting a task, so this language's future stays invalid and
    // waiting for it returns at once.
    prepared_[slot(language_())] = true;
    qApp->installEventFilter(this);
}

HelpLauncher::~HelpLauncher()
{
    qApp->removeEventFilter(this);
    // A copy still running finishes before the program goes on to end.
    for (const std::shared_future<void>& unpacking : unpacking_) {
        // A default-constructed future has no state, and waiting on it would be undefined
        // behaviour.
        if (unpacking.valid())
            unpacking.wait();
    }
}

void HelpLauncher::prepare(HelpLanguage language)
{
    if (prepared_[slot(language)])
        return;
    // Set before the launch and not cleared again, so a language gets one task even if that task
    // fails. The task captures the language alone, not this object.
    prepared_[slot(language)] = true;
    unpacking_[slot(language)]
        = std::async(std::launch::async, [language]() { HelpExtractor::extractSiteIfNeeded(language); }).share();
}

// Blocks the caller until the copy is done; starts it first if nobody has.
void HelpLauncher::waitUntilUnpacked(HelpLanguage language)
{
    prepare(language);
    const std::shared_future<void>& unpacking = unpacking_[slot(language)];
    if (unpacking.valid())
        unpacking.wait();
}

void HelpLauncher::showHelpFor(QWidget* subject)
{
    const HelpTopic topic = HelpContext::topicFor(subject);
    const HelpLanguage language = language_();
    waitUntilUnpacked(language);

    QWidget* parent = boxParent(subject, mainWindow_);
    // An empty page (a copy cut short) counts as missing: the browser would show nothing.
    const HelpExtractor::StartPage page = HelpExtractor::page(language, topic.page);
    if (!page.usable) {
        reportMissingPage(parent, page.path);
        return;
    }

    QUrl url = QUrl::fromLocalFile(page.path);
    // Set separately, since fromLocalFile() takes a '#' as part of the file name.
    if (!topic.anchor.isEmpty())
        url.setFragment(topic.anchor);
    // The outcome may come seconds later, when this window is already closed. The pointer is then
    // null and the main window becomes the box's parent.
    const QPointer<QWidget> owner(parent);
    const QString path = page.path;
    HelpBrowser::open(url, this, [this, owner, path](const HelpBrowser::Outcome& outcome) {
        if (!outcome.opened)
            reportFailure(owner ? owner.data() : mainWindow_, path, outcome.reason);
    });
    // Every page links to its twin in the other language.
    prepare(otherLanguage(language));
}

void HelpLauncher::reportMissingPage(QWidget* parent, const QString& path)
{
    // exec() runs its own event loop, so the event filter keeps getting keys while the box is up.
    reporting_ = true;
    QMessageBox box(QMessageBox::Warning, tr("Ошибка"), tr("Файл справки не найден по пути: ") + path,
                    QMessageBox::NoButton, parent);
    box.addButton(tr("Ок"), QMessageBox::AcceptRole);
    makeTextSelectable(box);
    box.exec();
    reporting_ = false;
}

void HelpLauncher::reportFailure(QWidget* parent, const QString& path, const QString& reason)
{
    reporting_ = true;
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Critical);
    box.setWindowTitle(tr("Ошибка"));
    box.setText(tr("Не удалось открыть файл справки в браузере."));
    QString details;
    if (!reason.isEmpty())
        details = tr("Причина: %1.").arg(reason) + QStringLiteral("\n\n");
    details += tr("Страница справки:") + QLatin1Char('\n') + path + QStringLiteral("\n\n")
        + tr("Её можно открыть в браузере вручную: скопируйте путь или откройте каталог справки.");
    box.setInformativeText(details);
    QPushButton* openFolderButton = box.addButton(tr("Открыть каталог"), QMessageBox::ActionRole);
    QPushButton* okButton = box.addButton(tr("Ок"), QMessageBox::AcceptRole);
    box.setDefaultButton(okButton);
    // Neither button has a reject role, so Qt would not pick one for Esc by itself.
    box.setEscapeButton(okButton);
    makeTextSelectable(box);
    box.exec();
    // Cleared before openFolder(), which sets the flag again for its own box.
    reporting_ = false;
    if (box.clickedButton() == openFolderButton)
        openFolder(parent, QFileInfo(path).absolutePath());
}

void HelpLauncher::openFolder(QWidget* parent, const QString& folder)
{
    const QPointer<QWidget> owner(parent);
    HelpBrowser::open(QUrl::fromLocalFile(folder), this, [this, owner, folder](const HelpBrowser::Outcome& outcome) {
        if (outcome.opened)
            return;
        reporting_ = true;
        QMessageBox box(QMessageBox::Critical, tr("Ошибка"), tr("Не удалось открыть каталог справки."),
                        QMessageBox::NoButton, owner ? owner.data() : mainWindow_);
        QString details;
        if (!outcome.reason.isEmpty())
            details = tr("Причина: %1.").arg(outcome.reason) + QStringLiteral("\n\n");
        box.setInformativeText(details + tr("Каталог:") + QLatin1Char('\n') + folder);
        box.addButton(tr("Ок"), QMessageBox::AcceptRole);
        makeTextSelectable(box);
        box.exec();
        reporting_ = false;
    });
}

bool HelpLauncher::eventFilter(QObject* watched, QEvent* event)
{
    // Both of these types carry a QKeyEvent, which the casts below depend on.
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    if (!isPlainF1(static_cast<QKeyEvent*>(event)))
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // The main window's own shortcut presses its help button; a file dialog
    // is not the program's, and a box about the help has nothing to add.
    if (!widget || reporting_ || widget->window() == mainWindow_ || qobject_cast<QFileDialog*>(widget->window()))
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Claimed here, so that the key reaches this filter as a key press.
        event->accept();
        return true;
    }
    // A held key is swallowed too, but opens the page only once.
    if (!static_cast<QKeyEvent*>(event)->isAutoRepeat())
        showHelpFor(widget);
    return true;
}
