/*
 * Names the plan view's export files, turns rows of cells into CSV bytes and puts finished bytes
 * on disk. A typed project name is cleaned by fileNamePart before summaryFileName builds on it,
 * and csv() passes each cell through csvField. Bytes reach the disk in two ways: writeNewFile
 * fills a temporary file and then gives it the first free name, while writeWholeFile hands a path
 * already chosen to FileWriting. Both report failure through `error`, which must point to a
 * string.
 */
#include "storage/plan_export.h"

#include "core/csv_field.h"
#include "core/file_writing.h"
#include "storage/private_files.h"
#include "storage/report_file_guard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcPlanExport, "lumetra.plan.export")

namespace {

// Ends the search for a free name: the plain one is tried first, then "_2" up to "_9999".
constexpr int kMaxSuffix = 9999;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool refusedInFileName(QChar c)
{
    // Categories cover what no short list could, such as a newline (control) or a zero-width
    // joiner (format). Surrogate halves have a category of their own and pass, so characters
    // outside the basic plane survive a check made one QChar at a time.
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        break;
    }
    // Folder separators here and elsewhere, and what Windows refuses, so the
    // file survives being copied to a customer's machine.
    return QStringLiteral("/\\:*?\"<>|").contains(c);
}

QString csvField(const QVariant& cell, PlanExport::CsvStyle style)
{
    const bool decimalComma = style == PlanExport::CsvStyle::Semicolon;
    // The stored type decides, not the look of the text: the string "007" stays text, and the
    // integer -5 is written bare, without the guard meant for formulas.
    switch (static_cast<QMetaType::Type>(cell.userType())) {
    case QMetaType::Double:
    case QMetaType::Float: {
        QString number = QString::number(cell.toDouble(), 'f', QLocale::FloatingPointShortest);
        // QString::number ignores the locale and groups no digits, so the one dot is the decimal
        // point: 1234.5 becomes 1234,5.
        if (decimalComma)
            number.replace(QLatin1Char('.'), QLatin1Char(','));
        return number;
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return cell.toString();
    case QMetaType::QDate:
        return cell.toDate().toString(Qt::ISODate);
    default:
        break;
    }
    // Guarded before quoted, so that the apostrophe lands inside the quotes, as part of the
    // field's text.
    return CsvField::quoted(CsvField::guarded(cell.toString()), decimalComma ? QLatin1Char(';') : QLatin1Char(','));
}

} // namespace

namespace PlanExport {

QString fileNamePart(const QString& name)
{
    QString part;
    for (const QChar c : name)
        part.append(refusedInFileName(c) ? QLatin1Char(' ') : c);
    // Refused characters became spaces, so "a/b" reads "a b" and not "ab"; runs of them shrink to
    // one here.
    part = part.simplified();
    // Trimmed on each turn because a space may hide the next dot: ". .x" becomes ".x", then "x".
    while (part.startsWith(QLatin1Char('.')))
        part = part.mid(1).trimmed();
    if (part.size() > kMaxNamePart) {
        int cut = kMaxNamePart;
        // Never half of a character outside the basic plane.
        if (part.at(cut - 1).isHighSurrogate())
            --cut;
        // The cut can expose a space or a dot at the end, so both are removed after it and not
        // before.
        part = part.left(cut).trimmed();
    }
    // Some systems drop a trailing dot; the name then ends in a letter.
    while (part.endsWith(QLatin1Char('.')))
        part = part.left(part.size() - 1).trimmed();
    return part;
}

QString summaryFileName(const QDateTime& when, const QString& project)
{
    const QString stamp = when.toString(QStringLiteral("yyyy_MM_dd_HH_mm"));
    const QString part = fileNamePart(project);
    if (part.isEmpty())
        return QStringLiteral("LumetraCalcSummary_%1.pdf").arg(stamp);
    // Both texts go in with one arg() call: a project named "50%2" keeps its "%2", which a second
    // call would take for a place to fill.
    return QStringLiteral("LumetraCalcSummary_%1_%2.pdf").arg(part, stamp);
}

QString writeNewFile(const QString& folder, const QString& name, const QByteArray& bytes, QString* error)
{
    // An empty path would make QDir mean the current folder.
    if (folder.isEmpty()) {
        *error = QCoreApplication::translate("PlanView", "Папка отчётов не задана");
        return QString();
    }
    if (!PrivateFiles::ensureFolder(folder)) {
        *error = QCoreApplication::translate("PlanView", "Не удалось создать папку %1").arg(folder);
        return QString();
    }
    // Made in the target folder so that the final rename stays within one file system. Until
    // auto-remove is switched off, each early return deletes it.
    QTemporaryFile temporary(QDir(folder).filePath(QStringLiteral(".lumetra-XXXXXX.part")));
    if (!temporary.open()) {
        *error = temporary.errorString();
        return QString();
    }
    // flush() hands Qt's buffer to the system and fsync() waits for the disk, in that order, so
    // the final name is given only to contents already stored.
    if (temporary.write(bytes) != bytes.size() || !temporary.flush() || ::fsync(temporary.handle()) != 0) {
        *error = temporary.errorString().isEmpty() ? systemError(errno) : temporary.errorString();
        return QString();
    }
    temporary.close();
    for (int number = 1; number <= kMaxSuffix; ++number) {
        const QString path = ReportFileGuard::numberedPath(QDir(folder).filePath(name), number);
        const int result = PrivateFiles::placeWithoutReplacing(temporary.fileName(), path);
        if (result == 0) {
            // The temporary name is gone now; nothing left for it to remove.
            temporary.setAutoRemove(false);
            qCInfo(lcPlanExport) << "wrote" << path;
            return path;
        }
        // Only a taken name is worth another number; any other error ends the search.
        if (result != EEXIST) {
            *error = systemError(result);
            return QString();
        }
    }
    *error = QCoreApplication::translate("PlanView", "Все имена файла %1 заняты").arg(name);
    return QString();
}

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    const QString failure = FileWriting::write(path, bytes, FileWriting::Access::UserFile);
    if (failure.isEmpty())
        return true;
    *error = failure;
    qCWarning(lcPlanExport) << "not written" << path << failure;
    return false;
}

QByteArray csv(const QVector<QVariantList>& rows, CsvStyle style)
{
    // Must be the separator csvField chooses for the same style, since quoting depends on it.
    const QChar separator = style == CsvStyle::Semicolon ? QLatin1Char(';') : QLatin1Char(',');
    QByteArray out("\xEF\xBB\xBF");
    for (const QVariantList& row : rows) {
        QStringList fields;
        for (const QVariant& cell : row)
            fields.append(csvField(cell, style));
        out += fields.join(separator).toUtf8() + "\r\n";
    }
    return out;
}

} // namespace PlanExport
