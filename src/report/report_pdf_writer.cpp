#include "report/report_pdf_writer.h"

#include "core/file_error_text.h"
#include "core/file_writing.h"
#include "core/version.h"
#include "report/html_text.h"
#include "report/report_navigation.h"
#include "report/report_paginator.h"
#include "report/report_pdf_navigation.h"
#include "report/report_path.h"
#include "storage/private_files.h"
#include "storage/report_file_guard.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryFile>
#include <QTextDocument>

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include <sys/stat.h>

namespace {

Q_LOGGING_CATEGORY(lcReportPdf, "lumetra.report.pdf")

constexpr int kMaxPathLength = ReportFileGuard::kMaxPathLength;

// The pixel grid the document is laid out on, dots per inch.
constexpr int kResolution = 1200;

// The PDF's Creator: the program and its version.
const QString kCreator = QStringLiteral("LumetraCalculator " LUMETRA_VERSION);

QString errorTitle()
{
    return QCoreApplication::translate("ReportGenerator", "Критическая ошибка");
}

QString errorText()
{
    return QCoreApplication::translate("ReportGenerator", "Ошибка при генерации PDF отчета.");
}

QString reasonText(const char* text)
{
    return QCoreApplication::translate("ReportGenerator", text);
}

// The failure reasons the user is given.
const char* const kNoPath = QT_TRANSLATE_NOOP("ReportGenerator", "путь к файлу отчета не задан");
const char* const kPathTooLong = QT_TRANSLATE_NOOP("ReportGenerator", "путь к файлу отчета длиннее 4096 символов");
const char* const kBadPath = QT_TRANSLATE_NOOP(
    "ReportGenerator", "путь содержит недопустимый символ (? * \\ \" < > |) или не оканчивается на .pdf");
const char* const kBadReport = QT_TRANSLATE_NOOP("ReportGenerator", "данные расчета неполны или неверны");
const char* const kBadDocument = QT_TRANSLATE_NOOP("ReportGenerator", "документ отчета не удалось собрать");
const char* const kNotAFile = QT_TRANSLATE_NOOP(
    "ReportGenerator", "по этому пути находится не обычный файл (канал, устройство, каталог или ссылка в никуда)");
const char* const kNoFolder = QT_TRANSLATE_NOOP("ReportGenerator", "каталог отчетов не удается создать");
const char* const kFolderNotWritable = QT_TRANSLATE_NOOP("ReportGenerator", "запись в каталог отчетов невозможна");
const char* const kFileNotWritable = QT_TRANSLATE_NOOP("ReportGenerator", "файл не удается открыть для записи");
const char* const kNoTempFile =
    QT_TRANSLATE_NOOP("ReportGenerator", "временный файл рядом с отчетом не удается создать");
const char* const kPrintFailed =
    QT_TRANSLATE_NOOP("ReportGenerator", "PDF-файл не записан полностью (возможно, нет места на диске)");
const char* const kNotPlaced = QT_TRANSLATE_NOOP("ReportGenerator", "готовый файл не удается поставить на место");
const char* const kNoFreeName =
    QT_TRANSLATE_NOOP("ReportGenerator", "все имена отчетов этой минуты (до _999) уже заняты");
const char* const kUnexpected = QT_TRANSLATE_NOOP("ReportGenerator", "непредвиденная ошибка");

// A reason with the system's word for errno after it.
QString withError(const char* reason, int error)
{
    return error == 0 ? reasonText(reason) : reasonText(reason) + QStringLiteral(": ") + fileErrorText(error);
}

ReportPdfWriter::PlacementSeam& placementSeam()
{
    static ReportPdfWriter::PlacementSeam seam;
    return seam;
}

// Probes that filePath can be written without emptying an existing file.
// A file the probe itself had to create is removed again at once, so a
// failure later on leaves nothing behind.
bool probeWritable(const QString& filePath)
{
    QFile created(filePath);
    if (created.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        created.close();
        created.remove();
        return true;
    }
    QFile existing(filePath);
    if (!existing.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    existing.close();
    return true;
}

// A fresh owner-only file next to filePath, so the final rename stays on
// one file system. A short fixed name keeps it valid for any target name.
// Empty when it cannot be created.
QString createTempFileNextTo(const QString& filePath)
{
    QTemporaryFile temp(QFileInfo(filePath).absolutePath() + QStringLiteral("/.LumetraCalcReport-XXXXXX.part"));
    temp.setAutoRemove(false);
    if (!temp.open())
        return QString();
    const QString path = temp.fileName();
    temp.close();
    return path;
}

// A PDF writer that ran out of space (or hit a file size limit) leaves a
// non-empty file without its trailer; only a file that ends with one is done.
bool endsWithPdfTrailer(const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 tailLength = 64;
    if (file.size() > tailLength && !file.seek(file.size() - tailLength))
        return false;
    return file.read(tailLength).contains("%%EOF");
}

bool pathExists(const QString& path)
{
    struct stat entry {};
    return ::lstat(QFile::encodeName(path).constData(), &entry) == 0;
}

// The first number of the minute with nothing at its path; 0 when all are taken.
int firstFreeNumber(const QString& basePath, int from = 1)
{
    for (int number = from; number <= ReportFileGuard::kMaxReportNumber; ++number) {
        if (!pathExists(ReportFileGuard::numberedPath(basePath, number)))
            return number;
    }
    return 0;
}

} // namespace

void ReportPdfWriter::setPlacementSeam(PlacementSeam seam)
{
    placementSeam() = std::move(seam);
}

bool ReportPdfWriter::write(const CalculationReport& report, const QString& filePath, const DatabaseConfig& dbConfig,
                            int serviceOverhead, ExistingFile existing)
{
    return write(ReportDocument::runOf(report, dbConfig, serviceOverhead), filePath, existing);
}

bool ReportPdfWriter::write(const CalculationRun& run, const QString& filePath, ExistingFile existing)
{
    const CalculationReport& report = run.report;
    writtenPath_.clear();
    const auto fail = [this, &filePath](const QString& logText, const char* reason) {
        return reportFailure(logText, reasonText(reason), filePath);
    };
    try {
        if (filePath.isEmpty())
            return fail(QStringLiteral("Имя файла пустое"), kNoPath);
        if (filePath.size() > kMaxPathLength)
            return fail(QStringLiteral("Имя файла слишком длинное"), kPathTooLong);
        if (report.results.empty())
            return fail(QStringLiteral("Результаты не могут быть пустыми"), kBadReport);
        if (report.version.empty())
            return fail(QStringLiteral("Версия не может быть пустой"), kBadReport);
        if (!ReportPath::isValid(filePath))
            return fail(QStringLiteral("Обнаружен неверный путь к файлу"), kBadPath);
        if (!ReportDocument::validateReport(report))
            return fail(QStringLiteral("Не удалось выполнить проверку отчета"), kBadReport);
        // The report is checked above; the checked document would report a second failure.
        ReportNavigation navigation;
        const QString html = document_.assembleDocument(run, &navigation);
        if (!HtmlText::isDocument(html))
            return fail(QStringLiteral("Сгенерированный HTML-контент является недопустимым"), kBadDocument);

        const QString title =
            ReportDocument::reportTitle(QString::fromStdString(report.version), document_.projectName());
        navigation_ = navigation;
        const bool written = writeHtml(html, filePath, title, existing);
        navigation_ = ReportNavigation();
        if (written)
            qCInfo(lcReportPdf).noquote() << "Успешно сгенерирован отчет в формате PDF:" << writtenPath_;
        else
            qCCritical(lcReportPdf) << "Не удалось создать PDF-файл из HTML";
        return written;
    } catch (const std::exception& error) {
        return fail(QStringLiteral("Исключение в generatePDF: ") + QString::fromUtf8(error.what()), kUnexpected);
    } catch (...) {
        return fail(QStringLiteral("Неизвестное исключение в generatePDF"), kUnexpected);
    }
}

bool ReportPdfWriter::writeHtml(const QString& html, const QString& filePath, const QString& title,
                                ExistingFile existing)
{
    writtenPath_.clear();
    // Everything is printed into this file first; the target itself is only
    // ever given a complete, checked file.
    QString tempPath;
    const auto fail = [this, &tempPath](const QString& logText, const QString& reason, const QString& path) {
        cleanupTempFile(tempPath);
        return reportFailure(logText, reason, path);
    };
    try {
        if (html.isEmpty())
            return fail(QStringLiteral("HTML-содержимое пустое"), reasonText(kBadDocument), filePath);
        // Only a test: the document keeps its head, which the cleaning strips.
        if (HtmlText::sanitize(html).isEmpty())
            return fail(QStringLiteral("После очистки HTML-код стал пустым"), reasonText(kBadDocument), filePath);
        if (filePath.isEmpty())
            return fail(QStringLiteral("Имя файла пустое"), reasonText(kNoPath), filePath);
        if (!ReportPath::isValid(filePath))
            return fail(QStringLiteral("Не удалось проверить путь к файлу: ") + filePath, reasonText(kBadPath),
                        filePath);

        // Numbered reports go to the first free name; whatever is already
        // there is never opened.
        const bool numbered = existing == ExistingFile::KeepAndNumber;
        int number = numbered ? firstFreeNumber(filePath) : 1;
        if (number == 0)
            return fail(QStringLiteral("Все имена отчетов заняты: ") + filePath, reasonText(kNoFreeName), filePath);
        QString target = ReportFileGuard::numberedPath(filePath, number);
        // A chosen name follows the one rule for replacing a file: a link to
        // a file is written through, anything else but a file is refused.
        FileWriting::Target replaced;
        replaced.path = QFileInfo(target).absoluteFilePath();
        // What is missing (the file, its folder) the checks below explain.
        if (!numbered && pathExists(target)) {
            replaced = FileWriting::resolve(target);
            if (!replaced.ok())
                return fail(QStringLiteral("Не удается открыть файл для записи: ") + target, replaced.refusal, target);
            target = replaced.path;
        } else if (!ReportFileGuard::isUsableTarget(target)) {
            return fail(QStringLiteral("Не удается открыть файл для записи: ") + target, reasonText(kNotAFile),
                        target);
        }

        QDir folder = QFileInfo(target).dir();
        const QString folderPath = folder.absolutePath();
        if (!folder.exists() && !ReportFileGuard::createFolder(folderPath))
            return fail(QStringLiteral("Не удается создать каталог: ") + folderPath, reasonText(kNoFolder),
                        folderPath);
        if (!QFileInfo(folderPath).isWritable())
            return fail(QStringLiteral("Нет разрешения на запись в: ") + folderPath,
                        withError(kFolderNotWritable, PrivateFiles::probeFolderWrite(folderPath)), folderPath);
        // A numbered name is never opened before the report is put there: a
        // file that appears at it meanwhile may even be a FIFO.
        if (numbered ? PrivateFiles::probeFolderWrite(folderPath) != 0 : !probeWritable(target))
            return fail(QStringLiteral("Не удается открыть файл для записи: ") + target,
                        reasonText(kFileNotWritable), target);

        ReportFileGuard::removeStaleParts(folderPath);
        QString tempProblem;
        tempPath = numbered ? createTempFileNextTo(target)
                            : FileWriting::createTemporaryBeside(replaced, FileWriting::Access::UserFile, &tempProblem);
        if (tempPath.isEmpty()) {
            qCWarning(lcReportPdf).noquote() << "Не удается создать временный файл рядом с:" << target << tempProblem;
            return fail(QStringLiteral("Не удалось создать PDF-файл: ") + target,
                        tempProblem.isEmpty() ? reasonText(kNoTempFile)
                                              : reasonText(kNoTempFile) + QStringLiteral(": ") + tempProblem,
                        target);
        }

        // Qt writes the PDF into memory, the outline and the links are added
        // to it there, and the work file gets the finished bytes once.
        bool printerFailed = false;
        QByteArray finished;
        {
            QBuffer printedPdf;
            printedPdf.open(QIODevice::WriteOnly);
            QVector<ReportPdfNavigation::Bookmark> bookmarks;
            QVector<ReportPdfNavigation::Link> links;
            {
                QPdfWriter pdf(&printedPdf);
                pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                              QMarginsF(2, 4, 2, 4), QPageLayout::Millimeter));
                pdf.setResolution(kResolution);
                pdf.setTitle(title);
                pdf.setCreator(kCreator);
                // Laid out on the PDF's page from the start, then paged.
                QTextDocument document;
                ReportPaginator paginator(document, pdf);
                document.setHtml(html);
                ReportNavigator navigator(document, paginator, navigation_);
                navigator.layOut();
                printerFailed = !paginator.print();
                bookmarks = navigator.bookmarks();
                links = navigator.links();
            }
            if (!printerFailed) {
                try {
                    finished = ReportPdfNavigation::addNavigation(printedPdf.data(), bookmarks, links);
                } catch (const std::exception& error) {
                    qCWarning(lcReportPdf).noquote() << "Не удалось добавить оглавление и ссылки в PDF:" << error.what();
                    printerFailed = true;
                }
            }
        }
        if (!printerFailed) {
            QFile work(tempPath);
            printerFailed = !work.open(QIODevice::WriteOnly | QIODevice::Truncate)
                            || work.write(finished) != finished.size() || !work.flush();
            work.close();
            printerFailed = printerFailed || work.error() != QFileDevice::NoError;
        }

