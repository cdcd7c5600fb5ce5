#pragma once

#include "storage/help_extractor.h"

#include <QObject>

#include <array>
#include <functional>
#include <future>

class QWidget;

// Opens the help on the page for what is in front of the user, in the
// interface's language: from the main window's help button and F1, and from
// F1 in every other window of the program (the plan, the settings dialog,
// message boxes, menus); a file dialog keeps F1 to itself. Unpacks a
// language's site the first time that language is shown or asked for, and
// says in a box when a page is missing or the browser does not open it.
class HelpLauncher : public QObject {
    Q_OBJECT
public:
    using LanguageSource = std::function<HelpLanguage()>;

    // `mainWindow` presses its help button on F1 itself; the site of the
    // language shown now is the one start-up unpacked.
    HelpLauncher(QWidget* mainWindow, LanguageSource language);
    ~HelpLauncher() override;

    // Opens the page for `subject`, the widget the user is at.
    void showHelpFor(QWidget* subject);
    // Unpacks the language's site in the background, once per session.
    void prepare(HelpLanguage language);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void waitUntilUnpacked(HelpLanguage language);
    void reportMissingPage(QWidget* parent, const QString& path);
    void reportFailure(QWidget* parent, const QString& path, const QString& reason);
    void openFolder(QWidget* parent, const QString& folder);

    QWidget* mainWindow_;
    LanguageSource language_;
    std::array<std::shared_future<void>, 2> unpacking_;
    std::array<bool, 2> prepared_{};
    // F1 in a box about the help would only raise another one.
    bool reporting_ = false;
};
