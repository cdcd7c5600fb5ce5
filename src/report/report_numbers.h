#pragma once

// Numbers as the report prints them, by the program's one rule
// (FigureFormat): rounded up at the last decimal shown, so a printed size
// never claims less room than the figure needs. The formula lines keep their
// numbers plain; the summary and the tables group the digits.

#include "core/figure_format.h"

#include <QString>

namespace ReportNumbers {

// Neither NaN nor an infinity.
bool isValidNumber(double value);

// precision decimals (0 to 10; anything else gives 2), rounded up, not
// grouped (formula lines); "N/A", "∞" and "-∞" for the values that are no number.
QString formatNumber(double value, int precision);
// The same, grouped, for the summary and the tables.
QString tableNumber(double value, int precision);
// A whole number, grouped.
QString tableCount(qint64 value);

// Records per second with the decimals a slow signal needs (at least two), grouped.
QString formatFrequency(double value);

// A size cell under a header that names MB: "2 048.00 (~2.00 ГБ)".
QString sizeCell(double sizeMb);

} // namespace ReportNumbers
