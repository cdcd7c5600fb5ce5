#pragma once

// The values of a signal list's cells: rates, periods with their units and
// string lengths. Decimal marks may be points or commas; no digit grouping.

#include "signals/exact_rate.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace ListValues {

// A non-negative number: "12", "0,5", "1.5e-3", ".25". Held exactly where
// its digits fit.
std::optional<ExactRate> parseNumber(QStringView text);

// Seconds in a unit of time, case ignored: "ms"/"мс", "s"/"sec"/"с"/"сек",
// "min"/"мин", "h"/"ч"/"час", "d"/"сут" (a trailing dot allowed).
std::optional<ExactRate> unitSeconds(QStringView unit);

// A period in seconds: a positive number with an optional unit ("500 ms",
// "1ч", "0,5"); a bare number counts in bareUnit seconds.
std::optional<ExactRate> parsePeriod(QStringView text, const ExactRate& bareUnit = ExactRate::whole(1));

// A positive rate in records per second, optionally followed by "Hz"/"Гц".
std::optional<ExactRate> parseRate(QStringView text);

// What a question for a missing rate accepts: a bare number is a rate, a
// number with a unit of time a period (its records per second returned).
std::optional<ExactRate> parseRateOrPeriod(QStringView text);

// A spreadsheet's time or duration (a fraction of a day) as a period in
// seconds, to the microsecond; nothing unless positive.
std::optional<ExactRate> periodFromDays(double days);

// A whole non-negative number ("16", "16.0"), as a string length is given.
std::optional<qint64> parseWholeNumber(QStringView text);

} // namespace ListValues
