// Floor of the start-up figure: an empty QMainWindow of the program's size,
// with the program's identity and high-DPI attributes, as Qt starts any window
// (with its OpenGL integration). Built a second time with
// LUMETRA_BENCH_RASTER_ONLY as a reference: raster only, as the program starts.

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
