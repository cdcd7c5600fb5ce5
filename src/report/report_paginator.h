#pragma once

// Lays a report document out on the pages of a paged device itself and draws
// them one by one, with "Стр. N из M" at the bottom of each and a running
// head at the top of every page that is given one. The document fills the
// device's paint rectangle less those two bands (no frame of its own), keeps
// a short heading's group (a step with its formula lines, a small table with
// its total row) on one page, a longer one with its heading's first lines,
// and leaves no page but the last less than a third full.
//
// QTextDocument has no keep-together: the paginator lays the document out,
// reads the lines' places from its layout, puts a page break before a group
// that would be split and lays it out again.

#include <QFont>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QVector>

class QPagedPaintDevice;
class QPainter;
class QTextBlock;
class QTextDocument;

class ReportPaginator {
public:
    // Text lines a page but the last must hold, its page number not counted.
    static constexpr int kMinimumLines = 5;
    // The share of its height every page but the last fills at least.
    static constexpr double kMinimumFill = 1.0 / 3.0;

    // A named anchor (<a name='…'>) of the document where it was laid out:
    // its page (from 0) and its line's box in the page body's pixels.
    struct AnchorPlace {
        QString name;
        int page = 0;
        QRectF rect;
    };

    // The running head of one page: the left and right texts above a rule.
    struct PageHead {
        QString left;
        QString right;
    };

    // Lays document out for device from now on; document must not outlive
    // device. Call paginate() once the document holds its content.
    ReportPaginator(QTextDocument& document, QPagedPaintDevice& device);
    ~ReportPaginator();
    ReportPaginator(const ReportPaginator&) = delete;
    ReportPaginator& operator=(const ReportPaginator&) = delete;

    // Puts the page breaks in; returns the page count.
    int paginate();

    int pageCount() const;
    // Size of one page of the document in device pixels (above the page number).
    QSizeF bodySize() const;
    // Lines of text on every page, in order; the page numbers are not counted.
    QVector<int> linesPerPage() const;
    // How much of every page's body the text fills, from its top to its last
    // line's foot: 0 to 1.
    QVector<double> fillPerPage() const;

    // Groups whose first heading carries one of these anchors stay whole
    // wherever they fit a page (the contents).
    void setKeptWhole(const QSet<QString>& anchors) { keptWhole = anchors; }

    // The top of every page's first line in the page body's pixels; -1 for a page without text.
    QVector<double> firstLineTopPerPage() const;

    // Every named anchor, in document order.
    QVector<AnchorPlace> anchorPlaces() const;
    // A rect of a page body in points from the top left corner of the sheet.
    QRectF toSheetPoints(const QRectF& bodyRect) const;

    // The heads drawn from now on, one per page; a missing or empty one draws nothing.
    void setPageHeads(const QVector<PageHead>& heads) { pageHeads = heads; }

    // Draws every page onto device; false when painting could not start or a
    // page could not be added.
    bool print() const;

    // "Стр. 3 из 12", translated.
    static QString pageLabel(int page, int pageCount);

private:
    struct Place;
    struct Group;

    // What a block is, read once per paginate() rather than once per pass:
    // only the breaks change while the passes run, and they are kept here too.
    struct BlockKind {
        bool topLevel = false; // in the root frame, not in a table
        bool heading = false;
        bool forcedBreak = false;
        bool blank = false;
        bool keptWhole = false; // a heading with one of keptWhole's anchors
    };

    void evenGroupSeparators();
    QVector<BlockKind> blockKinds() const;
    const QVector<BlockKind>& kindsNow() const;
    // The groups as laid out now; while paginating, those above the first
    // change since the last call are taken as they were.
    QVector<Group> groups() const;
    QVector<Group> readGroups(int kept) const;
    void changedAt(int blockNumber);
    // The distinct line tops of every page, in order.
    QVector<QVector<double>> lineTopsPerPage(const QVector<Group>& all) const;
    // The foot of every page's lowest line, from the page's top.
    QVector<double> filledHeights(const QVector<Group>& all) const;
    // The foot of the lowest line above y on y's page.
    double footAbove(const QVector<Group>& all, double y) const;
    QVector<double> distinctTops(QVector<double> tops) const;
    int pageOf(double y) const;
    bool keepGroupsTogether();
    bool needsBreak(const Group& group, double shift) const;
    double keptLineTop(const Group& group) const;
    bool dropNeedlessBreaks();
    bool fillShortPages();
    bool breakBeforePushedBlocks();
    bool putBreaksBefore(const QVector<QTextBlock>& blocks);
    void drawPage(QPainter& painter, int page, int pageCount) const;
    void drawHead(QPainter& painter, const PageHead& head) const;

    QTextDocument& document;
    QPagedPaintDevice& device;
    QFont footerFont;
    QSizeF pageSize;
    double footerHeight = 0.0;
    double headHeight = 0.0;
    QSet<QString> keptWhole;
    // The blocks keepGroupsTogether put a break before, by number, and those
    // whose break was found needless and taken out.
    QSet<int> keptTogetherBreaks;
    QSet<int> droppedBreaks;
    QVector<PageHead> pageHeads;
    // By block number; paginate() keeps them up to date while it runs.
    mutable QVector<BlockKind> kinds;
    bool paginating = false;
    mutable QVector<Group> knownGroups;
    mutable int changedFrom = 0;
};
