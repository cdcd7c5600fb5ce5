#include "display_check.h"
#include "main_window.h"
#include "tooltips_manager.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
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

    const int regularId = QFontDatabase::addApplicationFont(":/resources/Roboto-Regular.ttf");
    QFontDatabase::addApplicationFont(":/resources/Roboto-Bold.ttf");
    const QStringList families = QFontDatabase::applicationFontFamilies(regularId);
    QFont font(families.isEmpty() ? QString() : families.first());
    font.setPointSize(9);
    QApplication::setFont(font);

    TooltipsManager::applyAdaptiveStyle();

    return app.exec();
}
