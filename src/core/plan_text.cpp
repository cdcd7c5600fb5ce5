/*
 * Gives the plan's texts one place to get their numbers and dates from, passing most figures on to
 * FigureFormat so that tables, charts and sentences agree.
 */
#include "core/plan_text.h"

#include "core/figure_format.h"

#include <cmath>

namespace PlanText {

QString number(double value, int decimals)
{
    return FigureFormat::number(value, decimals);
}

QString count(qint64 value)
{
    return FigureFormat::count(value);
}

QString size(double megabytes)
{
    return FigureFormat::size(megabytes);
}

QString sizeCell(double megabytes)
{
    return FigureFormat::sizeCell(megabytes);
}

QString shortSize(double megabytes)
{
    // The unit is chosen by magnitude and the signed figure is divided, so a negative size gets
    // the same unit as its positive twin. Below a gigabyte, 100 MB and more go without decimals.
    const double magnitude = std::fabs(megabytes);
    if (magnitude >= FigureFormat::kMBPerTB)
        return number(megabytes / FigureFormat::kMBPerTB, 2) + QLatin1Char(' ') + FigureFormat::unitTB();
    if (magnitude >= FigureFormat::kMBPerGB)
        return number(megabytes / FigureFormat::kMBPerGB, 2) + QLatin1Char(' ') + FigureFormat::unitGB();
    return number(megabytes, magnitude >= 100.0 ? 0 : 2) + QLatin1Char(' ') + FigureFormat::unitMB();
}

QString date(const QDate& day)
{
    return day.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace PlanText
