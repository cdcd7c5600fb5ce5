#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

// Files the plan view writes.
namespace PlanExport {

// "LumetraCalcSummary_<yyyy_MM_dd_HH_mm>.pdf", with the project between
// them when there is one: "LumetraCalcSummary_<project>_<yyyy_MM_dd_HH_mm>.pdf".
QString summaryFileName(const QDateTime& when, const QString& project = QString());

// A name the user typed, fit to stand inside a file name: no folder
// separators or characters other systems refuse, no control or invisible
// format characters (a right-to-left override could disguise the suffix),
// no leading dots (a hidden file, "..") and at most kMaxNamePart characters;
// letters of any script and spaces stay. Empty when nothing readable is left.
constexpr int kMaxNamePart = 80;
QString fileNamePart(const QString& name);

// Writes bytes into folder under name, or under the first free
// "<stem>_2<ext>", "<stem>_3<ext>" … when that name is taken, and returns the
// path. An existing file is never replaced, not even one that appears while
// writing: the finished file gets its name in one step that fails when the
// name exists. Returns an empty path with *error set on failure.
QString writeNewFile(const QString& folder, const QString& name, const QByteArray& bytes, QString* error);

// Writes a whole file where the user chose its name, by FileWriting's rule:
// a failure leaves any earlier file under the name as it was, a link to a
// regular file is written through, anything else is refused; false with
// *error set to the reason.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error);

// How a spreadsheet reads the CSV: "," between fields with a decimal point,
// or ";" between fields with a decimal comma, as spreadsheets with Russian
// settings expect.
enum class CsvStyle { Comma, Semicolon };

// Rows of cells, UTF-8 with a byte-order mark so that spreadsheets read the
// Cyrillic texts, lines ended by CRLF. A double or an integer is written as
// a bare number (every digit needed to read it back, never an exponent), a
// date as yyyy-MM-dd, anything else as text: quoted where it holds the
// separator, a quote or a line break, and with an apostrophe before it when
// it starts like a formula (= + - @, a tab or CR), so that a spreadsheet
// shows a name such as "=1+1" and never evaluates it.
QByteArray csv(const QVector<QVariantList>& rows, CsvStyle style = CsvStyle::Comma);

} // namespace PlanExport
