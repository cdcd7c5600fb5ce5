/*
 * Writes sizes and counts as text under one rule: round up, unless the scaled value is within a
 * small tolerance of a whole number. number does the rounding and the size functions add units and
 * the larger-unit approximation on top of it; grouping comes last, on finished digits. shown
 * repeats the same arithmetic for callers that need the value instead of its text, so the two have
 * to change together.
 */
#include "core/figure_format.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdlib>

namespace {

// Measured in units of the last decimal, not in MB: with two decimals it forgives 0.0000001 MB.
constexpr double kTolerance = 0.00001;
constexpr int kMaxDecimals = 10;
// Below this a count of the last decimal's units is a whole number a
// double holds exactly, and the text can be written from it digit by digit.
constexpr double kExactUnits = 9.0e15;


// Places the point by editing the digits of a whole number, so no further floating-point rounding
// takes place.
QString digitsWithPoint(long long units, int decimals)
{
    const bool negative = units < 0;
    QString digits = QString::number(std::llabs(units));
    if (decimals > 0) {
        // Zeros are added until one digit stands before the point: 5 units with 2 decimals go from
        // "5" to "005" to "0.05".
        if (digits.size() <= decimals)
            digits = QString(decimals + 1 - digits.size(), QLatin1Char('0')) + digits;
        digits.insert(digits.size() - decimals, QLatin1Char('.'));
    }
    return negative ? QLatin1Char('-') + digits : digits;
}

} // namespace

namespace FigureFormat {

double shown(double value, int decimals)
{
    const double factor = std::pow(10.0, decimals);
    const double scaled = value * factor;
    // Also taken when the multiplication overflows: the value then comes back unrounded.
    if (!std::isfinite(scaled))
        return value;
    // With two decimals, 12.341 scales to 1234.1 and is raised to 1235, giving 12.35. 1.1 scales
    // to 110.00000000000001, which is within the tolerance of 110 and stays 1.1.
    const double nearest = std::round(scaled);
    const double taken = std::fabs(scaled - nearest) < kTolerance ? nearest : std::ceil(scaled);
    // Adding zero turns the negative zero of a tiny negative value rounded
    // up into a plain zero, so no "-0.00" appears.
    return taken / factor + 0.0;
}

QString grouped(const QString& plainNumber)
{
    // A leading sign, ASCII or U+2212, is stepped over so that no separator lands between it and
    // the first digit.
    int start = plainNumber.startsWith(QLatin1Char('-')) || plainNumber.startsWith(QChar(0x2212)) ? 1 : 0;
    int end = plainNumber.indexOf(QLatin1Char('.'));
    if (end < 0)
        end = plainNumber.size();
    for (int i = start; i < end; ++i) {
        if (!plainNumber.at(i).isDigit())
            return plainNumber; // "N/A", "∞": nothing to group
    }
    QString text = plainNumber;
    // Works from right to left, so an insertion does not move the positions still to come. The
    // strict comparison stops before the first digit: "123456" gets a separator at 3 and none at
    // 0.
    for (int position = end - 3; position > start; position -= 3)
        text.insert(position, kGroupSeparator);
    return text;
}

QString number(double value, int decimals, Grouping grouping)
{
    if (std::isnan(value))
        return QStringLiteral("N/A");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("∞") : QStringLiteral("-∞");
    // A count out of range falls back to 2 and is not clamped: 12 gives two decimals, not ten.
    if (decimals < 0 || decimals > kMaxDecimals)
        decimals = 2;

    const double factor = std::pow(10.0, decimals);
    const double scaled = value * factor;
    QString text;
    if (std::fabs(scaled) < kExactUnits) {
        const double nearest = std::round(scaled);
        const double taken = std::fabs(scaled - nearest) < kTolerance ? nearest : std::ceil(scaled);
        // A tiny negative value rounded up is 0 units: written without a sign.
        text = digitsWithPoint(static_cast<long long>(taken), decimals);
    } else {
        // No fraction is left to round this far up.
        text = QString::number(value, 'f', decimals);
    }
    return grouping == Grouping::Grouped ? grouped(text) : text;
}

QString count(qint64 value, Grouping grouping)
{
    const QString text = QString::number(value);
    return grouping == Grouping::Grouped ? grouped(text) : text;
}

QString unitMB()
{
    return QCoreApplication::translate("FigureFormat", "МБ");
}

QString unitGB()
{
    return QCoreApplication::translate("FigureFormat", "ГБ");
}

QString unitTB()
{
    return QCoreApplication::translate("FigureFormat", "ТБ");
}

QString megabytes(double megabytes, Grouping grouping)
{
    return number(megabytes, 2, grouping);
}

// The unit is chosen from the unrounded magnitude, so negative sizes are covered as well. 1536 MB
// gives "~1.50 ГБ"; 1048575.99 MB is still below the TB limit and reads as 1024.00 ГБ after
// rounding up.
QString approximation(double megabytes, Grouping grouping)
{
    const double magnitude = std::fabs(megabytes);
    // Without an approximation, sizeCell and size show just the "N/A" or "∞" text, with no bracket
    // after it.
    if (!std::isfinite(magnitude))
        return QString();
    if (magnitude >= kMBPerTB)
        return QLatin1Char('~') + number(megabytes / kMBPerTB, 2, grouping) + QLatin1Char(' ') + unitTB();
    if (magnitude >= kMBPerGB)
        return QLatin1Char('~') + number(megabytes / kMBPerGB, 2, grouping) + QLatin1Char(' ') + unitGB();
    return QString();
}

QString sizeCell(double megabytes, Grouping grouping)
{
    const QString approximate = approximation(megabytes, grouping);
    // The parameter hides the function of the same name, hence the qualified call.
    const QString figure = FigureFormat::megabytes(megabytes, grouping);
    return approximate.isEmpty() ? figure : figure + QStringLiteral(" (") + approximate + QLatin1Char(')');
}

QString size(double megabytes, Grouping grouping)
{
    const QString approximate = approximation(megabytes, grouping);
    const QString figure = FigureFormat::megabytes(megabytes, grouping) + QLatin1Char(' ') + unitMB();
    return approximate.isEmpty() ? figure : figure + QStringLiteral(" (") + approximate + QLatin1Char(')');
}

// %2 stands twice in the text and one argument fills both places.
QString binaryUnitsNote()
{
    return QCoreApplication::translate("FigureFormat", "МБ, ГБ и ТБ — двоичные единицы: 1 МБ = %1 байт, "
                                                 "1 ГБ = %2 МБ, 1 ТБ = %2 ГБ.")
        .arg(count(1048576), count(1024));
}

QString roundingNote()
{
    return QCoreApplication::translate("FigureFormat", "Размеры округлены вверх до сотых МБ (ГБ и ТБ — от неокруглённых МБ); "
                                                 "итоги посчитаны по неокруглённым значениям, поэтому сумма строк "
                                                 "может отличаться от итога на сотые.");
}

} // namespace FigureFormat
