#include "report/report_paginator.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLoggingCategory>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QRectF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

Q_LOGGING_CATEGORY(lcReportPages, "lumetra.report.pages", QtWarningMsg)

namespace {

// Every pass moves at least one break for good, so the passes end; the bound
// only guards against a layout that keeps answering differently.
constexpr int kMaxPasses = 200;

// A group taller than this share of a page may be split (a table between
// its rows, its header repeated), so that what is left at a page's foot is
// never more than that share; a shorter one goes whole.
constexpr double kKeptWholeShare = 1.0 / 3.0;

// fillShortPages leaves the page it takes from this much more than the minimum.
constexpr double kFillSlack = 0.05;

// A group that is split keeps its headings with this many lines that follow them.
constexpr int kLinesKeptWithHeading = 3;

// The anchor names a block's text carries.
QStringList anchorsOf(const QTextBlock& block)
{
    QStringList names;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
        names += it.fragment().charFormat().anchorNames();
    return names;
}

void putBreakBefore(QTextCursor& cursor)
{
    QTextBlockFormat format;
    format.setPageBreakPolicy(cursor.blockFormat().pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
    cursor.mergeBlockFormat(format);
}

} // namespace

// A top-level block with text, where a page break may go.
struct ReportPaginator::Place {
    QTextBlock block;
    double top = 0.0; // its first line
    bool heading = false;
};

// The blocks from one top-level heading (or a forced page break) to the
// next; headings that directly follow each other stay in one group.
struct ReportPaginator::Group {
    QTextBlock first;
    bool forcedBreak = false; // begins a page in any case
    bool hasBody = false; // holds more than headings
    bool keptWhole = false; // stays whole wherever it fits a page
    int headingLines = 0; // the lines of its headings at its start
    QVector<double> lineTops; // every line, table cells' too
    QVector<double> lineBottoms;
    QVector<Place> places;

