#pragma once

// What Qt's PDF writer leaves out, added to the file it wrote: the outline
// (bookmarks) and links from one place of the document to another. The
// file is written again with an ID worked out from its content, so the same
// report gives the same bytes.

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <QVector>

namespace ReportPdfNavigation {

// A place on a page: the page (from 0) and a height in points from the
// sheet's top edge.
struct Destination {
    int page = 0;
    double top = 0.0;
};

// One entry of the outline; level 1 at the top, level 2 under the level 1
// entry before it.
struct Bookmark {
    QString title;
    int level = 1;
    Destination destination;
};

// A clickable rectangle (points from the sheet's top left corner) on a page
// that leads to a destination.
struct Link {
    int page = 0;
    QRectF rect;
    Destination destination;
};

// pdf with the outline and links; throws std::exception when pdf cannot be
// read or a destination names no page.
QByteArray addNavigation(const QByteArray& pdf, const QVector<Bookmark>& bookmarks, const QVector<Link>& links);

} // namespace ReportPdfNavigation
