#pragma once

#include <QDate>
#include <QString>

// How the plan view writes its figures, in the language installed now, by
// the one rule of FigureFormat (rounded up at the last decimal, grouped).
namespace PlanText {

// "1 234.56 МБ (~1.21 ГБ)": MB with the GB or TB approximation once the
// figure reaches one.
QString size(double megabytes);
// A table cell under a header that names MB: "1 234.56 (~1.21 ГБ)".
QString sizeCell(double megabytes);
// "1.21 ГБ": the largest unit the figure reaches, for axes and hover text.
QString shortSize(double megabytes);
// A number with fixed decimals, grouped.
QString number(double value, int decimals);
// A whole count, grouped.
QString count(qint64 value);
// A day's date in the plan's form (dd.MM.yyyy).
QString date(const QDate& day);

} // namespace PlanText