    double tallestLine() const
    {
        double tallest = 0.0;
        for (int i = 0; i < lineTops.size(); ++i)
            tallest = std::max(tallest, lineBottoms.at(i) - lineTops.at(i));
        return tallest;
    }
};

ReportPaginator::ReportPaginator(QTextDocument& document, QPagedPaintDevice& device)
    : document(document)
    , device(device)
{
    footerFont = QFont(QStringLiteral("Arial"));
    footerFont.setPointSizeF(7.0);
    // A blank line's height above the page number keeps it clear of the text.
    footerHeight = 2.0 * QFontMetricsF(footerFont, &device).height();
    // The running head's band: a line of text, a rule and a blank below it.
    headHeight = footerHeight;
    pageSize = device.pageLayout().paintRectPixels(device.logicalDpiX()).size();

    // Laid out for the device itself, the text measures as it is printed.
    document.documentLayout()->setPaintDevice(&device);
    document.setDocumentMargin(0);
    document.setPageSize(bodySize());
}

ReportPaginator::~ReportPaginator()
{
    document.documentLayout()->setPaintDevice(nullptr);
}

QSizeF ReportPaginator::bodySize() const
{
    return QSizeF(pageSize.width(), pageSize.height() - headHeight - footerHeight);
}

int ReportPaginator::pageCount() const
{
    return document.pageCount();
}

QString ReportPaginator::pageLabel(int page, int pageCount)
{
    return QCoreApplication::translate("ReportGenerator", "Стр. %1 из %2").arg(page).arg(pageCount);
}

int ReportPaginator::pageOf(double y) const
{
    return static_cast<int>(std::floor(y / bodySize().height()));
}

QVector<double> ReportPaginator::distinctTops(QVector<double> tops) const
{
    // The cells of one table row share a line.
    const double sameLine = 0.25 * QFontMetricsF(footerFont, &device).height();
    std::sort(tops.begin(), tops.end());
    QVector<double> distinct;
    for (const double top : qAsConst(tops)) {
        if (distinct.isEmpty() || top - distinct.last() > sameLine)
            distinct.append(top);
    }
    return distinct;
}

QVector<ReportPaginator::BlockKind> ReportPaginator::blockKinds() const
{
    QVector<BlockKind> kinds(document.blockCount());
    // The root frame's own blocks; those of its tables are not among them.
    for (QTextFrame::iterator it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
        const QTextBlock block = it.currentBlock();
        if (block.isValid() && block.blockNumber() < kinds.size())
            kinds[block.blockNumber()].topLevel = true;
    }
    int number = 0;
    for (QTextBlock block = document.begin(); block.isValid() && number < kinds.size(); block = block.next(), ++number) {
        BlockKind& kind = kinds[number];
        const QTextBlockFormat format = block.blockFormat();
        kind.heading = format.headingLevel() > 0;
        kind.forcedBreak = (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) != 0;
        kind.blank = block.text().trimmed().isEmpty();
        if (kind.heading) {
            for (const QString& anchor : anchorsOf(block))
                kind.keptWhole = kind.keptWhole || keptWhole.contains(anchor);
        }
    }
    return kinds;
}

const QVector<ReportPaginator::BlockKind>& ReportPaginator::kindsNow() const
{
    // Outside paginate() the document may have changed since it was read.
    if (!paginating)
        kinds = blockKinds();
    return kinds;
}

QVector<ReportPaginator::Group> ReportPaginator::groups() const
{
    if (!paginating)
        return readGroups(0);
    // A break changes the layout from its block on, nothing above it: the
    // groups that end before it are read again only when moved. The one
    // before keeps its place too, but a break taken out may join it to the next.
    int kept = 0;
    while (kept + 1 < knownGroups.size() && knownGroups.at(kept + 1).first.blockNumber() <= changedFrom)
        ++kept;
    kept = std::max(0, kept - 1);
    knownGroups = readGroups(kept);
    changedFrom = std::numeric_limits<int>::max();
    return knownGroups;
}

void ReportPaginator::changedAt(int blockNumber)
{
    changedFrom = std::min(changedFrom, blockNumber);
}

QVector<ReportPaginator::Group> ReportPaginator::readGroups(int kept) const
{
    QVector<Group> result = knownGroups.mid(0, kept);
    const QAbstractTextDocumentLayout* layout = document.documentLayout();
    const QVector<BlockKind>& all = kindsNow();
    const QTextBlock start = result.isEmpty() ? document.begin() : knownGroups.at(kept).first;
    int number = start.blockNumber();
    for (QTextBlock block = start; block.isValid() && number < all.size(); block = block.next(), ++number) {
        const BlockKind& kind = all.at(number);
        const bool heading = kind.heading;
        const bool forced = kind.forcedBreak;
        const bool topLevel = kind.topLevel;
        if (result.isEmpty() || block == start || (topLevel && (forced || (heading && result.last().hasBody)))) {
            Group group;
            group.first = block;
            group.forcedBreak = forced || result.isEmpty();
            result.append(group);
        }
        if (kind.blank)
            continue;
        Group& group = result.last();
        if (heading && !group.hasBody) {
            group.headingLines += block.layout()->lineCount();
            group.keptWhole = group.keptWhole || kind.keptWhole;
        }
        group.hasBody = group.hasBody || !heading;
        const QRectF rect = layout->blockBoundingRect(block);
        const QTextLayout* lines = block.layout();
        if (topLevel && lines->lineCount() > 0)
            group.places.append({block, rect.top() + lines->lineAt(0).y(), heading});
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            group.lineTops.append(rect.top() + line.y());
            group.lineBottoms.append(rect.top() + line.y() + line.height());
        }
    }
    return result;
}

