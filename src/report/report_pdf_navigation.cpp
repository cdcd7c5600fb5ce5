/*
 * Reads a finished PDF back from memory, edits its object tree and writes it out to memory again.
 * The page list is taken once, and its handles and heights serve all later steps. Link annotations
 * with an empty address go first, then the outline tree is built and the internal links are
 * appended to their pages. Places come in measured down from the sheet's top and are turned into
 * PDF coordinates, which grow upward. A page number out of range throws and ends the whole call,
 * so no half-finished PDF is returned.
 */
#include "report/report_pdf_navigation.h"

#include <QLoggingCategory>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

Q_LOGGING_CATEGORY(lcReportNavigation, "lumetra.report.navigation")

struct Sheet {
    // A handle refers to the page object inside the document: a change made through a copy of it
    // reaches the written file.
    QPDFObjectHandle page;
    double height = 0.0; // of the media box, in points
};

std::vector<Sheet> sheetsOf(QPDF& pdf)
{
    std::vector<Sheet> sheets;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        // The upper edge's y is what the flips below subtract from; it equals the height when the
        // box starts at 0.
        const QPDFObjectHandle::Rectangle box = page.getMediaBox().getArrayAsRectangle();
        sheets.push_back({page.getObjectHandle(), box.ury});
    }
    return sheets;
}

// [page /XYZ left top null]: the place at the top, the zoom as it is.
QPDFObjectHandle destinationOf(const std::vector<Sheet>& sheets, const ReportPdfNavigation::Destination& place)
{
    // Checked before the cast to an unsigned index. The exception leaves addNavigation, and the
    // PDF writer that calls it turns it into a failed report.
    if (place.page < 0 || place.page >= static_cast<int>(sheets.size()))
        throw std::out_of_range("destination beyond the last page");
    const Sheet& sheet = sheets.at(static_cast<std::size_t>(place.page));
    QPDFObjectHandle destination = QPDFObjectHandle::newArray();
    destination.appendItem(sheet.page);
    destination.appendItem(QPDFObjectHandle::newName("/XYZ"));
    destination.appendItem(QPDFObjectHandle::newInteger(0));
    // On a sheet 595 points high, a place 100 points below the top gets y = 495, written with two
    // decimals.
    destination.appendItem(QPDFObjectHandle::newReal(sheet.height - place.top, 2));
    destination.appendItem(QPDFObjectHandle::newNull());
    return destination;
}

// Works in two passes: the first makes an item for each bookmark and records the tree, the second
// links siblings, which needs the full child lists. Without bookmarks the document's root is left
// as it was.
void addOutline(QPDF& pdf, const std::vector<Sheet>& sheets, const QVector<ReportPdfNavigation::Bookmark>& bookmarks)
{
    if (bookmarks.isEmpty())
        return;
    struct Node {
        QPDFObjectHandle item;
        std::vector<std::size_t> children;
    };
    // The tree is held as indexes into this vector, since adding a node may move the others.
    // Levels 1, 2, 2, 1 give topLevel {0, 3} and node 0 the children {1, 2}.
    std::vector<Node> nodes;
    std::vector<std::size_t> topLevel;
    QPDFObjectHandle outlines = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    outlines.replaceKey("/Type", QPDFObjectHandle::newName("/Outlines"));
    for (const ReportPdfNavigation::Bookmark& bookmark : bookmarks) {
        QPDFObjectHandle item = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(bookmark.title.toStdString()));
        item.replaceKey("/Dest", destinationOf(sheets, bookmark.destination));
        // A second-level entry before any first-level one goes to the top.
        if (bookmark.level > 1 && !topLevel.empty()) {
            // This reference holds only until the push_back below. nodes.size() is the index the
            // new item is about to get, so it has to be read before that too.
            Node& parent = nodes.at(topLevel.back());
            item.replaceKey("/Parent", parent.item);
            parent.children.push_back(nodes.size());
        } else {
            item.replaceKey("/Parent", outlines);
            topLevel.push_back(nodes.size());
        }
        nodes.push_back({item, {}});
    }
    // The parent is passed by value, yet its keys land in the real object, as handles share it. A
    // single child becomes both first and last and gets no neighbours.
    const auto chain = [&nodes](QPDFObjectHandle parent, const std::vector<std::size_t>& children) {
        if (children.empty())
            return;
        parent.replaceKey("/First", nodes.at(children.front()).item);
        parent.replaceKey("/Last", nodes.at(children.back()).item);
        for (std::size_t i = 0; i + 1 < children.size(); ++i) {
            nodes.at(children.at(i)).item.replaceKey("/Next", nodes.at(children.at(i + 1)).item);
            nodes.at(children.at(i + 1)).item.replaceKey("/Prev", nodes.at(children.at(i)).item);
        }
    };
    chain(outlines, topLevel);
    // A positive count is the number of entries visible at opening: the top level alone, because
    // the entries below it start folded.
    outlines.replaceKey("/Count", QPDFObjectHandle::newInteger(static_cast<long long>(topLevel.size())));
    for (Node& node : nodes) {
        chain(node.item, node.children);
        // A source's steps are folded until the reader opens it.
        if (!node.children.empty())
            node.item.replaceKey("/Count", QPDFObjectHandle::newInteger(-static_cast<long long>(node.children.size())));
    }
    QPDFObjectHandle root = pdf.getRoot();
    root.replaceKey("/Outlines", outlines);
    root.replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));
}

