/*
 * Looks after the file system side of writing a report: whether a path may take the file, whether
 * its folder exists, and which leftovers of interrupted prints can go. The caller tests the target
 * first, then creates the folder, and sweeps old parts before making its own.
 */
#include "report_file_guard.h"

#include "private_files.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

// Log lines are in Russian, like the rest of the report output's.

bool ReportFileGuard::isUsableTarget(const QString& filePath)
{
    const QByteArray native = QFile::encodeName(filePath);
    struct stat entry {};
    // Nothing found here counts as usable, since a new report has no file yet. A link whose target
    // is gone passes lstat but fails stat, so it is refused.
    if (::lstat(native.constData(), &entry) != 0)
        return true;
    struct stat target {};
    const bool usable = S_ISLNK(entry.st_mode)
        ? ::stat(native.constData(), &target) == 0 && S_ISREG(target.st_mode)
        : S_ISREG(entry.st_mode);
    if (!usable)
        qWarning().noquote() << "Путь отчета не является обычным файлом:" << filePath;
    return usable;
}

bool ReportFileGuard::createFolder(const QString& folderPath)
{
    return PrivateFiles::ensureFolder(folderPath);
}

void ReportFileGuard::removeStaleParts(const QString& folderPath, int minimumAgeSeconds)
{
    // Younger parts may belong to a print still running. With 600 seconds at 12:00, a part changed
    // at 11:55 stays.
    const QDateTime cutOff = QDateTime::currentDateTimeUtc().addSecs(-minimumAgeSeconds);
    const QFileInfoList parts = QDir(folderPath).entryInfoList({QStringLiteral(".LumetraCalcReport-*.part")},
                                                               QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& part : parts) {
        // Only regular files of this name; a link's target is never touched.
        if (part.isSymLink() || part.lastModified().toUTC() > cutOff)
            continue;
        if (::unlink(QFile::encodeName(part.absoluteFilePath()).constData()) == 0)
            qInfo().noquote() << "Удален незавершенный файл прерванной печати:" << part.absoluteFilePath();
    }
}
