#pragma once

#include <QDate>
#include <QString>

// How the plan view writes its figures, in the language installed now.
namespace PlanText {

// "1234.56 МБ (~1.21 ГБ)": MB as the report steps them, with GB or TB once
// the figure reaches one; rounded up like the report.
QString size(double megabytes);
// "1.21 ГБ": the largest unit the figure reaches, for axes and hover text.
QString shortSize(double megabytes);
// A number with fixed decimals, rounded up like the report.
QString number(double value, int decimals);
// A day's date in the plan's form (dd.MM.yyyy).
QString date(const QDate& day);

} // namespace PlanText
