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
#include <QRectF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <map>

Q_LOGGING_CATEGORY(lcReportPages, "lumetra.report.pages", QtWarningMsg)

namespace {

// Every pass moves at least one break for good, so the passes end; the bound
// only guards against a layout that keeps answering differently.
constexpr int kMaxPasses = 200;

// A group taller than a page is split, but keeps its heading with this many
// lines that follow it.
constexpr int kLinesKeptWithHeading = 3;

bool hasForcedBreak(const QTextBlock& block)
{
    return (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) != 0;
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
    QVector<double> lineTops; // every line, table cells' too
    QVector<double> lineBottoms;
    QVector<Place> places;
};

ReportPaginator::ReportPaginator(QTextDocument& document, QPagedPaintDevice& device)
    : document(document)
    , device(device)
{
    footerFont = QFont(QStringLiteral("Arial"));
    footerFont.setPointSizeF(7.0);
    // A blank line's height above the page number keeps it clear of the text.
    footerHeight = 2.0 * QFontMetricsF(footerFont, &device).height();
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
    return QSizeF(pageSize.width(), pageSize.height() - footerHeight);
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

QVector<ReportPaginator::Group> ReportPaginator::groups() const
{
    QVector<Group> result;
    const QAbstractTextDocumentLayout* layout = document.documentLayout();
    const QTextFrame* root = document.rootFrame();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const bool heading = block.blockFormat().headingLevel() > 0;
        const bool forced = hasForcedBreak(block);
        const bool topLevel = document.frameAt(block.position()) == root;
        if (result.isEmpty() || (topLevel && (forced || (heading && result.last().hasBody)))) {
            Group group;
            group.first = block;
            group.forcedBreak = forced || result.isEmpty();
            result.append(group);
        }
        if (block.text().trimmed().isEmpty())
            continue;
        Group& group = result.last();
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
    // After a break the rest of its run of pages moves; it is judged again
    // in the next pass. The next forced break starts afresh.
    bool runMoved = false;
    int previousBottomPage = -1;
    for (const Group& group : all) {
        if (group.forcedBreak)
            runMoved = false;
        if (group.lineTops.isEmpty())
            continue;
        const int topPage = pageOf(group.lineTops.first());
        const int bottomPage = pageOf(group.lineBottoms.last() - 1.0);
        const bool firstOnPage = previousBottomPage < topPage;
        previousBottomPage = bottomPage;
        if (runMoved || group.forcedBreak || firstOnPage || topPage == bottomPage)
            continue;

        // Its height without the blank left at the foot of a page.
        std::map<int, std::pair<double, double>> pieces;
        for (int i = 0; i < group.lineTops.size(); ++i) {
            const int page = pageOf(group.lineTops.at(i));
            auto piece = pieces.find(page);
            if (piece == pieces.end())
                pieces.emplace(page, std::make_pair(group.lineTops.at(i), group.lineBottoms.at(i)));
            else {
                piece->second.first = std::min(piece->second.first, group.lineTops.at(i));
                piece->second.second = std::max(piece->second.second, group.lineBottoms.at(i));
            }
        }
        double span = 0.0;
        for (const auto& piece : pieces)
            span += piece.second.second - piece.second.first;

        const int kept = std::min(kLinesKeptWithHeading, static_cast<int>(group.lineTops.size()) - 1);
        if (span <= height || pageOf(group.lineTops.at(kept)) != topPage) {
            breaks.append(group.first);
            runMoved = true;
        }
    }
    return putBreaksBefore(breaks);
}

bool ReportPaginator::breakBeforePushedBlocks()
{
    // A block whose first line the layout pushed onto the next page keeps its
    // place at the foot of the page before, so it would be drawn there too:
    // clipped away on paper, but its text would be in the file twice.
    const QAbstractTextDocumentLayout* layout = document.documentLayout();
    const QTextFrame* root = document.rootFrame();
    QVector<QTextBlock> breaks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.layout()->lineCount() == 0 || hasForcedBreak(block) || document.frameAt(block.position()) != root)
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
    }
    edit.endEditBlock();
    return true;
}

bool ReportPaginator::fillShortPages()
{
    const QVector<Group> all = groups();
    const QVector<QVector<double>> tops = lineTopsPerPage(all);
    const double height = bodySize().height();
    const auto linesBetween = [&tops](int page, double from, double to) {
        return static_cast<int>(std::count_if(tops.at(page).begin(), tops.at(page).end(),
                                              [from, to](double top) { return top >= from && top < to; }));
    };

    QVector<QTextBlock> breaks;
    int lastMovedPage = -2;
    // The last page may be short; every other one takes lines from the page
    // before when its content runs on from there.
    for (int page = 1; page + 1 < tops.size(); ++page) {
        const int linesHere = static_cast<int>(tops.at(page).size());
        if (linesHere >= kMinimumLines || page - 1 <= lastMovedPage + 1)
            continue;
        const auto firstHere = std::find_if(all.begin(), all.end(), [this, page](const Group& group) {
            return !group.lineTops.isEmpty() && pageOf(group.lineTops.last()) >= page;
        });
        if (firstHere == all.end() || (firstHere->forcedBreak && pageOf(firstHere->lineTops.first()) == page))
            continue;

        // The latest place on the page before that brings enough lines and
        // leaves enough behind: a group's start, or else a block inside a
        // group that is split anyway.
        const double pageTop = (page - 1) * height;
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
                const bool enough = linesBetween(page - 1, pageTop, place.top) >= kMinimumLines
                    && linesBetween(page - 1, place.top, pageTop + height) + linesHere >= kMinimumLines;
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

int ReportPaginator::paginate()
{
    int passes = 0;
    bool moved = true;
    while (moved && passes < kMaxPasses) {
        moved = false;
        while (passes < kMaxPasses && keepGroupsTogether()) {
            ++passes;
            moved = true;
        }
        if (passes < kMaxPasses && fillShortPages()) {
            ++passes;
            moved = true;
        } else if (passes < kMaxPasses && breakBeforePushedBlocks()) {
            ++passes;
            moved = true;
        }
    }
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
    // The cells of one table row share a line.
    const double sameLine = 0.25 * QFontMetricsF(footerFont, &device).height();
    for (QVector<double>& page : tops) {
        std::sort(page.begin(), page.end());
        QVector<double> distinct;
        for (const double top : qAsConst(page)) {
            if (distinct.isEmpty() || top - distinct.last() > sameLine)
                distinct.append(top);
        }
        page = distinct;
    }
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

    painter.save();
    painter.translate(0.0, -view.top());
    painter.setClipRect(view);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = view;
    context.palette.setColor(QPalette::Text, Qt::black);
    document.documentLayout()->draw(&painter, context);
    painter.restore();

    painter.save();
    painter.setFont(footerFont);
    painter.setPen(QColor(0x66, 0x66, 0x66));
    painter.drawText(QRectF(0.0, body.height(), body.width(), footerHeight), Qt::AlignRight | Qt::AlignBottom,
                     pageLabel(page + 1, pageCount));
    painter.restore();
}