bool ReportPaginator::keepGroupsTogether()
{
    const QVector<Group> all = groups();
    const double height = bodySize().height();
    QVector<QTextBlock> breaks;
    // A break moves what follows it down; the pass goes on with the places
    // moved as far. The layout's moves at the page ends passed since then
    // are not known until the next pass: each may make a place off by a
    // line. A group whose case that could change waits for the next pass,
    // and with it the rest of its run. A forced break starts its group on a
    // new page whatever moves above it: what follows lies on its pages as it
    // lies now, at most whole pages further on.
    // The layout moves a line that would cross a page's end onto the next
    // page; such a move is never taller than that line, and the lines moved
    // since the last break are among those that follow it.
    double tallestLine = 0.0;
    double shift = 0.0;
    int lastBreakPage = 0; // where the last break of this pass was before it
    bool runMoved = false;
    int previousBottomPage = -1;
    for (const Group& group : all) {
        if (group.forcedBreak) {
            runMoved = false;
            shift = 0.0;
            tallestLine = 0.0;
        }
        if (group.lineTops.isEmpty())
            continue;
        const double tallestHere = group.tallestLine();
        tallestLine = std::max(tallestLine, tallestHere);
        const int topPage = pageOf(group.lineTops.first() + shift);
        const int bottomPage = pageOf(group.lineBottoms.last() + shift - 1.0);
        const double error = shift == 0.0 ? 0.0 : std::min(3, pageOf(group.lineBottoms.last()) - lastBreakPage + 1) * tallestLine / 3.0;
        const auto settled = [this, error](double y) { return pageOf(y - error) == pageOf(y + error); };
        const bool firstOnPage = previousBottomPage < topPage;
        previousBottomPage = bottomPage;
        if (runMoved || group.forcedBreak)
            continue;
        if (!settled(group.lineTops.first() + shift) || !settled(group.lineBottoms.last() + shift - 1.0)) {
            runMoved = true;
            continue;
        }
        if (firstOnPage || topPage == bottomPage)
            continue;
        if (needsBreak(group, shift)) {
            if (!settled(keptLineTop(group) + shift)) {
                runMoved = true;
                continue;
            }
            breaks.append(group.first);
            tallestLine = tallestHere;
            const double top = group.lineTops.first() + shift;
            shift += (topPage + 1) * height - top;
            lastBreakPage = pageOf(group.lineTops.first());
            previousBottomPage = pageOf(group.lineBottoms.last() + shift - 1.0);
        }
    }
    for (const QTextBlock& block : qAsConst(breaks))
        keptTogetherBreaks.insert(block.blockNumber());
    return putBreaksBefore(breaks);
}

bool ReportPaginator::needsBreak(const Group& group, double shift) const
{
    const double height = bodySize().height();
    const int topPage = pageOf(group.lineTops.first() + shift);
    // Its height without the blank left at the foot of a page.
    std::map<int, std::pair<double, double>> pieces;
    for (int i = 0; i < group.lineTops.size(); ++i) {
        const double top = group.lineTops.at(i) + shift;
        const double bottom = group.lineBottoms.at(i) + shift;
        const int page = pageOf(top);
        auto piece = pieces.find(page);
        if (piece == pieces.end())
            pieces.emplace(page, std::make_pair(top, bottom));
        else {
            piece->second.first = std::min(piece->second.first, top);
            piece->second.second = std::max(piece->second.second, bottom);
        }
    }
    double span = 0.0;
    for (const auto& piece : pieces)
        span += piece.second.second - piece.second.first;
    if (span <= (group.keptWhole ? height : kKeptWholeShare * height))
        return true;
    return pageOf(keptLineTop(group) + shift) != topPage;
}

double ReportPaginator::keptLineTop(const Group& group) const
{
    // The heading's first lines counted as a reader sees them: a table
    // row's cells are one line.
    const QVector<double> lines = distinctTops(group.lineTops);
    const int kept = std::min(group.headingLines + kLinesKeptWithHeading, static_cast<int>(lines.size())) - 1;
    return lines.at(std::max(kept, 0));
}

