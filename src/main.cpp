#include "after_first_frame.h"
#include "app_style.h"
#include "main_window.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication app(argc, argv);
    // Every standard location used later depends on these two names.
    QCoreApplication::setOrganizationName("Tarnwick");
    QCoreApplication::setApplicationName("LumetraCalculator");
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName("org.tarnwick.LumetraCalculator");

    // Before the first widget, so that every text is measured once, in it.
    applyApplicationFont();
    MainWindow window;
    // Built but not shown yet: every widget is polished once, with the final look.
    applyApplicationStyle(app);
    // Nothing reads the unpacked help before the user asks for it.
    runAfterFirstFrame(&window, extractDocsIfNeeded);
    window.show();

    return app.exec();
}
