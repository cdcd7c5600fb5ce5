// Floor of the start-up figure: an empty QMainWindow of the program's size,
// with the program's identity and high-DPI attributes, built with
// LUMETRA_BENCH_RASTER_ONLY to start raster only, as the program does. Built
// a second time without it as a reference: as Qt starts any window, with its
// OpenGL integration.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
#ifdef LUMETRA_BENCH_RASTER_ONLY
    QApplication::setAttribute(Qt::AA_ForceRasterWidgets);
#endif
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Tarnwick");
    QCoreApplication::setApplicationName("LumetraCalculator");

    QMainWindow window;
    window.setFixedSize(890, 960);
    window.show();
    return app.exec();
}
