// Floor of the start-up figure: an empty QMainWindow of the program's size,
// started the way the program starts (same attributes, same identity).

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Tarnwick");
    QCoreApplication::setApplicationName("LumetraCalculator");

    QMainWindow window;
    window.setFixedSize(890, 960);
    window.show();
    return app.exec();
}
