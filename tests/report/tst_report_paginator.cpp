// The report's own pagination: a heading stays on one page with what follows
// it up to the next heading where that fits, no page but the last is nearly
// empty, and the document fills the PDF's page less the page number.

#include "support/lumetra_test_core.h"

#include "report/report_paginator.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>
#include <memory>

namespace {

// Where the lines of one heading's group lie: from its heading's first line
// to the last line before the next heading.
struct GroupSpan {
    QString heading;
    double top = 0.0;
    double bottom = 0.0;
};

QVector<GroupSpan> headingGroups(const QTextDocument& document)
{
    QVector<GroupSpan> spans;
    const QAbstractTextDocumentLayout* layout = document.documentLayout();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.text().trimmed().isEmpty() || block.layout()->lineCount() == 0)
            continue;
        const QRectF rect = layout->blockBoundingRect(block);
        const QTextLine first = block.layout()->lineAt(0);
        const QTextLine last = block.layout()->lineAt(block.layout()->lineCount() - 1);
        if (block.blockFormat().headingLevel() > 0)
            spans.append({block.text(), rect.top() + first.y(), rect.top() + first.y() + first.height()});
        else if (!spans.isEmpty())
            spans.last().bottom = std::max(spans.last().bottom, rect.top() + last.y() + last.height());
    }
    return spans;
}

int pageOf(double y, double pageHeight)
{
    return static_cast<int>(std::floor(y / pageHeight));
}

// Headings whose group runs over a page end.
QStringList splitGroups(const QTextDocument& document, double pageHeight)
{
    QStringList split;
    for (const GroupSpan& span : headingGroups(document)) {
        if (pageOf(span.top, pageHeight) != pageOf(span.bottom - 1.0, pageHeight))
            split << span.heading;
    }
    return split;
}

QString paragraphs(int count, const QString& prefix)
{
    QString html;
    for (int i = 1; i <= count; ++i)
        html += QStringLiteral("<p>%1 line %2</p>").arg(prefix).arg(i);
    return html;
}

const QString kPageBreak = QStringLiteral("<p style='page-break-before: always;'></p>");

} // namespace