bool ReportPaginator::dropNeedlessBreaks()
{
    if (keptTogetherBreaks.isEmpty())
        return false;
    const QVector<Group> all = groups();
    const QVector<double> filled = filledHeights(all);
    const double height = bodySize().height();
    const QAbstractTextDocumentLayout* layout = document.documentLayout();
    double tallestLine = 0.0;
    for (const Group& group : all) {
        for (int i = 0; i < group.lineTops.size(); ++i)
            tallestLine = std::max(tallestLine, group.lineBottoms.at(i) - group.lineTops.at(i));
    }

    QVector<QTextBlock> needless;
    int lastPage = -1;
    for (const Group& group : all) {
        const int number = group.first.blockNumber();
        if (group.lineTops.isEmpty() || !keptTogetherBreaks.contains(number) || droppedBreaks.contains(number))
            continue;
        const int page = pageOf(group.lineTops.first());
        // One at a time per page: what follows moves up with it.
        if (page <= 0 || page <= lastPage + 1)
            continue;
        const double blockTop = layout->blockBoundingRect(group.first).top();
        const bool whole = pageOf(group.lineBottoms.last() - 1.0) == page;
        const double needed = (whole ? group.lineBottoms.last() : keptLineTop(group) + tallestLine) - blockTop;
        // Only a break that leaves the page before short matters; it goes
        // when there is room for its group there, and a line to spare.
        if (filled.at(page - 1) < (kMinimumFill + kFillSlack) * height
            && filled.at(page - 1) + needed + tallestLine <= height) {
            needless.append(group.first);
            lastPage = page;
        }
    }
    if (needless.isEmpty())
        return false;
    QTextCursor edit(&document);
    edit.beginEditBlock();
    for (const QTextBlock& block : qAsConst(needless)) {
        QTextCursor at(block);
        QTextBlockFormat format = at.blockFormat();
        format.setPageBreakPolicy(format.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysBefore);
        at.setBlockFormat(format);
        keptTogetherBreaks.remove(block.blockNumber());
        droppedBreaks.insert(block.blockNumber());
        if (block.blockNumber() < kinds.size())
            kinds[block.blockNumber()].forcedBreak = false;
        changedAt(block.blockNumber());
    }
    edit.endEditBlock();
    return true;
}

bool ReportPaginator::breakBeforePushedBlocks()
{
    // A block whose first line the layout pushed onto the next page keeps its
    // place at the foot of the page before, so it would be drawn there too:
    // clipped away on paper, but its text would be in the file twice.
    const QAbstractTextDocumentLayout* layout = document.documentLayout();
    const QVector<BlockKind>& all = kindsNow();
    QVector<QTextBlock> breaks;
    int number = 0;
    for (QTextBlock block = document.begin(); block.isValid() && number < all.size(); block = block.next(), ++number) {
        if (block.layout()->lineCount() == 0 || all.at(number).forcedBreak || !all.at(number).topLevel)
            continue;
        const QRectF rect = layout->blockBoundingRect(block);
        if (pageOf(rect.top()) != pageOf(rect.top() + block.layout()->lineAt(0).y()))
            breaks.append(block);
    }
    return putBreaksBefore(breaks);
}

bool ReportPaginator::putBreaksBefore(const QVector<QTextBlock>& blocks)
{
    if (blocks.isEmpty())
        return false;
    QTextCursor edit(&document);
    edit.beginEditBlock();
    for (const QTextBlock& block : blocks) {
        QTextCursor at(block);
        putBreakBefore(at);
        if (block.blockNumber() < kinds.size())
            kinds[block.blockNumber()].forcedBreak = true;
        changedAt(block.blockNumber());
    }
    edit.endEditBlock();
    return true;
}

bool ReportPaginator::fillShortPages()
{
    const QVector<Group> all = groups();
    const QVector<double> filled = filledHeights(all);
    const double height = bodySize().height();
    const double minimum = kMinimumFill * height;

    QVector<QTextBlock> breaks;
    int lastMovedPage = -2;
    // The last page may be short; every other one takes lines from the page
    // before when its content runs on from there.
    for (int page = 1; page + 1 < filled.size(); ++page) {
        if (filled.at(page) >= minimum || page - 1 <= lastMovedPage + 1)
            continue;
        const auto firstHere = std::find_if(all.begin(), all.end(), [this, page](const Group& group) {
            return !group.lineTops.isEmpty() && pageOf(group.lineTops.last()) >= page;
        });
        if (firstHere == all.end() || (firstHere->forcedBreak && pageOf(firstHere->lineTops.first()) == page))
            continue;

        // The latest place on the page before that brings enough and leaves
        // enough behind: a group's start, or else a block inside a group
        // that is split anyway.
        const double pageTop = (page - 1) * height;
        const double previousFoot = pageTop + filled.at(page - 1);
        QTextBlock groupStart;
        QTextBlock insideGroup;
        for (const Group& group : all) {
            if (group.places.isEmpty())
                continue;
            const bool tallerThanPage = group.lineBottoms.last() - group.lineTops.first() > height;
            for (int i = 0; i < group.places.size(); ++i) {
                const Place& place = group.places.at(i);
                if (pageOf(place.top) != page - 1)
                    continue;
                // What stays behind, to the foot of its last line, with a
                // little room, and what comes over.
                const bool enough = footAbove(all, place.top) - pageTop >= minimum + kFillSlack * height
                    && previousFoot - place.top + filled.at(page) >= minimum;
                if (!enough)
                    continue;
                if (i == 0 && !group.forcedBreak)
                    groupStart = group.first;
                else if (i > 0 && tallerThanPage && !group.places.at(i - 1).heading)
                    insideGroup = place.block;
            }
        }
        const QTextBlock chosen = groupStart.isValid() ? groupStart : insideGroup;
        if (chosen.isValid()) {
            breaks.append(chosen);
            lastMovedPage = page - 1;
        }
    }
    return putBreaksBefore(breaks);
}

