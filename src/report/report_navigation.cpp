/*
 * Lays a report out and turns the anchors of its headings into page numbers, running heads,
 * bookmarks and links. layOut has to run first: it paginates and fills places, the list in which
 * placeOf looks up an anchor for the other methods. Until then pageOf gives -1, and bookmarks and
 * links come back empty. The document, paginator and navigation are held by reference, so they
 * must outlive the navigator.
 */
#include "report/report_navigation.h"

#include <QCoreApplication>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

namespace {

// Writing the page numbers in moves nothing; should it still move a
// heading, the numbers are written again, this many times at most.
constexpr int kNumberPasses = 3;

// A bookmark or link shows its heading with a little room above it.
constexpr double kRoomAbovePoints = 4.0;

} // namespace

ReportNavigator::ReportNavigator(QTextDocument& document, ReportPaginator& paginator,
                                 const ReportNavigation& navigation)
    : document(document)
    , paginator(paginator)
    , navigation(navigation)
{
}

int ReportNavigator::layOut()
{
    if (!navigation.contentsAnchor.isEmpty())
        paginator.setKeptWhole({navigation.contentsAnchor});
    paginator.paginate();
    places = paginator.anchorPlaces();
    // Each pass writes the numbers of the last layout; if it wrote something, the text has
    // changed, so the document is paged again and places is read anew. A pass that finds nothing
    // to change ends the loop early.
    for (int pass = 0; pass < kNumberPasses && writePageNumbers(); ++pass) {
        paginator.paginate();
        places = paginator.anchorPlaces();
    }
    setHeads();
    return paginator.pageCount();
}

const ReportPaginator::AnchorPlace* ReportNavigator::placeOf(const QString& anchor) const
{
    for (const ReportPaginator::AnchorPlace& place : places) {
        if (place.name == anchor)
            return &place;
    }
    return nullptr;
}

int ReportNavigator::pageOf(const QString& anchor) const
{
    const ReportPaginator::AnchorPlace* place = placeOf(anchor);
    return place ? place->page : -1;
}

bool ReportNavigator::writePageNumbers()
{
    // Pages count from 0 inside and from 1 in print: a heading on page index 4 is shown as 5.
    // Entries that are unlisted or not found are left out, so their cells keep their text.
    QHash<QString, QString> numbers;
    for (const ReportNavigation::Entry& entry : navigation.entries) {
        const int page = pageOf(entry.anchor);
        if (entry.listed && page >= 0)
            numbers.insert(ReportNavigation::pageAnchor(entry.anchor), QString::number(page + 1));
    }
    if (numbers.isEmpty())
        return false;

    QTextCursor edit(&document);
    bool changed = false;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            QString number;
            // A fragment may carry several anchor names; a name that is not in the table leaves
            // the number found so far.
            for (const QString& name : format.anchorNames())
                number = numbers.value(name, number);
            // A cell that already shows its number is no change, which is what lets layOut stop.
            if (number.isEmpty() || block.text() == number)
                continue;
            if (!changed)
                edit.beginEditBlock();
            changed = true;
            // The cell holds the number alone; it keeps its anchor for the next pass.
            QTextCursor cell(block);
            cell.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            cell.insertText(number, format);
            // The edit has replaced the fragments this iterator walks, so the inner loop must end
            // here.
            break;
        }
    }
    if (changed)
        edit.endEditBlock();
    return changed;
}

void ReportNavigator::setHeads()
{
    const int pages = paginator.pageCount();
    const QVector<double> firstTops = paginator.firstLineTopPerPage();
    QVector<ReportPaginator::PageHead> heads(pages);
    // Starts at 1, so the first page keeps an empty head.
    for (int page = 1; page < pages; ++page) {
        // The section the page's first line belongs to: one whose heading
        // opens the page, or else the last one begun before it.
        const ReportNavigation::Entry* opening = nullptr;
        const ReportNavigation::Entry* continued = nullptr;
        for (const ReportNavigation::Entry& entry : navigation.entries) {
            const ReportPaginator::AnchorPlace* place = entry.level == 1 ? placeOf(entry.anchor) : nullptr;
            if (!place || place->page > page)
                continue;
            // Later entries overwrite continued, so it ends as the last listed section from an
            // earlier page. A heading on this page opens it if its top lies at most half its
            // height below the first line's top: with a first line at 100 and a height of 20, down
            // to 110.
            if (place->page < page)
                continued = &entry;
            else if (!opening && page < firstTops.size()
                     && place->rect.top() <= firstTops.at(page) + 0.5 * place->rect.height())
                opening = &entry;
        }
        ReportPaginator::PageHead& head = heads[page];
        head.left = navigation.headLeft;
        if (opening)
            head.right = opening->title;
        else if (continued)
            head.right = QCoreApplication::translate("ReportNavigator", "%1 (продолжение)").arg(continued->title);
    }
    paginator.setPageHeads(heads);
}

QVector<ReportPdfNavigation::Bookmark> ReportNavigator::bookmarks() const
{
    QVector<ReportPdfNavigation::Bookmark> bookmarks;
    for (const ReportNavigation::Entry& entry : navigation.entries) {
        const ReportPaginator::AnchorPlace* place = placeOf(entry.anchor);
        if (!place)
            continue;
        // Clamped to the sheet: a heading 2 points from the top gives 0, not -2.
        const double top = paginator.toSheetPoints(place->rect).top() - kRoomAbovePoints;
        bookmarks.append({entry.title, entry.level, {place->page, std::max(0.0, top)}});
    }
    return bookmarks;
}

QVector<ReportPdfNavigation::Link> ReportNavigator::links() const
{
    QVector<ReportPdfNavigation::Link> links;
    for (const ReportNavigation::Entry& entry : navigation.entries) {
        const ReportPaginator::AnchorPlace* target = placeOf(entry.anchor);
        const ReportPaginator::AnchorPlace* title = placeOf(ReportNavigation::linkAnchor(entry.anchor));
        if (!entry.listed || !target || !title)
            continue;
        QRectF rect = title->rect;
        // The row is one link, from its title to its page number.
        const ReportPaginator::AnchorPlace* number = placeOf(ReportNavigation::pageAnchor(entry.anchor));
        // If title and number fall on different pages, one rectangle cannot hold both, so only the
        // title is linked.
        if (number && number->page == title->page)
            rect = rect.united(number->rect);
        const double top = paginator.toSheetPoints(target->rect).top() - kRoomAbovePoints;
        links.append({title->page, paginator.toSheetPoints(rect), {target->page, std::max(0.0, top)}});
    }
    return links;
}
