#pragma once

// The project named on the command line ("LumetraCalculator FILE.lumetra"),
// opened in the window that has just been shown.

#include <QCoreApplication>
#include <QString>

class MainWindow;

class StartupProject {
    Q_DECLARE_TR_FUNCTIONS(StartupProject)
public:
    // Nothing for an empty path. A file the reader refuses is named in a
    // warning box with the key and the reason, and the window stays as it is.
    // Otherwise every format the file holds goes into the window's model.
    // (When the window opens project files itself, with its title and its
    // settings question, this hands the path over to it.)
    static void open(MainWindow& window, const QString& path);
};
