/*
 * Parses cell texts into exact fractions where the digits allow it, and into approximate values
 * otherwise. Text is cut into number and unit by numberLength(), parseNumber() and unitSeconds()
 * handle the halves, and the period and rate functions combine them and turn down results that are
 * not positive and finite. The functions keep no state; unreadable input comes back as an empty
 * optional.
 */
#include "signals/list_values.h"

#include <QLocale>

#include <cmath>

namespace ListValues {

namespace {

struct UnitEntry {
    const char16_t* name;
    qint64 numerator;
    qint64 denominator;
};

const UnitEntry kUnits[] = {
    {u"ms", 1, 1000}, {u"мс", 1, 1000},
    {u"s", 1, 1}, {u"sec", 1, 1}, {u"с", 1, 1}, {u"сек", 1, 1},
    {u"min", 60, 1}, {u"мин", 60, 1},
    {u"h", 3600, 1}, {u"ч", 3600, 1}, {u"час", 3600, 1},
    {u"d", 86400, 1}, {u"сут", 86400, 1},
};

// ASCII digits only, unlike QChar::isDigit(), because parseNumber() subtracts '0' from the code.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Where the number at the start of text ends (0: no number there).
int numberLength(QStringView text)
{
    int i = 0;
    const int n = text.size();
    if (i < n && text[i] == QLatin1Char('+'))
        ++i;
    int digits = 0;
    while (i < n && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < n && (text[i] == QLatin1Char('.') || text[i] == QLatin1Char(','))) {
        ++i;
        while (i < n && isDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        // The exponent belongs to the number only if digits follow it; in "5em" the number ends
        // after 5 and "em" is left as the unit.
        int j = i + 1;
        if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
            ++j;
        const int exponentStart = j;
        while (j < n && isDigit(text[j]))
            ++j;
        if (j > exponentStart)
            i = j;
    }
    return i;
}

// Splits "500 ms" into its number and its unit (both trimmed).
bool splitNumberAndUnit(QStringView text, QStringView* number, QStringView* unit)
{
    text = text.trimmed();
    const int length = numberLength(text);
    if (length == 0)
        return false;
    *number = text.left(length);
    *unit = text.mid(length).trimmed();
    return true;
}

} // namespace

// Gathers the digits into an integer and tracks the power of ten apart: "1.5e-3" gives mantissa
// 15, one fraction digit and exponent -3, so scale -4 and 15/10000. A comma is a decimal mark too,
// so "1,000" is 1.
std::optional<ExactRate> parseNumber(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty() || numberLength(text) != text.size())
        return std::nullopt;
    qint64 mantissa = 0;
    int fractionDigits = 0;
    bool inFraction = false;
    bool fits = true;
    int i = 0;
    if (text[0] == QLatin1Char('+'))
        ++i;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            inFraction = true;
            continue;
        }
        if (!isDigit(c))
            break;
        // After an overflow the mantissa holds a wrapped value; fits stays false and keeps it from
        // being used.
        if (fits && (__builtin_mul_overflow(mantissa, qint64(10), &mantissa)
                     || __builtin_add_overflow(mantissa, qint64(c.unicode() - '0'), &mantissa)))
            fits = false;
        if (inFraction)
            ++fractionDigits;
    }
    int exponent = 0;
    if (i < text.size()) { // at 'e'
        bool ok = false;
        exponent = text.mid(i + 1).toString().toInt(&ok);
        if (!ok || std::abs(exponent) > 400)
            return std::nullopt;
    }
    const int scale = exponent - fractionDigits;
    if (fits && std::abs(scale) <= 18) {
        qint64 power = 1;
        for (int k = 0; k < std::abs(scale); ++k)
            power *= 10;
        const ExactRate exact = scale >= 0 ? ExactRate::whole(mantissa).times(power)
                                           : ExactRate::fraction(mantissa, power);
        if (exact.isExact())
            return exact;
    }
    // Too many digits, a scale beyond 18 (10^18 is the largest power of ten in a qint64) or a
    // result that is not exact: the text is read again as a double, in the C locale, which wants a
    // point.
    QString plain = text.toString();
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(plain, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return ExactRate::approximately(value);
}

std::optional<ExactRate> unitSeconds(QStringView unit)
{
    unit = unit.trimmed();
    if (unit.endsWith(QLatin1Char('.')))
        unit.chop(1);
    for (const UnitEntry& entry : kUnits) {
        if (unit.compare(QStringView(entry.name), Qt::CaseInsensitive) == 0)
            return ExactRate::fraction(entry.numerator, entry.denominator);
    }
    return std::nullopt;
}

// A unit in the cell wins over bareUnit: "500 ms" is 500 · 1/1000 = 1/2 s even when bareUnit is
// 60, while a bare "500" counts in bareUnit.
std::optional<ExactRate> parsePeriod(QStringView text, const ExactRate& bareUnit)
{
    QStringView number, unit;
    if (!splitNumberAndUnit(text, &number, &unit))
        return std::nullopt;
    const std::optional<ExactRate> value = parseNumber(number);
    const std::optional<ExactRate> seconds = unit.isEmpty() ? std::optional<ExactRate>(bareUnit) : unitSeconds(unit);
    if (!value || !seconds)
        return std::nullopt;
    const ExactRate period = *value * *seconds;
    if (!period.isPositive() || !std::isfinite(period.toDouble()))
        return std::nullopt;
    return period;
}

std::optional<ExactRate> parseRate(QStringView text)
{
    QStringView number, unit;
    if (!splitNumberAndUnit(text, &number, &unit))
        return std::nullopt;
    if (!unit.isEmpty() && unit.compare(QLatin1String("hz"), Qt::CaseInsensitive) != 0
        && unit.compare(QStringView(u"гц"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const std::optional<ExactRate> rate = parseNumber(number);
    if (!rate || !rate->isPositive() || !std::isfinite(rate->toDouble()))
        return std::nullopt;
    return rate;
}

std::optional<ExactRate> parseRateOrPeriod(QStringView text)
{
    QStringView number, unit;
    if (!splitNumberAndUnit(text, &number, &unit))
        return std::nullopt;
    // Only a known unit of time makes it a period: "500 ms" becomes 1/2 s and so 2 records per
    // second. Anything else, "Hz" included, is left to parseRate().
    if (unit.isEmpty() || !unitSeconds(unit))
        return parseRate(text);
    const std::optional<ExactRate> period = parsePeriod(text);
    if (!period)
        return std::nullopt;
    return period->inverse();
}

std::optional<ExactRate> periodFromDays(double days)
{
    // The upper limit keeps the count below in range: 1e8 days are 8.64e18 microseconds, under the
    // qint64 maximum of about 9.22e18.
    if (!std::isfinite(days) || days <= 0.0 || days > 1.0e8)
        return std::nullopt;
    // Spreadsheets hold times as binary fractions of a day: one second is
    // 1.1574074074074073e-05. Microseconds take away the last bits' noise.
    const qint64 microseconds = qint64(std::llround(days * 86400.0e6));
    // A positive time under half a microsecond rounds to 0, which is no period.
    if (microseconds <= 0)
        return std::nullopt;
    return ExactRate::fraction(microseconds, 1000000);
}

std::optional<qint64> parseWholeNumber(QStringView text)
{
    const std::optional<ExactRate> value = parseNumber(text);
    // A number held only approximately is turned down even if it looks whole; "16,5" fails on its
    // denominator.
    if (!value || !value->isExact() || value->denominator() != 1)
        return std::nullopt;
    return value->numerator();
}

} // namespace ListValues
