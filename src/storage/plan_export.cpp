#include "storage/plan_export.h"

#include "core/file_writing.h"
#include "storage/private_files.h"
#include "storage/report_file_guard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcPlanExport, "lumetra.plan.export")

namespace {

constexpr int kMaxSuffix = 9999;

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
    if (!PrivateFiles::ensureFolder(folder)) {
        *error = QCoreApplication::translate("PlanView", "Не удалось создать папку %1").arg(folder);
        return QString();
    }
    QTemporaryFile temporary(QDir(folder).filePath(QStringLiteral(".lumetra-XXXXXX.part")));
    if (!temporary.open()) {
        *error = temporary.errorString();
        return QString();
    }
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

QByteArray csv(const QVector<QStringList>& rows)
{
    QByteArray out("\xEF\xBB\xBF");
    for (const QStringList& row : rows) {
        QStringList fields;
        for (QString field : row) {
            if (field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"'))
                || field.contains(QLatin1Char('\n'))) {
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
