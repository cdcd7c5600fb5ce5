#include "cli_runner.h"
#include "command_line.h"
#include "display_check.h"
#include "main_window.h"
#include "program_fonts.h"
#include "tooltips_manager.h"

#include <QApplication>
#include <QFile>
#include <QTextStream>

QString loadStyleSheet(const QString& path)
{
    QFile file(path);
    if (!file.open(QFile::ReadOnly | QFile::Text))
        return QString();
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    return stream.readAll();
}

int main(int argc, char* argv[])
{
    // Read before any application object: the modes without a window need none.
    const CommandLineRequest request = CommandLine::parse(CommandLine::arguments(argc, argv));
    if (request.mode != CommandLineMode::Window)
        return runCommandLine(request, argc, argv);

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

    MainWindow window;
    window.show();

    const QString styleSheet = loadStyleSheet(":/resources/styles/styles.qss");
    if (!styleSheet.isEmpty())
        app.setStyleSheet(styleSheet);

    installProgramFonts();

    TooltipsManager::applyAdaptiveStyle();

    // After the look is in place, so that a refusal box looks like the window.
    if (!request.projectFile.isEmpty())
        window.openProjectFile(request.projectFile);

    return app.exec();
}
