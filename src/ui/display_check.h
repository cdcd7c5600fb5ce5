#pragma once

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Tells, before the application object exists, whether the window can be
// opened at all; Qt itself would abort with a message about reinstalling.
class DisplayCheck {
    Q_DECLARE_TR_FUNCTIONS(DisplayCheck)
public:
    // Empty when a window can be opened: a display is named (DISPLAY or
    // WAYLAND_DISPLAY), or QT_QPA_PLATFORM or a -platform argument chooses
    // the platform. Otherwise the one line that says what to do.
    static QString missingDisplayHint(const QProcessEnvironment& environment, const QStringList& arguments);

    // Prints the hint for this process on stderr; true when there is no display.
    static bool reportMissingDisplay(int argc, char* argv[]);
};
