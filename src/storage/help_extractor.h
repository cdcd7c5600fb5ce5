#pragma once

#include <QString>

// Unpacks the compiled-in help site to the application-data location when
// the unpacked copy is missing, incomplete, or belongs to another version or
// another build of the site.
void extractDocsIfNeeded();

// The unpacked help site on disk. Every write stays inside the docs folder:
// links and other non-regular files found where a page or a folder belongs
// are removed, never followed, and nothing there ever blocks the start.
namespace HelpExtractor {

// The unpacked site; empty when the system names no data location, so that
// nothing is ever unpacked into "/docs".
QString docsFolderPath();

// Fingerprint of the compiled-in site, computed when the program was built.
QString siteFingerprint();

struct StartPage {
    QString path;   // the page the help button opens, or names when it cannot
    bool usable;    // a regular file that is not empty
};

// The start page of the unpacked site when its folder exists, otherwise the
// one next to the program.
StartPage startPage();

} // namespace HelpExtractor
