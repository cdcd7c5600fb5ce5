#pragma once

#include <QString>

#include <functional>

class QObject;
class QUrl;

// Hands a help page or a folder to the desktop's opener (xdg-open) and says
// whether that worked. The desktop's own call reports success as soon as the
// opener starts, so the opener runs here as a process whose exit status is
// read: a missing browser or one that fails to start becomes a reason the
// user can read. A section of a page (the part after '#') travels through
// a small page the site holds, as openers drop it from file addresses.
namespace HelpBrowser {

struct Outcome {
    bool opened = false;
    // Why not, in the interface's language; may be empty when nothing says why.
    QString reason;
};
using Done = std::function<void(const Outcome&)>;

// Opens a local file or folder. `done` runs once, on the GUI thread, as soon
// as the outcome is known, and never after `context` is gone; with the real
// opener that is after it exits or, should it stay (it then runs the browser
// itself), after a few seconds.
void open(const QUrl& url, QObject* context, Done done);

// Stands in for the desktop (tests): the opener gets every address as asked
// for, sections included, and answers at once. An empty one restores the desktop.
using Opener = std::function<Outcome(const QUrl&)>;
void setOpener(Opener opener);

// The reason for an opener's exit code, or for its not starting (-1).
QString reasonForExit(int exitCode);

} // namespace HelpBrowser
