/*
 * Runs its tests in order, logs the cause at the first that fails and stops there, without
 * touching the disk.
 */
#include "report/report_path.h"

#include "storage/report_file_guard.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcReportPath, "lumetra.report.path")
} // namespace

namespace ReportPath {

bool isValid(const QString& filePath)
{
    if (filePath.isEmpty()) {
        qCDebug(lcReportPath) << "Путь к файлу пуст";
        return false;
    }
    // Counted in UTF-16 units, not encoded bytes; a path exactly at the limit passes.
    if (filePath.size() > ReportFileGuard::kMaxPathLength) {
        qCDebug(lcReportPath) << "Слишком длинный путь к файлу:" << filePath.size();
        return false;
    }
    if (!filePath.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        qCDebug(lcReportPath).noquote() << "Неверное расширение файла, ожидается .pdf" << filePath;
        return false;
    }
    // Searched for in the whole path, so a folder name with one of them fails too.
    for (const QChar character : QString::fromLatin1(ReportFileGuard::kForbiddenPathCharacters)) {
        if (filePath.contains(character)) {
            qCDebug(lcReportPath).noquote() << "Недопустимый символ в пути к файлу:" << QString(character);
            return false;
        }
    }
    return true;
}

} // namespace ReportPath
