#pragma once

#include <QString>

class QWidget;

// A place in the help: a page of the site and, where the page has one, the
// section about the thing in front of the user. Both sites have the same
// file names and anchors, so a topic holds for either language.
struct HelpTopic {
    QString page;   // "3x_format_1.htm"
    QString anchor; // "depth"; empty for the top of the page

    bool operator==(const HelpTopic& other) const { return page == other.page && anchor == other.anchor; }
};

namespace HelpContext {

// The topic for `subject`, the widget the user is at (the focused one, or
// the window). Walks out from it through its parents and the windows that
// own it: the nearest widget the table names wins, then the nearest part of
// the program that has a page (a tab, the plan, the settings dialog, one of
// their tabs); a message box shows the page of the part that raised it.
// Anything the table does not know gets the start page.
HelpTopic topicFor(QWidget* subject);

// The start page of the help.
HelpTopic startTopic();

} // namespace HelpContext
