#pragma once

// One cell of a CSV file that people open in a spreadsheet; the command
// line's CSV and the plan's exports write their cells through it.

#include <QChar>
#include <QString>

namespace CsvField {

// RFC 4180: a field holding the separator, a quote or a line break is
// quoted, its quotes doubled; any other field stays as it is.
QString quoted(const QString& text, QChar separator);

// A text a user typed, as a cell a spreadsheet shows and never evaluates: one
// that starts like a formula (= + - @, a tab or CR) gets a leading apostrophe.
QString guarded(const QString& text);

} // namespace CsvField
