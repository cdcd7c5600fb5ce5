#pragma once

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Tells, before the application object exists, whether the window can be
// opened at all: it tries the display of the platform Qt will choose, which
// without one would abort with a message about reinstalling.
class DisplayCheck {
    Q_DECLARE_TR_FUNCTIONS(DisplayCheck)
public:
    // The platform plugins Qt tries, in its order, lower case and without
    // their ":arguments": a -platform argument, else QT_QPA_PLATFORM, else
    // the session (a Wayland session tries "wayland" before "xcb"), else xcb.
    // A list such as "wayland;xcb" is tried from left to right.
    static QStringList platformsToTry(const QProcessEnvironment& environment, const QStringList& arguments);

    // Empty when the window can open on one of those platforms, else why it
    // cannot, one reason per platform tried, in the current language.
    static QString unreachableDisplays(const QProcessEnvironment& environment, const QStringList& arguments);

    // Empty when the Wayland compositor's socket (WAYLAND_DISPLAY, by default
    // wayland-0, in XDG_RUNTIME_DIR unless absolute) takes a connection, else why not.
    static QString waylandUnreachable(const QProcessEnvironment& environment);

    // The command that starts the window under a virtual display, for a
    // program at `programPath` started from `workingDirectory`: the start
    // script for a program built in a source checkout, the bare name for an
    // installed one under /usr, else the program's own path.
    static QString virtualDisplayCommand(const QString& programPath, const QString& workingDirectory);

    // The one line to print when the window cannot open (empty when it can).
    static QString missingDisplayHint(const QProcessEnvironment& environment, const QStringList& arguments,
                                      const QString& programPath, const QString& workingDirectory);

    // Checks this process's display; when there is none, prints the hint on
    // stderr in `language` ("ru" or "en") and returns true. argv[0] is the
    // program. An X connection it made stays open until releaseDisplay():
    // an X server resets when its last client leaves and refuses
    // connections meanwhile, so it must not leave before Qt has connected.
    static bool reportMissingDisplay(int argc, char* argv[], const QString& language);

    // Closes the connection reportMissingDisplay() kept; once the
    // application object exists.
    static void releaseDisplay();
};
