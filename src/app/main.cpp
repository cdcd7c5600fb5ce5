#include "app/program_log.h"
#include "ui/app_icons.h"
#include "ui/app_style.h"
#include "cli/cli_runner.h"
#include "core/sizing_model.h"
#include "cli/command_line.h"
#include "ui/display_check.h"
#include "ui/main_window.h"

#include <QApplication>

#include <future>

int main(int argc, char* argv[])
{
    // Read before any application object: the modes without a window need none.
    const CommandLineRequest request = CommandLine::parse(CommandLine::arguments(argc, argv));
    installProgramLog(request.verbose);
    if (request.mode != CommandLineMode::Window)
        return runCommandLine(request, argc, argv);

    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    // Nothing here draws with OpenGL: without this the first window loads the
    // GL driver, a third of the start-up time and half of the idle memory.
    QApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    // Without a display Qt would abort; say instead how to start the window.
    if (DisplayCheck::reportMissingDisplay(argc, argv, request.language))
        return 1;
    // Read on a second thread while the application object is set up.
    preloadFontConfiguration();
    QApplication app(argc, argv);
    // Qt has its own connection to the display now.
    DisplayCheck::releaseDisplay();
    // Every standard location used later depends on these two names.
    QCoreApplication::setOrganizationName("Tarnwick");
    QCoreApplication::setApplicationName("LumetraCalculator");
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName("org.tarnwick.LumetraCalculator");

    // Unpacked on a second thread while the window is built and shown: the
    // copy mostly waits for the disk. Done before the event loop starts.
    auto docsUnpacked = std::async(std::launch::async, extractDocsIfNeeded);

    // Read on a second thread while the fonts are set up and the window is built.
    AppIcons::preloadWindowIcons();
    // Before the first widget, so that every text is measured once, in it.
    applyApplicationFont();
    MainWindow window;
    // --language, else the language chosen last, else Russian.
    window.showLanguage(!request.language.isEmpty() ? request.language : MainWindow::rememberedLanguage());
    // Built but not shown yet: every widget is polished once, with the final look.
    applyApplicationStyle(app);
    // The first frame shows the figures, not the panel waiting for the first
    // live run, however quickly the window comes up.
    window.getModel()->flushLive();
    window.show();
    docsUnpacked.get();

    // After the look is in place, so that a refusal box looks like the window.
    if (!request.projectFile.isEmpty())
        window.openProjectFile(request.projectFile);

    return app.exec();
}