class TestReportPaginator : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(folder.isValid());
        // The report's page: A4 landscape, 2/4 mm margins, 1200 dpi.
        pdf = std::make_unique<QPdfWriter>(pdfPath());
        pdf->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(2, 4, 2, 4),
                                       QPageLayout::Millimeter));
        pdf->setResolution(1200);
    }

    void cleanup() { pdf.reset(); }

    void pageLabelIsRussianWithoutCatalogue()
    {
        QCOMPARE(ReportPaginator::pageLabel(3, 12), QStringLiteral("Стр. 3 из 12"));
    }

    // The paint rectangle, no frame of the document's own: full width, the
    // height less a band for the page number.
    void documentFillsThePaintRectangle()
    {
        QTextDocument document;
        const ReportPaginator paginator(document, *pdf);
        const QRectF paintRect = pdf->pageLayout().paintRectPixels(pdf->resolution());
        QCOMPARE(paginator.bodySize().width(), paintRect.width());
        QVERIFY(paginator.bodySize().height() < paintRect.height());
        QVERIFY(paginator.bodySize().height() > 0.9 * paintRect.height());
        QCOMPARE(document.pageSize(), paginator.bodySize());
        QCOMPARE(document.documentMargin(), 0.0);
    }

    void keepsHeadingGroupsTogether_data()
    {
        QTest::addColumn<QString>("html");

        // Like the report's steps: a heading and its formula lines; their
        // count varies, so that page ends fall in every place of a step.
        QString steps;
        for (int step = 1; step <= 150; ++step) {
            steps += QStringLiteral("<h4>%1. Step</h4>").arg(step);
            for (int line = 0; line <= step % 4; ++line)
                steps += QStringLiteral("<div style='margin-left: 120px;'><p>A%1 = B + C</p></div>").arg(step);
        }
        QTest::newRow("steps") << steps;

        // Like the report's results: a heading, a table and its total row.
        QString tables;
        for (int table = 1; table <= 40; ++table) {
            tables += QStringLiteral("<h3>Results %1</h3><table><thead><tr><th>Name</th><th>Size</th></tr></thead>"
                                     "<tbody>")
                          .arg(table);
            for (int row = 1; row <= 2 + table % 5; ++row)
                tables += QStringLiteral("<tr><td>Row %1</td><td>%1.00</td></tr>").arg(row);
            tables += QStringLiteral("<tr><td>Total</td><td>15.00</td></tr></tbody></table>");
        }
        QTest::newRow("tables with a total row") << tables;

        // Headings directly after each other go with the first group.
        QString nested;
        for (int section = 1; section <= 30; ++section)
            nested += QStringLiteral("<h2>Section %1</h2><h3>Steps</h3>").arg(section)
                      + QStringLiteral("<h4>1. Step</h4>") + paragraphs(2, QStringLiteral("formula"))
                      + QStringLiteral("<h4>2. Step</h4>") + paragraphs(3, QStringLiteral("formula"));
        QTest::newRow("nested headings") << nested;
    }

    void keepsHeadingGroupsTogether()
    {
        QFETCH(QString, html);
        QTextDocument document;
        ReportPaginator paginator(document, *pdf);
        document.setHtml(QStringLiteral("<html><body>") + html + QStringLiteral("</body></html>"));
        const double pageHeight = paginator.bodySize().height();
        // The layout alone splits some; otherwise this would prove nothing.
        QVERIFY(!splitGroups(document, pageHeight).isEmpty());
        const int pagesBefore = document.pageCount();

        const int pages = paginator.paginate();
        QCOMPARE(pages, document.pageCount());
        QCOMPARE(splitGroups(document, pageHeight), QStringList());
        QVERIFY(pages >= pagesBefore);
        const QVector<int> lines = paginator.linesPerPage();
        QCOMPARE(lines.size(), pages);
        for (int page = 0; page + 1 < pages; ++page)
            QVERIFY2(lines.at(page) >= ReportPaginator::kMinimumLines, qPrintable(QString::number(page)));
    }

    // Each section runs two lines over a page and ends in a forced break:
    // the page before gives up lines, so no page but the last is nearly empty.
    void noNearlyEmptyPageBeforeABreak()
    {
        const int linesPerPage = paragraphsOnAFullPage();
        QVERIFY(linesPerPage > 10);

        QString html = QStringLiteral("<html><body>");
        const int sections = 5;
        for (int section = 1; section <= sections; ++section) {
            html += paragraphs(linesPerPage + 2, QStringLiteral("section %1").arg(section));
            if (section < sections)
                html += kPageBreak;
        }
        html += QStringLiteral("</body></html>");
        QTextDocument document;
        ReportPaginator paginator(document, *pdf);
        document.setHtml(html);
        QCOMPARE(paginator.linesPerPage().at(1), 2);

        const int pages = paginator.paginate();
        QCOMPARE(pages, 2 * sections);
        const QVector<int> lines = paginator.linesPerPage();
        int total = 0;
        for (int page = 0; page < pages; ++page) {
            total += lines.at(page);
            if (page + 1 < pages)
                QVERIFY2(lines.at(page) >= ReportPaginator::kMinimumLines, qPrintable(QString::number(page)));
        }
        QCOMPARE(total, sections * (linesPerPage + 2));
    }

    // A group taller than a page is split, but not right after its heading.
    void tallGroupKeepsItsHeadingWithLines()
    {
        const int linesPerPage = paragraphsOnAFullPage();

        // The heading lands on the last line of page 1.
        const QString html = QStringLiteral("<html><body>") + paragraphs(linesPerPage - 1, QStringLiteral("before"))
                             + QStringLiteral("<h4>Long step</h4>")
                             + paragraphs(2 * linesPerPage, QStringLiteral("long")) + QStringLiteral("</body></html>");
        QTextDocument document;
        ReportPaginator paginator(document, *pdf);
        document.setHtml(html);
        paginator.paginate();

        const double pageHeight = paginator.bodySize().height();
        const QVector<GroupSpan> spans = headingGroups(document);
        QCOMPARE(spans.size(), 1);
        QTextBlock third = document.begin();
        while (third.isValid() && third.text() != QLatin1String("long line 3"))
            third = third.next();
        QVERIFY(third.isValid());
        const double thirdTop =
            document.documentLayout()->blockBoundingRect(third).top() + third.layout()->lineAt(0).y();
        QCOMPARE(pageOf(spans.first().top, pageHeight), pageOf(thirdTop, pageHeight));
        QVERIFY(pageOf(spans.first().bottom - 1.0, pageHeight) > pageOf(spans.first().top, pageHeight));
    }

    void printsEveryPage()
    {
        QTextDocument document;
        ReportPaginator paginator(document, *pdf);
        document.setHtml(QStringLiteral("<html><body>") + paragraphs(300, QStringLiteral("text"))
                         + QStringLiteral("</body></html>"));
        const int pages = paginator.paginate();
        QVERIFY(pages > 1);
        QVERIFY(paginator.print());
        QVERIFY(LumetraTest::readFile(pdfPath()).trimmed().endsWith("%%EOF"));
    }

private:
    QString pdfPath() const { return folder.filePath(QStringLiteral("pages.pdf")); }

    // How many one-line paragraphs fill a page of the PDF.
    int paragraphsOnAFullPage() const
    {
        QTextDocument probe;
        const ReportPaginator paginator(probe, *pdf);
        probe.setHtml(QStringLiteral("<html><body>") + paragraphs(400, QStringLiteral("probe"))
                      + QStringLiteral("</body></html>"));
        return paginator.linesPerPage().at(0);
    }

    QTemporaryDir folder;
    std::unique_ptr<QPdfWriter> pdf;
};

LUMETRA_GUI_TEST_MAIN(TestReportPaginator)
#include "tst_report_paginator.moc"
