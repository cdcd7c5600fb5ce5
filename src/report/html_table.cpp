/*
 * Builds table markup as strings, piece by piece, and keeps no state between calls. A caller joins
 * the pieces in order: open, the header part with its row, the body part with its rows, close.
 * Nothing here checks that order or that an opening piece gets its closing one.
 */
#include "report/html_table.h"

namespace HtmlTable {

QString open(const QString& cssClass, const QString& width)
{
    QString html = QStringLiteral("<table");
    // Values go between apostrophes as they come, so a class or width must not contain one.
    if (!cssClass.isEmpty())
        html += QStringLiteral(" class='") + cssClass + QLatin1Char('\'');
    if (!width.isEmpty())
        html += QStringLiteral(" width='") + width + QLatin1Char('\'');
    return html + QLatin1Char('>');
}

QString close()
{
    return QStringLiteral("</table>");
}

QString openHeader()
{
    return QStringLiteral("<thead>");
}

QString closeHeader()
{
    return QStringLiteral("</thead>");
}

QString openBody()
{
    return QStringLiteral("<tbody>");
}

QString closeBody()
{
    return QStringLiteral("</tbody>");
}

QString headerRow(const QStringList& headers, const QStringList& widths)
{
    QString html = QStringLiteral("<tr>");
    for (int i = 0; i < headers.size(); ++i) {
        html += QStringLiteral("<th");
        // A widths list shorter than the headers leaves the remaining columns without a width;
        // extra widths are ignored.
        if (i < widths.size() && !widths.at(i).isEmpty())
            html += QStringLiteral(" width='") + widths.at(i) + QLatin1Char('\'');
        html += QLatin1Char('>') + headers.at(i) + QStringLiteral("</th>");
    }
    return html + QStringLiteral("</tr>");
}

QString row(const QStringList& cells, const QString& rowClass, const QStringList& cellClasses,
            const QStringList& widths)
{
    QString html = QStringLiteral("<tr");
    if (!rowClass.isEmpty())
        html += QStringLiteral(" class='") + rowClass + QLatin1Char('\'');
    html += QLatin1Char('>');
    for (int i = 0; i < cells.size(); ++i) {
        html += QStringLiteral("<td");
        // Both lists may be shorter than cells, or empty: the index is checked before at() is
        // called.
        if (i < cellClasses.size() && !cellClasses.at(i).isEmpty())
            html += QStringLiteral(" class='") + cellClasses.at(i) + QLatin1Char('\'');
        if (i < widths.size() && !widths.at(i).isEmpty())
            html += QStringLiteral(" width='") + widths.at(i) + QLatin1Char('\'');
        html += QLatin1Char('>') + cells.at(i) + QStringLiteral("</td>");
    }
    return html + QStringLiteral("</tr>");
}

} // namespace HtmlTable
