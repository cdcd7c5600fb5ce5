#pragma once

// The ways through a report: its sections and steps as the outline lists
// them, the contents with their page numbers and links, and the running
// head of every page after the first. The document names its headings with
// anchors and lists them here; once the paginator has laid it out, this
// finds their pages, writes the contents' page numbers in and gives the
// outline, the links and the heads.

#include "report/report_pdf_navigation.h"
#include "report/report_paginator.h"

#include <QString>
#include <QVector>

class QTextDocument;

struct ReportNavigation {
    struct Entry {
        QString anchor; // the heading's <a name>
        QString title;  // plain text, as the outline and the running head show it
        int level = 1;  // 1: a section (summary, source, results); 2: a step of the source before
        bool listed = false; // in the contents
    };

    QVector<Entry> entries;
    // The left side of every running head: the project and the format.
    QString headLeft;
    // The contents' heading; empty when the document has none.
    QString contentsAnchor;

    bool isEmpty() const { return entries.isEmpty(); }

    // The contents' anchors of an entry: the clickable title and the cell
    // whose text becomes the page number.
    static QString linkAnchor(const QString& anchor) { return QStringLiteral("toc-") + anchor; }
    static QString pageAnchor(const QString& anchor) { return QStringLiteral("tocpage-") + anchor; }
    // What a contents page number cell holds until the page is known: as
    // wide as the widest number, so writing it in moves nothing.
    static QString pagePlaceholder() { return QStringLiteral("0000"); }
};

// Lays the document out with its navigation and hands back what the PDF gets.
class ReportNavigator {
public:
    ReportNavigator(QTextDocument& document, ReportPaginator& paginator, const ReportNavigation& navigation);

    // Paginates, writes the contents' page numbers in (again, should that
    // move a heading) and sets the running heads; the page count.
    int layOut();

    QVector<ReportPdfNavigation::Bookmark> bookmarks() const;
    QVector<ReportPdfNavigation::Link> links() const;
    // The page (from 0) of an entry's heading; -1 when it is not found.
    int pageOf(const QString& anchor) const;

private:
    bool writePageNumbers();
    void setHeads();
    const ReportPaginator::AnchorPlace* placeOf(const QString& anchor) const;

    QTextDocument& document;
    ReportPaginator& paginator;
    const ReportNavigation& navigation;
    QVector<ReportPaginator::AnchorPlace> places;
};
