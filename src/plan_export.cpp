/*
 * Writes exported bytes to disk and builds the CSV and file-name text for them. writeNewFile never
 * replaces an existing file: it fills a temporary file in the destination folder, then tries
 * numbered names until one is free. writeWholeFile does replace its target, but only once all
 * bytes are written. Both report failure through the error string, which must not be null and is
 * set only on failure.
 */
#include "plan_export.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

Q_LOGGING_CATEGORY(lcPlanExport, "lumetra.plan.export")

namespace {

constexpr int kMaxSuffix = 9999;

// Number 1 is the plain name; later ones go before the last extension, so "plan.pdf" with 2
// becomes "plan_2.pdf". A dot in first place doesn't start an extension: ".plan" becomes
// ".plan_2".
QString candidateName(const QString& name, int number)
{
    if (number == 1)
        return name;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    return QStringLiteral("%1_%2%3").arg(stem).arg(number).arg(extension);
}

// Gives the written file its final name unless that name exists: a hard link
// where the file system has them, else a rename that refuses to replace.
int linkWithoutReplacing(const QByteArray& from, const QByteArray& to)
{
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return 0;
    }
    // Saved at once, since a later call may overwrite errno. Only errors that suggest links can't
    // be used here lead to the rename; others, EEXIST among them, go back to the caller.
    const int linkError = errno;
    if (linkError != EPERM && linkError != EOPNOTSUPP && linkError != ENOSYS && linkError != EXDEV)
        return linkError;
    if (::syscall(SYS_renameat2, AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    return errno;
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

namespace PlanExport {

QString summaryFileName(const QDateTime& when)
{
    return QStringLiteral("LumetraCalcSummary_%1.pdf").arg(when.toString(QStringLiteral("yyyy_MM_dd_HH_mm")));
}

QString writeNewFile(const QString& folder, const QString& name, const QByteArray& bytes, QString* error)
{
    if (folder.isEmpty()) {
        *error = QCoreApplication::translate("PlanView", "Папка отчётов не задана");
        return QString();
    }
    if (!QDir().mkpath(folder)) {
        *error = QCoreApplication::translate("PlanView", "Не удалось создать папку %1").arg(folder);
        return QString();
    }
    // Created in the destination folder because neither a hard link nor a rename can cross file
    // systems. On every early return below, the destructor removes it.
    QTemporaryFile temporary(QDir(folder).filePath(QStringLiteral(".lumetra-XXXXXX.part")));
    if (!temporary.open()) {
        *error = temporary.errorString();
        return QString();
    }
    // flush hands Qt's buffer to the system and fsync pushes it to the device, so the final name
    // is given only to fully written data.
    if (temporary.write(bytes) != bytes.size() || !temporary.flush() || ::fsync(temporary.handle()) != 0) {
        *error = temporary.errorString().isEmpty() ? systemError(errno) : temporary.errorString();
        return QString();
    }
    temporary.close();
    const QByteArray from = QFile::encodeName(temporary.fileName());

    for (int number = 1; number <= kMaxSuffix; ++number) {
        const QString path = QDir(folder).filePath(candidateName(name, number));
        // The attempt itself tests whether the name is free. Checking first would leave a gap in
        // which another process could take it.
        const int result = linkWithoutReplacing(from, QFile::encodeName(path));
        if (result == 0) {
            // The temporary name is gone now; nothing left for it to remove.
            temporary.setAutoRemove(false);
            qCInfo(lcPlanExport) << "wrote" << path;
            return path;
        }
        // Only a taken name moves on to the next number; any other error ends the search.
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
    // QSaveFile writes to a temporary file and replaces the target in commit, so a failure before
    // that leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

QByteArray csv(const QVector<QStringList>& rows)
{
    // The UTF-8 byte order mark lets spreadsheet programs recognise the encoding of non-Latin
    // text.
    QByteArray out("\xEF\xBB\xBF");
    for (const QStringList& row : rows) {
        QStringList fields;
        for (QString field : row) {
            if (field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"'))
                || field.contains(QLatin1Char('\n'))) {
                // Inner quotes are doubled before the outer pair is added, or the outer pair would
                // be doubled too: a"b becomes "a""b".
                field.replace(QLatin1String("\""), QLatin1String("\"\""));
                field = QLatin1Char('"') + field + QLatin1Char('"');
            }
            fields.append(field);
        }
        out += fields.join(QLatin1Char(',')).toUtf8() + "\r\n";
    }
    return out;
}

} // namespace PlanExport
