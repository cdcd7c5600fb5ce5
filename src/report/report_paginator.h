#pragma once

// Lays a report document out on the pages of a paged device itself and draws
// them one by one, with "Стр. N из M" at the bottom of each. The document
// fills the device's paint rectangle exactly (no frame of its own), keeps a
// heading with what follows it up to the next heading (a step with its
// formula lines, a table with its total row) on one page wherever that fits,
// and leaves no page but the last with fewer than kMinimumLines lines.
//
// QTextDocument has no keep-together: the paginator lays the document out,
// reads the lines' places from its layout, puts a page break before a group
// that would be split and lays it out again.

#include <QFont>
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

    // Draws every page onto device; false when painting could not start or a
    // page could not be added.
    bool print() const;

    // "Стр. 3 из 12", translated.
    static QString pageLabel(int page, int pageCount);

private:
    struct Place;
    struct Group;

    QVector<Group> groups() const;
    // The distinct line tops of every page, in order.
    QVector<QVector<double>> lineTopsPerPage(const QVector<Group>& all) const;
    int pageOf(double y) const;
    bool keepGroupsTogether();
    bool fillShortPages();
    bool breakBeforePushedBlocks();
    bool putBreaksBefore(const QVector<QTextBlock>& blocks);
    void drawPage(QPainter& painter, int page, int pageCount) const;

    QTextDocument& document;
    QPagedPaintDevice& device;
    QFont footerFont;
    QSizeF pageSize;
    double footerHeight = 0.0;
};
