// The markup of the report's tables: each element as the document writes it.

#include "support/lumetra_test_core.h"

#include "report/html_table.h"

#include <QStringList>

// Compares the strings HtmlTable returns with the exact markup expected, down to attribute order
// and quoting. Apart from the fixed tags, the cases are table-driven: Qt Test calls a _data
// function first, then runs the test function of the same name once for each row it added, and
// QFETCH reads the columns by name. The HtmlTable functions are called without an object and get
// their input as arguments, so the tests share no state.
class TestHtmlTable : public QObject {
    Q_OBJECT

private slots:
    void closingAndSectionTags()
    {
        // Joined in one comparison, the five pieces must fit end to end, which also rules out a
        // line break or space added by one of them.
        QCOMPARE(HtmlTable::close() + HtmlTable::openHeader() + HtmlTable::closeHeader() + HtmlTable::openBody()
                     + HtmlTable::closeBody(),
                 QStringLiteral("</table><thead></thead><tbody></tbody>"));
    }

    void open_data()
    {
        QTest::addColumn<QString>("cssClass");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("expected");

        QTest::newRow("bare") << QString() << QString() << QStringLiteral("<table>");
        QTest::newRow("class and width") << QStringLiteral("parameters-table") << QStringLiteral("60%")
                                         << QStringLiteral("<table class='parameters-table' width='60%'>");
        QTest::newRow("width only") << QString() << QStringLiteral("60%") << QStringLiteral("<table width='60%'>");
        QTest::newRow("class only") << QStringLiteral("results-table") << QString()
                                    << QStringLiteral("<table class='results-table'>");
    }

    void open()
    {
        QFETCH(QString, cssClass);
        QFETCH(QString, width);
        QFETCH(QString, expected);
        QCOMPARE(HtmlTable::open(cssClass, width), expected);
    }

    void headerRow_data()
    {
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QStringList>("widths");
        QTest::addColumn<QString>("expected");

        // The header list sets the number of cells: a width with no header to go with it is
        // dropped, so the 50% leaves no trace in the row.
        QTest::newRow("no headers") << QStringList() << QStringList{QStringLiteral("50%")}
                                    << QStringLiteral("<tr></tr>");
        QTest::newRow("widths for all")
            << QStringList{QStringLiteral("Название"), QStringLiteral("Значение")}
            << QStringList{QStringLiteral("50%"), QStringLiteral("50%")}
            << QStringLiteral("<tr><th width='50%'>Название</th><th width='50%'>Значение</th></tr>");
        QTest::newRow("fewer widths") << QStringList{QStringLiteral("A"), QStringLiteral("B")}
                                      << QStringList{QStringLiteral("25%")}
                                      << QStringLiteral("<tr><th width='25%'>A</th><th>B</th></tr>");
        // Widths are matched to headers by position. The empty entry keeps its place, so A gets no
        // attribute and 10% still lands on B.
        QTest::newRow("empty width entry") << QStringList{QStringLiteral("A"), QStringLiteral("B")}
                                           << QStringList{QString(), QStringLiteral("10%")}
                                           << QStringLiteral("<tr><th>A</th><th width='10%'>B</th></tr>");
        // Markup in a header passes through unchanged, so a caller with plain text must escape it
        // beforehand.
        QTest::newRow("text as given") << QStringList{QStringLiteral("<b>x</b>")} << QStringList()
                                       << QStringLiteral("<tr><th><b>x</b></th></tr>");
    }

    void headerRow()
    {
        QFETCH(QStringList, headers);
        QFETCH(QStringList, widths);
        QFETCH(QString, expected);
        QCOMPARE(HtmlTable::headerRow(headers, widths), expected);
    }

    void row_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("rowClass");
        QTest::addColumn<QStringList>("cellClasses");
        QTest::addColumn<QStringList>("widths");
        QTest::addColumn<QString>("expected");

        // Cell classes go by position too: a takes description, b takes result, and c, past the
        // end of the list, is a plain cell.
        QTest::newRow("two classes for three cells")
            << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")} << QString()
            << QStringList{QStringLiteral("description"), QStringLiteral("result")} << QStringList()
            << QStringLiteral("<tr><td class='description'>a</td><td class='result'>b</td><td>c</td></tr>");
        // The row class goes on the tr element and the list entries on the cells. An empty class
        // leaves the attribute out, so x has a width alone.
        QTest::newRow("row class, class before width")
            << QStringList{QStringLiteral("x"), QStringLiteral("y")} << QStringLiteral("total-row")
            << QStringList{QString(), QStringLiteral("total-row-td")}
            << QStringList{QStringLiteral("40%"), QStringLiteral("60%")}
            << QStringLiteral("<tr class='total-row'><td width='40%'>x</td>"
                              "<td class='total-row-td' width='60%'>y</td></tr>");
        QTest::newRow("no cells") << QStringList() << QStringLiteral("r") << QStringList() << QStringList()
                                  << QStringLiteral("<tr class='r'></tr>");
        QTest::newRow("cell text not escaped") << QStringList{QStringLiteral("<strong>1</strong>")} << QString()
                                               << QStringList() << QStringList()
                                               << QStringLiteral("<tr><td><strong>1</strong></td></tr>");
    }

    void row()
    {
        QFETCH(QStringList, cells);
        QFETCH(QString, rowClass);
        QFETCH(QStringList, cellClasses);
        QFETCH(QStringList, widths);
        QFETCH(QString, expected);
        QCOMPARE(HtmlTable::row(cells, rowClass, cellClasses, widths), expected);
    }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in a cpp file;
// without it the class's meta-object code would be missing at link time.
LUMETRA_CORE_TEST_MAIN(TestHtmlTable)
#include "tst_html_table.moc"
