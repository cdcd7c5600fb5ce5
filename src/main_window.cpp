#include "main_window.h"

#include <QCoreApplication>

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QCoreApplication::applicationName() + " " + "1.0.0.0");
    setFixedSize(890, 960);
}
