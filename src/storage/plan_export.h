#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

// Files the plan view writes.
namespace PlanExport {

// "LumetraCalcSummary_<yyyy_MM_dd_HH_mm>.pdf"
QString summaryFileName(const QDateTime& when);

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

// Comma-separated rows, UTF-8 with a byte-order mark so that spreadsheets
// read the Cyrillic texts; fields quoted where needed.
QByteArray csv(const QVector<QStringList>& rows);

} // namespace PlanExport
