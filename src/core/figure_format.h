#pragma once

// How every figure a person reads is written: in the window, the plan, the
// report's summary and tables, and the command line's text. One rule, so one
// figure reads one way wherever it appears:
//   - scaled = value × 10^decimals; the nearest whole when scaled is within
//     0.00001 of it, else the ceiling: a size never claims less room than it
//     needs, and the noise of binary fractions does not push it up a step;
//   - MB with two decimals; from 1024 MB the GB (from 1 048 576 MB the TB)
//     approximation, worked out from the unrounded MB by the same rule;
//   - digits grouped in threes by a narrow no-break space (U+202F).
// MB, GB and TB are binary: 1 MB = 1 048 576 bytes, 1 GB = 1024 MB,
// 1 TB = 1024 GB. Formula lines and machine output (JSON, CSV) do not use
// this: the one keeps its own figures, the other the unrounded values.

#include <QChar>
#include <QString>

namespace FigureFormat {

enum class Grouping { None, Grouped };

constexpr QChar kGroupSeparator(0x202F);
constexpr double kMBPerGB = 1024.0;
constexpr double kMBPerTB = 1048576.0;

// The value the text shows, by the rule above; a non-finite value as it is.
double shown(double value, int decimals);

// Fixed decimals (0 to 10) by the rule, '.' as the decimal point in every
// language; "N/A", "∞" and "-∞" for the values that are no number.
QString number(double value, int decimals, Grouping grouping = Grouping::Grouped);
// A whole count, grouped.
QString count(qint64 value, Grouping grouping = Grouping::Grouped);
// Inserts the separator into the whole part of a number already written.
QString grouped(const QString& plainNumber);

// The units in the installed language.
QString unitMB();
QString unitGB();
QString unitTB();

// MB with two decimals, no unit: "368 804 563.47".
QString megabytes(double megabytes, Grouping grouping = Grouping::Grouped);
// "~351.72 ТБ" or "~1.50 ГБ" from 1024 MB on (by the magnitude), else empty.
QString approximation(double megabytes, Grouping grouping = Grouping::Grouped);
// A table cell under a header that names MB: "368 804 563.47 (~351.72 ТБ)".
QString sizeCell(double megabytes, Grouping grouping = Grouping::Grouped);
// Running text: "368 804 563.47 МБ (~351.72 ТБ)".
QString size(double megabytes, Grouping grouping = Grouping::Grouped);

// The one line that says what the units mean, for a document's notes.
QString binaryUnitsNote();
// The one line on rounding, for a document's notes.
QString roundingNote();

} // namespace FigureFormat