// Qt writes a link with an empty address for every named anchor of the
// text (the headings and the contents): nothing to follow, so they go.
bool isEmptyLink(QPDFObjectHandle annotation)
{
    // A missing key reads as null, so an annotation without an action or an address fails one of
    // these tests and is kept.
    if (!annotation.isDictionary() || !annotation.getKey("/Subtype").isNameAndEquals("/Link"))
        return false;
    QPDFObjectHandle action = annotation.getKey("/A");
    if (!action.isDictionary() || !action.getKey("/S").isNameAndEquals("/URI"))
        return false;
    QPDFObjectHandle address = action.getKey("/URI");
    return address.isString() && address.getStringValue().empty();
}

void dropEmptyLinks(const std::vector<Sheet>& sheets)
{
    for (const Sheet& sheet : sheets) {
        QPDFObjectHandle page = sheet.page;
        QPDFObjectHandle annotations = page.getKey("/Annots");
        if (!annotations.isArray())
            continue;
        QPDFObjectHandle kept = QPDFObjectHandle::newArray();
        for (QPDFObjectHandle& annotation : annotations.getArrayAsVector()) {
            if (!isEmptyLink(annotation))
                kept.appendItem(annotation);
        }
        // A page's own array: Qt's may be shared.
        page.replaceKey("/Annots", kept);
    }
}

void addLinks(QPDF& pdf, const std::vector<Sheet>& sheets, const QVector<ReportPdfNavigation::Link>& links)
{
    for (const ReportPdfNavigation::Link& link : links) {
        if (link.page < 0 || link.page >= static_cast<int>(sheets.size()))
            throw std::out_of_range("link beyond the last page");
        const Sheet& sheet = sheets.at(static_cast<std::size_t>(link.page));
        QPDFObjectHandle annotation = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        annotation.replaceKey("/Type", QPDFObjectHandle::newName("/Annot"));
        annotation.replaceKey("/Subtype", QPDFObjectHandle::newName("/Link"));
        // The flip swaps the edges: the rect's bottom becomes the lower y. On a sheet 595 points
        // high, top 100 and bottom 120 give y from 475 to 495.
        annotation.replaceKey("/Rect", QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(
                                           link.rect.left(), sheet.height - link.rect.bottom(), link.rect.right(),
                                           sheet.height - link.rect.top())));
        // Three zeros mean no frame; without this key a viewer would draw a border one unit wide.
        QPDFObjectHandle noBorder = QPDFObjectHandle::newArray();
        for (int i = 0; i < 3; ++i)
            noBorder.appendItem(QPDFObjectHandle::newInteger(0));
        annotation.replaceKey("/Border", noBorder);
        annotation.replaceKey("/Dest", destinationOf(sheets, link.destination));
        annotation.replaceKey("/P", sheet.page);
        QPDFObjectHandle page = sheet.page;
        QPDFObjectHandle annotations = page.getKey("/Annots");
        // A new array is hung on the page before the append below; both handles share it, so the
        // annotation still reaches the page.
        if (!annotations.isArray()) {
            annotations = QPDFObjectHandle::newArray();
            page.replaceKey("/Annots", annotations);
        }
        annotations.appendItem(annotation);
    }
}

} // namespace

namespace ReportPdfNavigation {

QByteArray addNavigation(const QByteArray& pdf, const QVector<Bookmark>& bookmarks, const QVector<Link>& links)
{
    QPDF document;
    // Keeps qpdf from printing its warnings; they are still collected and counted below. A damaged
    // spot that qpdf could repair is logged and does not stop the report.
    document.setSuppressWarnings(true);
    // qpdf reads from these bytes without copying them, so pdf must stay unchanged until the
    // writer has finished.
    document.processMemoryFile("report", pdf.constData(), static_cast<std::size_t>(pdf.size()));
    const std::vector<Sheet> sheets = sheetsOf(document);
    // Has to come before addLinks: it gives each page with annotations its own array, and a link
    // appended to a shared one would show up on other pages.
    dropEmptyLinks(sheets);
    addOutline(document, sheets, bookmarks);
    addLinks(document, sheets, links);
    if (document.anyWarnings())
        qCWarning(lcReportNavigation) << "The PDF read back with" << document.getWarnings().size() << "warnings";

    QPDFWriter writer(document);
    // The output and the settings below must be in place before write(), and the buffer can be
    // fetched only after it.
    writer.setOutputMemory();
    // The streams as Qt compressed them: nothing to gain by decoding them.
    writer.setDecodeLevel(qpdf_dl_none);
    writer.setDeterministicID(true);
    writer.write();
    const std::shared_ptr<Buffer> written = writer.getBufferSharedPointer();
    // The bytes are copied here, so the result outlives the buffer and the document.
    return QByteArray(reinterpret_cast<const char*>(written->getBuffer()), static_cast<int>(written->getSize()));
}

} // namespace ReportPdfNavigation
