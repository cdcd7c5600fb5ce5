#include "app_style.h"
#include "display_check.h"
#include "main_window.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    // Without a display Qt would abort; say instead how to start the window.
    if (DisplayCheck::reportMissingDisplay(argc, argv))
        return 1;
    QApplication app(argc, argv);
    // Every standard location used later depends on these two names.
    QCoreApplication::setOrganizationName("Tarnwick");
    QCoreApplication::setApplicationName("LumetraCalculator");
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName("org.tarnwick.LumetraCalculator");

    extractDocsIfNeeded();

    // Before the first widget, so that every text is measured once, in it.
    applyApplicationFont();
    MainWindow window;
    // Built but not shown yet: every widget is polished once, with the final look.
    applyApplicationStyle(app);
    window.show();

    return app.exec();
}
