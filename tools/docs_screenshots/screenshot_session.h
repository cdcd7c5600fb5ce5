#pragma once

#include <QString>

#include <functional>
#include <memory>

class MainWindow;
class PictureWriter;
class QWidget;

// Drives one main window through the scenes the help site shows and hands
// each scene to the picture writer. The window is operated like a user
// would: through its captions and buttons, with the program's own handlers.
class ScreenshotSession {
public:
    // The language of the pictures; English is switched on with the window's language button.
    enum class Language { Russian, English };

    ScreenshotSession(const PictureWriter& writer, Language language);
    ~ScreenshotSession();

    // Every scene in order; false as soon as one fails (the reason is logged).
    bool run();

private:
    bool showWindow();
    bool switchToEnglish();
    bool tab4X();
    bool tab3X();
    bool resultsPanel();
    bool reportSaved();
    bool reportPages();
    bool settingsDialog();
    bool resultsOutdated();

    bool fillExample4X();
    bool selectTab(int index);

    // Calls open(), which runs a modal window, and hands that window to
    // handle() once it is shown; handle() must close it. False when no modal
    // window appeared or handle() failed.
    static bool withModal(const std::function<void()>& open, const std::function<bool(QWidget*)>& handle);
    // Runs the action and fails if it opens a modal window, which is closed.
    static bool withoutModal(const std::function<void()>& action);
    static void settle();

    // The pictures show the folders of an ordinary user, not the temporary
    // home, and a fixed minute in a report's name.
    static QString shownPath(QString text);

    const PictureWriter& writer;
    const Language language;
    std::unique_ptr<MainWindow> window;
    QString reportPath;
};
