#pragma once

// The markup of the report's tables, one element at a time. Cells are
// passed as markup: whoever fills them escapes their text.

#include <QString>
#include <QStringList>

namespace HtmlTable {

// "<table class='…' width='…'>"; an empty class or width is left out.
QString open(const QString& cssClass, const QString& width);
QString close();
QString openHeader();
QString closeHeader();
QString openBody();
QString closeBody();

// One row of <th>, widths[i] (when given and not empty) as the i-th width.
QString headerRow(const QStringList& headers, const QStringList& widths);

// One row of <td>, with its class and each cell's class and width where given.
QString row(const QStringList& cells, const QString& rowClass, const QStringList& cellClasses,
            const QStringList& widths);

} // namespace HtmlTable