double ReportPaginator::footAbove(const QVector<Group>& all, double y) const
{
    const double pageTop = pageOf(y) * bodySize().height();
    double foot = pageTop;
    for (const Group& group : all) {
        if (group.lineTops.isEmpty() || group.lineBottoms.last() < pageTop || group.lineTops.first() >= y)
            continue;
        for (int i = 0; i < group.lineTops.size(); ++i) {
            if (group.lineTops.at(i) >= pageTop && group.lineTops.at(i) < y)
                foot = std::max(foot, group.lineBottoms.at(i));
        }
    }
    return foot;
}

QVector<double> ReportPaginator::filledHeights(const QVector<Group>& all) const
{
    const double height = bodySize().height();
    QVector<double> filled(pageCount(), 0.0);
    for (const Group& group : all) {
        for (int i = 0; i < group.lineTops.size(); ++i) {
            const int page = pageOf(group.lineTops.at(i));
            if (page >= 0 && page < filled.size())
                filled[page] = std::max(filled.at(page), group.lineBottoms.at(i) - page * height);
        }
    }
    return filled;
}

QVector<double> ReportPaginator::fillPerPage() const
{
    QVector<double> shares;
    const double height = bodySize().height();
    for (const double filled : filledHeights(groups()))
        shares.append(std::min(1.0, filled / height));
    return shares;
}

QVector<double> ReportPaginator::firstLineTopPerPage() const
{
    QVector<double> firstTops;
    const double height = bodySize().height();
    const QVector<QVector<double>> tops = lineTopsPerPage(groups());
    for (int page = 0; page < tops.size(); ++page)
        firstTops.append(tops.at(page).isEmpty() ? -1.0 : tops.at(page).first() - page * height);
    return firstTops;
}

QVector<ReportPaginator::AnchorPlace> ReportPaginator::anchorPlaces() const
{
    QVector<AnchorPlace> places;
    const QAbstractTextDocumentLayout* layout = document.documentLayout();
    const double height = bodySize().height();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* lines = block.layout();
        if (lines->lineCount() == 0)
            continue;
        QRectF blockRect;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QStringList names = fragment.charFormat().anchorNames();
            if (names.isEmpty())
                continue;
            if (blockRect.isNull())
                blockRect = layout->blockBoundingRect(block);
            const QTextLine line = lines->lineForTextPosition(fragment.position() - block.position());
            const QTextLine shown = line.isValid() ? line : lines->lineAt(0);
            const double top = blockRect.top() + shown.y();
            const int page = pageOf(top);
            const QRectF rect(blockRect.left() + shown.x(), top - page * height, blockRect.width(), shown.height());
            for (const QString& name : names)
                places.append({name, page, rect});
        }
    }
    return places;
}

QRectF ReportPaginator::toSheetPoints(const QRectF& bodyRect) const
{
    const double scale = 72.0 / device.logicalDpiX();
    const QPointF margin = device.pageLayout().paintRect(QPageLayout::Point).topLeft();
    return QRectF(margin.x() + bodyRect.x() * scale, margin.y() + (headHeight + bodyRect.y()) * scale,
                  bodyRect.width() * scale, bodyRect.height() * scale);
}

