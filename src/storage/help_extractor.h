#pragma once

#include <QString>

// The help comes as two sites: the Russian one at the top of the docs folder,
// the English one in its "en" folder, with the same file names and anchors.
enum class HelpLanguage { Russian, English };

// Unpacks the Russian site, the one start-up shows, when the unpacked copy is
// missing, incomplete, or belongs to another version or another build of it.
void extractDocsIfNeeded();

// The unpacked help sites on disk. Every write stays inside the docs folder:
// links and other non-regular files found where a page or a folder belongs
// are removed, never followed, and nothing there ever blocks the start.
namespace HelpExtractor {

// The unpacked Russian site; empty when the system names no data location,
// so that nothing is ever unpacked into "/docs".
QString docsFolderPath();
// The folder of a language's site: the docs folder or its "en" folder.
QString siteFolderPath(HelpLanguage language);

// Fingerprint of the compiled-in site of a language, computed when the
// program was built.
QString siteFingerprint(HelpLanguage language = HelpLanguage::Russian);

// Unpacks a language's site as extractDocsIfNeeded() does the Russian one;
// each site has its own ".version" and ".fingerprint", so one is unpacked
// without the other.
void extractSiteIfNeeded(HelpLanguage language);

struct StartPage {
    QString path;   // the page to open, or names when it cannot
    bool usable;    // a regular file that is not empty
};

// A page of a language's site (a file name such as "3x_format_1.htm"): in
// the unpacked site when its folder exists, otherwise in the one next to the
// program.
StartPage page(HelpLanguage language, const QString& fileName);
// The start page "lumetra.htm" of a language's site.
StartPage startPage(HelpLanguage language = HelpLanguage::Russian);

// Writes a small page beside `pagePath`, a page of an unpacked site, that
// leads the browser on to its section `anchor`, and returns its path; empty
// when it cannot (a page elsewhere, names that are not the site's). Openers
// drop the part of a file address after "#"; a page without one keeps it.
QString writeJumpPage(const QString& pagePath, const QString& anchor);

} // namespace HelpExtractor