        const QFileInfo printed(tempPath);
        if (printerFailed || !printed.exists() || printed.size() == 0 || !endsWithPdfTrailer(tempPath))
            return fail(QStringLiteral("Не удалось создать PDF-файл: ") + target, reasonText(kPrintFailed), target);

        int error = 0;
        if (!numbered) {
            const QString problem = FileWriting::commit(tempPath, replaced);
            if (!problem.isEmpty()) {
                qCWarning(lcReportPdf).noquote() << "Не удается заменить файл:" << target << problem;
                return fail(QStringLiteral("Не удалось создать PDF-файл: ") + target,
                            reasonText(kNotPlaced) + QStringLiteral(": ") + problem, target);
            }
        } else {
            // The reports folder is the program's own: its reports are private.
            QFile::setPermissions(tempPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            // Another instance may have taken the name meanwhile: then the next free one.
            for (error = EEXIST; error == EEXIST && number != 0;
                 number = firstFreeNumber(filePath, number + 1)) {
                target = ReportFileGuard::numberedPath(filePath, number);
                if (placementSeam())
                    placementSeam()(target);
                error = PrivateFiles::placeWithoutReplacing(tempPath, target);
                if (error == 0)
                    break;
            }
            if (error == EEXIST)
                return fail(QStringLiteral("Все имена отчетов заняты: ") + filePath, reasonText(kNoFreeName),
                            filePath);
        }
        if (error != 0)
            return fail(QStringLiteral("Не удалось создать PDF-файл: ") + target, withError(kNotPlaced, error),
                        target);
        tempPath.clear();
        writtenPath_ = target;
        return true;
    } catch (const std::exception& error) {
        return fail(QStringLiteral("Исключение при создании PDF-файла: ") + QString::fromUtf8(error.what()),
                    reasonText(kUnexpected), filePath);
    } catch (...) {
        return fail(QStringLiteral("Неизвестное исключение при генерации PDF из HTML"), reasonText(kUnexpected),
                    filePath);
    }
}

void ReportPdfWriter::cleanupTempFile(const QString& filePath)
{
    if (filePath.isEmpty() || !QFile::exists(filePath))
        return;
    if (!QFile::remove(filePath))
        qCWarning(lcReportPdf).noquote() << "Не удалось очистить временный файл:" << filePath;
}

bool ReportPdfWriter::reportFailure(const QString& logText, const QString& reason, const QString& path)
{
    qCCritical(lcReportPdf).noquote() << logText;
    ReportFailure failure;
    failure.logText = logText;
    failure.title = errorTitle();
    failure.text = errorText();
    failure.detail = path.isEmpty()
        ? QCoreApplication::translate("ReportGenerator", "Причина: %1.").arg(reason)
        : QCoreApplication::translate("ReportGenerator", "Причина: %1.\nПуть: %2").arg(reason, path);
    if (onFailure_)
        onFailure_(failure);
    return false;
}