void ReportPaginator::evenGroupSeparators()
{
    // The narrow no-break space that groups digits comes from a fallback
    // font whose taller ascent makes its line taller than a neighbour's; a
    // table row's cells would then cross a page's end one by one. Smaller,
    // it no longer sets the line's height.
    constexpr QChar kGroup(0x202F);
    constexpr double kSeparatorPoints = 6.0;
    QTextCursor edit(&document);
    bool editing = false;
    for (QTextCursor found = document.find(QString(kGroup)); !found.isNull();
         found = document.find(QString(kGroup), found)) {
        if (found.charFormat().fontPointSize() == kSeparatorPoints)
            continue;
        if (!editing)
            edit.beginEditBlock();
        editing = true;
        QTextCharFormat smaller;
        smaller.setFontPointSize(kSeparatorPoints);
        found.mergeCharFormat(smaller);
    }
    if (editing)
        edit.endEditBlock();
}

int ReportPaginator::paginate()
{
    evenGroupSeparators();
    kinds = blockKinds();
    knownGroups.clear();
    changedFrom = 0;
    paginating = true;
    int passes = 0;
    bool moved = true;
    while (moved && passes < kMaxPasses) {
        moved = false;
        while (passes < kMaxPasses && keepGroupsTogether()) {
            ++passes;
            moved = true;
        }
        if (passes < kMaxPasses && dropNeedlessBreaks()) {
            ++passes;
            moved = true;
        } else if (passes < kMaxPasses && fillShortPages()) {
            ++passes;
            moved = true;
        } else if (passes < kMaxPasses && breakBeforePushedBlocks()) {
            ++passes;
            moved = true;
        }
    }
    paginating = false;
    if (passes >= kMaxPasses)
        qCWarning(lcReportPages) << "Page breaks still moving after" << passes << "passes";
    qCDebug(lcReportPages) << "Pages:" << pageCount() << "after" << passes << "passes";
    return pageCount();
}

QVector<QVector<double>> ReportPaginator::lineTopsPerPage(const QVector<Group>& all) const
{
    QVector<QVector<double>> tops(pageCount());
    for (const Group& group : all) {
        for (const double top : group.lineTops) {
            const int page = pageOf(top);
            if (page >= 0 && page < tops.size())
                tops[page].append(top);
        }
    }
    for (QVector<double>& page : tops)
        page = distinctTops(page);
    return tops;
}

QVector<int> ReportPaginator::linesPerPage() const
{
    QVector<int> counts;
    for (const QVector<double>& page : lineTopsPerPage(groups()))
        counts.append(static_cast<int>(page.size()));
    return counts;
}

bool ReportPaginator::print() const
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const int count = pageCount();
    for (int page = 0; page < count; ++page) {
        if (page > 0 && !device.newPage()) {
            painter.end();
            return false;
        }
        drawPage(painter, page, count);
    }
    return painter.end();
}

void ReportPaginator::drawPage(QPainter& painter, int page, int pageCount) const
{
    const QSizeF body = bodySize();
    const QRectF view(0.0, page * body.height(), body.width(), body.height());

    if (page < pageHeads.size())
        drawHead(painter, pageHeads.at(page));

    painter.save();
    painter.translate(0.0, headHeight - view.top());
    painter.setClipRect(view);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = view;
    context.palette.setColor(QPalette::Text, Qt::black);
    document.documentLayout()->draw(&painter, context);
    painter.restore();

    painter.save();
    painter.setFont(footerFont);
    painter.setPen(QColor(0x66, 0x66, 0x66));
    painter.drawText(QRectF(0.0, headHeight + body.height(), body.width(), footerHeight),
                     Qt::AlignRight | Qt::AlignBottom, pageLabel(page + 1, pageCount));
    painter.restore();
}

void ReportPaginator::drawHead(QPainter& painter, const PageHead& head) const
{
    if (head.left.isEmpty() && head.right.isEmpty())
        return;
    const double lineHeight = QFontMetricsF(footerFont, &device).height();
    const QRectF band(0.0, 0.0, bodySize().width(), lineHeight);
    painter.save();
    painter.setFont(footerFont);
    painter.setPen(QColor(0x66, 0x66, 0x66));
    painter.drawText(band, Qt::AlignLeft | Qt::AlignTop, head.left);
    painter.drawText(band, Qt::AlignRight | Qt::AlignTop, head.right);
    QPen rule(QColor(0x99, 0xA7, 0xB5));
    rule.setWidthF(lineHeight / 12.0);
    painter.setPen(rule);
    painter.drawLine(QPointF(0.0, 1.25 * lineHeight), QPointF(band.width(), 1.25 * lineHeight));
    painter.restore();
}
