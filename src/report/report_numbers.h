#pragma once

// Numbers as the report prints them: rounded up at the last decimal shown,
// so a printed size never claims less room than the figure needs.

#include <QString>

#include <vector>

namespace ReportNumbers {

// Neither NaN nor an infinity.
bool isValidNumber(double value);

// precision decimals (0 to 10; anything else gives 2), rounded up; "N/A",
// "∞" and "-∞" for the values that are no number.
QString formatNumber(double value, int precision);

// Records per second with the decimals a slow signal needs (at least two).
QString formatFrequency(double value);

// Megabytes with unit after them, and the terabytes or gigabytes in
// brackets from one gigabyte on: "2048.00 МБ (~2.00 ГБ)".
QString formatMemorySize(double sizeMb, const QString& unit);

// The value formatNumber shows: rounded up to the last decimal, unless it is
// on that decimal already but for the noise of binary fractions.
double roundUpShown(double value, int precision);

// The total of sizes as their rows show them (each rounded up to hundredths),
// so that the printed rows add up to the printed total.
double sumAsShown(const std::vector<double>& values);

} // namespace ReportNumbers
