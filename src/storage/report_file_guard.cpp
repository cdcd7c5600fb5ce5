/*
 * Judges whether reports can be written below a folder and whether one path may be written to,
 * builds numbered names and clears out old partial files. folderProblem goes from checks on the
 * path's text to questions about the disk and then to real test writes, and returns the first
 * problem as translated text. Nothing is kept between calls, so an answer holds only for the
 * moment it was given.
 */
#include "storage/report_file_guard.h"

#include "core/file_error_text.h"
#include "storage/private_files.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <sys/stat.h>
#include <unistd.h>

// Log lines are in Russian, like the rest of the report output's.

namespace {

Q_LOGGING_CATEGORY(lcReportFile, "lumetra.report.file")

// The longest name a report gets: format, minute and the highest number.
const QString kLongestReportName = QStringLiteral("/Reports/LumetraCalcReport_4X_yyyy_MM_dd_HH_mm_%1.pdf")
                                       .arg(ReportFileGuard::kMaxReportNumber);

// Tries to create a file instead of reading permission bits, which do not show a read-only file
// system. No bytes are written, so free space is not tested.
QString writeProblem(const QString& folder)
{
    const int error = PrivateFiles::probeFolderWrite(folder);
    if (error == 0)
        return QString();
    return QCoreApplication::translate("ReportFileGuard", "запись в каталог невозможна: %1").arg(fileErrorText(error));
}

} // namespace

QString ReportFileGuard::numberedPath(const QString& basePath, int number)
{
    // Zero and negative numbers also give the plain path. There is no upper limit here; callers
    // set their own.
    if (number <= 1)
        return basePath;
    // The last dot starts the suffix, so "/r/a.b.pdf" with number 3 becomes "/r/a.b_3.pdf".
    const int dot = basePath.lastIndexOf(QLatin1Char('.'));
    return basePath.left(dot) + QLatin1Char('_') + QString::number(number) + basePath.mid(dot);
}

QString ReportFileGuard::folderProblem(const QString& baseFolder)
{
    if (baseFolder.isEmpty())
        return QCoreApplication::translate("ReportFileGuard", "каталог не выбран");
    for (const QChar character : QString::fromLatin1(kForbiddenPathCharacters)) {
        if (baseFolder.contains(character))
            return QCoreApplication::translate("ReportFileGuard",
                                               "путь содержит недопустимый символ «%1» (недопустимы ? * \\ \" < > |)")
                .arg(character);
    }
    // Measured with the longest name a report can get, so that a folder accepted now does not fail
    // at a high number. That name adds 54 characters: a folder path of 4042 passes, one of 4043
    // does not.
    if (baseFolder.size() + kLongestReportName.size() > kMaxPathLength)
        return QCoreApplication::translate("ReportFileGuard",
                                           "путь слишком длинный: путь отчета в нем превысит %1 символов")
            .arg(kMaxPathLength);
    const QFileInfo base(baseFolder);
    // QFileInfo follows links, so a link to a folder passes, while a link to nothing is reported
    // below as missing.
    if (base.exists() && !base.isDir())
        return QCoreApplication::translate("ReportFileGuard", "это файл, а не каталог");
    if (!base.isDir())
        return QCoreApplication::translate("ReportFileGuard", "каталог не существует");
    const QString problem = writeProblem(baseFolder);
    if (!problem.isEmpty())
        return problem;
    // Reports go to its "Reports", which may be a file or another file system.
    const QFileInfo reports(baseFolder + QStringLiteral("/Reports"));
    if (reports.exists() && !reports.isDir())
        return QCoreApplication::translate("ReportFileGuard", "на месте каталога Reports находится файл");
    // A missing Reports is no problem, because the test above showed that entries can be created
    // in its parent. An existing one needs its own test, as its permissions may differ.
    return reports.exists() ? writeProblem(reports.filePath()) : QString();
}

bool ReportFileGuard::isUsableTarget(const QString& filePath)
{
    const QByteArray native = QFile::encodeName(filePath);
    struct stat entry {};
    // True here means that no unsuitable entry was found, not that a write will succeed.
    if (::lstat(native.constData(), &entry) != 0)
        return true;
    struct stat target {};
    // lstat described the link itself, so only a link needs the second look at what it names. If
    // that stat fails, `target` is not read.
    const bool usable = S_ISLNK(entry.st_mode)
        ? ::stat(native.constData(), &target) == 0 && S_ISREG(target.st_mode)
        : S_ISREG(entry.st_mode);
    if (!usable)
        qCWarning(lcReportFile).noquote() << "Путь отчета не является обычным файлом:" << filePath;
    return usable;
}

bool ReportFileGuard::createFolder(const QString& folderPath)
{
    return PrivateFiles::ensureFolder(folderPath);
}

void ReportFileGuard::removeStaleParts(const QString& folderPath, int minimumAgeSeconds)
{
    // With 600 seconds at 12:00:00 the limit is 11:50:00: a file changed at that very second goes,
    // a later one stays. UTC keeps a daylight saving change from shifting the age.
    const QDateTime cutOff = QDateTime::currentDateTimeUtc().addSecs(-minimumAgeSeconds);
    // The names start with a dot, so without QDir::Hidden none would be listed.
    const QFileInfoList parts = QDir(folderPath).entryInfoList({QStringLiteral(".LumetraCalcReport-*.part")},
                                                               QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& part : parts) {
        // Only regular files of this name; a link's target is never touched.
        if (part.isSymLink() || part.lastModified().toUTC() > cutOff)
            continue;
        // A failed removal is passed over without a log line, and the remaining files are still
        // tried.
        if (::unlink(QFile::encodeName(part.absoluteFilePath()).constData()) == 0)
            qCInfo(lcReportFile).noquote() << "Удален незавершенный файл прерванной печати:" << part.absoluteFilePath();
    }
}
