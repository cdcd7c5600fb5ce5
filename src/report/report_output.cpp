/*
 * Prints a calculation report as a PDF in such a way that the target path receives only a finished
 * file. generatePDF checks the path and the report, assembles the HTML and hands it to
 * generatePDFFromHtml, which picks the target name, tests the folder, prints into a temporary file
 * beside the target, checks that file and then moves it into place. Failures there are logged and
 * shown through reportFailure and showFailure, in a box or on standard error, and give false.
 * writtenPath is cleared at the start of both methods and set only once the file is in place.
 */
#include "report/report_generator.h"
#include "core/version.h"

#include "core/file_error_text.h"
#include "storage/private_files.h"
#include "storage/report_file_guard.h"
#include "report/report_paginator.h"

// The output half of the report: checks, PDF, files and message boxes.
// The document itself is assembled in report_document.cpp.

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMarginsF>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTextDocument>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <stdexcept>
#include <utility>

namespace {

// A box opened while the caller shows a busy cursor would otherwise sit
// under the hourglass; the user must see that the program waits for them.
void showCriticalBox(QWidget* parent, const QString& title, const QString& text,
                     const QString& informativeText = QString())
{
    // Override cursors form a stack, so the arrow is pushed only over an existing one and popped
    // again below; the caller's busy cursor then comes back by itself.
    const bool busy = QGuiApplication::overrideCursor() != nullptr;
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
    box.setInformativeText(informativeText);
    // Runs its own event loop until the user closes the box, so the code that reported the failure
    // waits here.
    box.exec();
    if (busy)
        QGuiApplication::restoreOverrideCursor();
}

constexpr int kMaxPathLength = ReportFileGuard::kMaxPathLength;
// The limit itself is allowed: 10000 results pass, 10001 do not.
constexpr std::size_t kMaxResults = 10000;
// Compared with QString::size, so it counts UTF-16 units, not bytes: 104857600 units take about
// 200 MB in memory.
constexpr int kMaxHtmlLength = 100 * 1024 * 1024;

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

// The constants below are only marked for translation; the lookup happens here, at the time of the
// failure, so the text follows the language then in use. The context must be the same in both
// places or the lookup finds nothing.
QString reasonText(const char* text)
{
    return QCoreApplication::translate("ReportGenerator", text);
}

// The failure reasons the box names.
const char* const kNoPath = QT_TRANSLATE_NOOP("ReportGenerator", "путь к файлу отчета не задан");
// The length, the characters and the number named in these texts are typed in by hand. A change to
// kMaxPathLength, kForbiddenPathCharacters or kMaxReportNumber in ReportFileGuard has to be
// carried into the texts and their translations.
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
    // An error of 0 means that no system reason is known, and the reason then stands alone without
    // a colon.
    return error == 0 ? reasonText(reason) : reasonText(reason) + QStringLiteral(": ") + fileErrorText(error);
}

// One seam for the whole process, built at its first use. Returning a reference lets
// setPlacementSeam assign to it and generatePDFFromHtml call it.
ReportGenerator::PlacementSeam& placementSeam()
{
    static ReportGenerator::PlacementSeam seam;
    return seam;
}

// Tags and event attributes that must not survive in a document.
const char* const kUnsafeTags[] = {"script", "iframe", "embed",  "object", "link",    "meta",
                                   "style",  "form",   "input",  "button", "textarea"};
const char* const kUnsafeAttributes[] = {"onclick",   "onload",  "onerror", "onmouseover", "onmouseout",
                                         "onkeydown", "onkeyup", "onfocus", "onblur"};

// Probes that filePath can be written without emptying an existing file.
// A file the probe itself had to create is removed again at once, so a
// failure later on leaves nothing behind.
bool probeWritable(const QString& filePath)
{
    // NewOnly fails if something is already at the path, so whatever this branch removes is the
    // file it has just created.
    QFile created(filePath);
    if (created.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        created.close();
        created.remove();
        return true;
    }
    // Append opens the existing report without truncating it; plain WriteOnly would empty the old
    // file before a new one is ready.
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
    // Qt replaces the XXXXXX with characters that make the name unique. The path is absolute, so a
    // later change of the working directory does not matter.
    QTemporaryFile temp(QFileInfo(filePath).absolutePath() + QStringLiteral("/.LumetraCalcReport-XXXXXX.part"));
    // Without this the file would be deleted when temp goes out of scope at the end of this
    // function. From here on the caller owns the file and has to remove it or move it.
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
    // Only the end is read: a file of 1000 bytes is read from offset 936. A file of 64 bytes or
    // less is read from its start, as a seek to a negative offset would fail.
    const qint64 tailLength = 64;
    if (file.size() > tailLength && !file.seek(file.size() - tailLength))
        return false;
    return file.read(tailLength).contains("%%EOF");
}

// Puts the finished file in place in one step: either the old report or the
// new one is at the target, never a mixture. 0 or errno.
int replaceFile(const QString& from, const QString& to)
{
    // rename replaces an existing target as a single step within one file system. errno means
    // something only after a failure, so success is turned into 0 explicitly.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 ? 0 : errno;
}

bool pathExists(const QString& path)
{
    // lstat looks at the entry itself and does not follow links, so a symbolic link that leads
    // nowhere still counts as a taken name.
    struct stat entry {};
    return ::lstat(QFile::encodeName(path).constData(), &entry) == 0;
}

// The first number of the minute with nothing at its path; 0 when all are taken.
int firstFreeNumber(const QString& basePath, int from = 1)
{
    // The upper limit is included. A start beyond it skips the loop and gives 0, which is how a
    // retry after the last number ends.
    for (int number = from; number <= ReportFileGuard::kMaxReportNumber; ++number) {
        if (!pathExists(ReportFileGuard::numberedPath(basePath, number)))
            return number;
    }
    return 0;
}

} // namespace

ReportGenerator::ReportGenerator(std::shared_ptr<IDialogHandler> handler)
    : dialogHandler(std::move(handler))
{
}

void ReportGenerator::setPlacementSeam(PlacementSeam seam)
{
    placementSeam() = std::move(seam);
}

void ReportGenerator::setDialogHandler(std::shared_ptr<IDialogHandler> handler)
{
    dialogHandler = std::move(handler);
}

// ---------------------------------------------------------------------------
// Checked document

QString ReportGenerator::generateHTML(const CalculationRun& run)
{
    // Only these three fields of the run reach the document made here.
    return generateHTML(run.report, run.database, run.serviceOverhead);
}

QString ReportGenerator::generateHTML(const CalculationReport& report, const DatabaseConfig& dbConfig,
                                      int serviceOverhead)
{
    // Both checks throw, so a refused report and a refused document end in the same handler, with
    // one box and an empty string. Only invalid_argument is caught; an exception of another type
    // goes on to the caller.
    try {
        if (!validateReport(report)) {
            throw std::invalid_argument(
                QCoreApplication::translate("ReportGenerator", "Неверные данные отчета.").toStdString());
        }
        const QString html = assembleDocument(report, dbConfig, serviceOverhead);
        if (!validateContent(html))
            throw std::invalid_argument("Сгенерированный HTML-контент является недопустимым.");
        return html;
    } catch (const std::invalid_argument& error) {
        // This box has always been shown untranslated.
        showFailure(nullptr, QStringLiteral("Критическая ошибка"), QStringLiteral("Ошибка при генерации PDF отчета."),
                    reasonText(kBadDocument));
        // In box mode this line is written after the user has closed the box, because showFailure
        // waits for that; reportFailure logs first.
        qCritical().noquote() << "Не удалось создать HTML (ошибка в generateHTML()):" << QString::fromUtf8(error.what());
        return QString();
    }
}

// ---------------------------------------------------------------------------
// Checks

bool ReportGenerator::validateFilePath(const QString& filePath)
{
    // Looks at the text of the path alone and touches no file. The callers test for an empty or
    // overlong path before this, because a bare false cannot tell them which rule was broken.
    if (filePath.isEmpty()) {
        qDebug() << "Путь к файлу пуст";
        return false;
    }
    if (filePath.size() > kMaxPathLength) {
        qDebug() << "Слишком длинный путь к файлу:" << filePath.size();
        return false;
    }
    // The case does not matter: "Report.PDF" passes, "report.pdf.txt" does not.
    if (!filePath.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        qDebug().noquote() << "Неверное расширение файла, ожидается .pdf" << filePath;
        return false;
    }
    // The whole path is searched, so a forbidden character in a folder's name refuses it too.
    for (const QChar character : QString::fromLatin1(ReportFileGuard::kForbiddenPathCharacters)) {
        if (filePath.contains(character)) {
            qDebug().noquote() << "Недопустимый символ в пути к файлу:" << QString(character);
            return false;
        }
    }
    return true;
}

bool ReportGenerator::validateReport(const CalculationReport& report) const
{
    if (report.version.empty()) {
        qDebug() << "Версия отчета пуста";
        return false;
    }
    if (report.results.empty()) {
        qDebug() << "Результат пуст";
        return false;
    }
    // Tested before the loop, which bounds the work below.
    if (report.results.size() > kMaxResults) {
        qDebug() << "Слишком много результатов:" << report.results.size();
        return false;
    }
    // A size of 0 is accepted for a single result, while the total must be above 0. The log names
    // the faulty result by its index, counted from 0.
    for (std::size_t i = 0; i < report.results.size(); ++i) {
        const MemoryResult& result = report.results[i];
        if (!isValidNumber(result.value)) {
            qDebug() << "Недопустимый размер в результате" << i;
            return false;
        }
        if (result.value < 0) {
            qDebug() << "Отрицательный размер в результате" << i;
            return false;
        }
        if (result.name.empty()) {
            qDebug() << "Пустое имя модуля в результате" << i;
            return false;
        }
    }
    // A comparison with NaN is false, so NaN gets past this test and needs its own below. Negative
    // infinity already stops here; positive infinity is caught last.
    if (report.totalSize <= 0) {
        qDebug() << "totalMemory должна не положительная";
        return false;
    }
    if (std::isnan(report.totalSize)) {
        qDebug() << "totalMemory NaN";
        return false;
    }
    if (std::isinf(report.totalSize)) {
        qDebug() << "totalMemory Infinity";
        return false;
    }
    return true;
}

bool ReportGenerator::validateContent(const QString& html) const
{
    if (html.isEmpty()) {
        qDebug() << "HTML-содержимое пустое";
        return false;
    }
    // The length is tested before the searches, which would otherwise scan a huge text.
    if (html.size() > kMaxHtmlLength) {
        qDebug() << "HTML слишком большой:" << html.size();
        return false;
    }
    // Either mark of a beginning is enough, but the searches are case-sensitive: "<!doctype" in
    // small letters is not recognised, and a document with only that is refused.
    if (!html.contains(QLatin1String("<!DOCTYPE")) && !html.contains(QLatin1String("<html"))) {
        qDebug() << "Недопустимая структура HTML";
        return false;
    }
    // A document that was cut off on the way has its beginning but not this tag.
    if (!html.contains(QLatin1String("</html>"))) {
        qDebug() << "Отсутствует закрывающий html-тег";
        return false;
    }
    return true;
}

// Works on a copy and removes tags without the text between them, so markup made of nothing but
// the listed tags comes out empty. generatePDFFromHtml relies on just that: it tests the result
// for emptiness and prints the original.
QString ReportGenerator::sanitizeHtmlContent(const QString& html)
{
    QString cleaned = html;
    for (const char* tag : kUnsafeTags) {
        // Matches opening and closing tags alike, with whatever attributes they carry up to the
        // next ">".
        const QRegularExpression pattern(QStringLiteral("</?%1[^>]*>").arg(QLatin1String(tag)),
                                         QRegularExpression::CaseInsensitiveOption);
        cleaned.remove(pattern);
    }
    for (const char* attribute : kUnsafeAttributes) {
        const QRegularExpression pattern(QLatin1String(attribute) + QStringLiteral("\\s*="),
                                         QRegularExpression::CaseInsensitiveOption);
        cleaned.remove(pattern);
    }
    return cleaned;
}

// ---------------------------------------------------------------------------
// PDF output

bool ReportGenerator::generatePDF(const CalculationRun& run, const QString& filePath, ExistingFile existing)
{
    return generatePDF(run.report, filePath, run.database, run.serviceOverhead, existing);
}

bool ReportGenerator::generatePDF(const CalculationReport& report, const QString& filePath,
                                  const DatabaseConfig& dbConfig, int serviceOverhead, ExistingFile existing)
{
    // Cleared before the first check, so that after a refusal writtenFilePath does not name the
    // report of an earlier call.
    writtenPath.clear();
    // Gives false so that each check can report and leave in one return statement.
    const auto fail = [this, &filePath](const QString& logText, const char* reason) {
        reportFailure(logText, reasonText(reason), filePath);
        return false;
    };
    try {
        // validateFilePath and validateReport would refuse these cases as well, but the path
        // checks would then show the general kBadPath reason. Testing first gives the box the
        // exact reason and the log its own line.
        if (filePath.isEmpty())
            return fail(QStringLiteral("Имя файла пустое"), kNoPath);
        if (filePath.size() > kMaxPathLength)
            return fail(QStringLiteral("Имя файла слишком длинное"), kPathTooLong);
        if (report.results.empty())
            return fail(QStringLiteral("Результаты не могут быть пустыми"), kBadReport);
        if (report.version.empty())
            return fail(QStringLiteral("Версия не может быть пустой"), kBadReport);
        if (!validateFilePath(filePath))
            return fail(QStringLiteral("Обнаружен неверный путь к файлу"), kBadPath);
        if (!validateReport(report))
            return fail(QStringLiteral("Не удалось выполнить проверку отчета"), kBadReport);
        // The report is checked above; generateHTML would show a second box.
        const QString html = assembleDocument(report, dbConfig, serviceOverhead);
        if (!validateContent(html))
            return fail(QStringLiteral("Сгенерированный HTML-контент является недопустимым"), kBadDocument);

        // The title is used for the PDF's metadata only; it does not change the HTML, which is
        // already assembled.
        const bool written =
            generatePDFFromHtml(html, filePath, reportTitle(QString::fromStdString(report.version), projectName), existing);
        // A false here was already shown to the user by generatePDFFromHtml, so this adds a log
        // line and no second box. The success line names writtenPath, since a numbered report may
        // differ from filePath.
        if (written)
            qInfo().noquote() << "Успешно сгенерирован отчет в формате PDF:" << writtenPath;
        else
            qCritical() << "Не удалось создать PDF-файл из HTML";
        return written;
    } catch (const std::exception& error) {
        return fail(QStringLiteral("Исключение в generatePDF: ") + QString::fromUtf8(error.what()), kUnexpected);
    } catch (...) {
        return fail(QStringLiteral("Неизвестное исключение в generatePDF"), kUnexpected);
    }
}

bool ReportGenerator::generatePDFFromHtml(const QString& html, const QString& filePath, const QString& title,
                                          ExistingFile existing)
{
    // Repeated here because this method can also be called directly, without generatePDF.
    writtenPath.clear();
    // Everything is printed into this file first; the target itself is only
    // ever given a complete, checked file.
    QString tempPath;
    // tempPath is captured by reference, so the lambda sees the name it gets later; until then it
    // is empty and the cleanup does nothing. The file is removed before the report, so no partial
    // file lies around while a box waits for the user.
    const auto fail = [this, &tempPath](const QString& logText, const QString& reason, const QString& path) {
        cleanupTempFile(tempPath);
        reportFailure(logText, reason, path);
        return false;
    };
    try {
        if (html.isEmpty())
            return fail(QStringLiteral("HTML-содержимое пустое"), reasonText(kBadDocument), filePath);
        // Only a test: the document keeps its head, which the cleaning strips.
        if (sanitizeHtmlContent(html).isEmpty())
            return fail(QStringLiteral("После очистки HTML-код стал пустым"), reasonText(kBadDocument), filePath);
        if (filePath.isEmpty())
            return fail(QStringLiteral("Имя файла пустое"), reasonText(kNoPath), filePath);
        if (!validateFilePath(filePath))
            return fail(QStringLiteral("Не удалось проверить путь к файлу: ") + filePath, reasonText(kBadPath),
                        filePath);

        // Numbered reports go to the first free name; whatever is already
        // there is never opened.
        const bool numbered = existing == ExistingFile::KeepAndNumber;
        // With name.pdf and name_2.pdf present, a numbered report starts at 3. Replace stays at
        // number 1, which stands for the name without a suffix.
        int number = numbered ? firstFreeNumber(filePath) : 1;
        if (number == 0)
            return fail(QStringLiteral("Все имена отчетов заняты: ") + filePath, reasonText(kNoFreeName), filePath);
        QString target = ReportFileGuard::numberedPath(filePath, number);
        // Comes before anything opens the target: opening a FIFO for writing would block until
        // some process reads from it.
        if (!ReportFileGuard::isUsableTarget(target))
            return fail(QStringLiteral("Не удается открыть файл для записи: ") + target, reasonText(kNotAFile),
                        target);

        QDir folder = QFileInfo(target).dir();
        const QString folderPath = folder.absolutePath();
        // The folder is created only now, after the name and target checks, so a report refused by
        // them leaves no new folder behind.
        if (!folder.exists() && !ReportFileGuard::createFolder(folderPath))
            return fail(QStringLiteral("Не удается создать каталог: ") + folderPath, reasonText(kNoFolder),
                        folderPath);
        // The probe runs only when this test has failed, and supplies the errno whose text is
        // added to the reason.
        if (!QFileInfo(folderPath).isWritable())
            return fail(QStringLiteral("Нет разрешения на запись в: ") + folderPath,
                        withError(kFolderNotWritable, PrivateFiles::probeFolderWrite(folderPath)), folderPath);
        // A numbered name is never opened before the report is put there: a
        // file that appears at it meanwhile may even be a FIFO.
        if (numbered ? PrivateFiles::probeFolderWrite(folderPath) != 0 : !probeWritable(target))
            return fail(QStringLiteral("Не удается открыть файл для записи: ") + target,
                        reasonText(kFileNotWritable), target);

        // Runs before this report's own temporary file exists, so that file cannot be among the
        // ones removed.
        ReportFileGuard::removeStaleParts(folderPath);
        tempPath = createTempFileNextTo(target);
        if (tempPath.isEmpty()) {
            qWarning().noquote() << "Не удается создать временный файл рядом с:" << target;
            return fail(QStringLiteral("Не удалось создать PDF-файл: ") + target, reasonText(kNoTempFile), target);
        }

        // Declared outside the block because the printer lives only inside it. The printer is
        // destroyed at the closing brace, so the checks below look at the file after the printer
        // is done with it.
        bool printerFailed = false;
        {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(tempPath);
            printer.setPageOrientation(QPageLayout::Landscape);
            printer.setPageSize(QPageSize(QPageSize::A4));
            // Left, top, right and bottom in millimetres: of the 297 by 210 of a landscape A4
            // sheet, 293 by 202 remain.
            printer.setPageMargins(QMarginsF(2, 4, 2, 4), QPageLayout::Millimeter);
            printer.setDocName(title);
            printer.setCreator(kCreator);
            // Laid out on the printer's page from the start, then paged.
            QTextDocument document;
            ReportPaginator paginator(document, printer);
            document.setHtml(html);
            paginator.paginate();
            // The printer's state is asked as well, so an error it noted counts even when print
            // reported success.
            printerFailed = !paginator.print() || printer.printerState() == QPrinter::Error;
        }

        const QFileInfo printed(tempPath);
        // The cheap tests come first; the trailer is read only from a file that exists and is not
        // empty. The message names the target, as the temporary name would mean nothing to the
        // user.
        if (printerFailed || !printed.exists() || printed.size() == 0 || !endsWithPdfTrailer(tempPath))
            return fail(QStringLiteral("Не удалось создать PDF-файл: ") + target, reasonText(kPrintFailed), target);
        // Set before the move, so the report is limited to its owner from the moment it appears
        // under its final name.
        QFile::setPermissions(tempPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        int error = 0;
        if (!numbered) {
            error = replaceFile(tempPath, target);
            if (error != 0)
                qWarning().noquote() << "Не удается заменить файл:" << target;
        } else {
            // Another instance may have taken the name meanwhile: then the next free one.
            for (error = EEXIST; error == EEXIST && number != 0;
                 number = firstFreeNumber(filePath, number + 1)) {
                // error starts as EEXIST only to let the loop begin. If name_2.pdf is taken
                // between the search and the placing, the search goes on from 3. An error other
                // than EEXIST ends the loop, since another name would not help.
                target = ReportFileGuard::numberedPath(filePath, number);
                // Called for each attempt, after the name is chosen and before it is taken, so a
                // file that the seam creates is met by the placing below.
                if (placementSeam())
                    placementSeam()(target);
                error = PrivateFiles::placeWithoutReplacing(tempPath, target);
                if (error == 0)
                    break;
            }
            // EEXIST can remain here only if the search returned 0, that is, if the numbers ran
            // out. Other errors fall through to the check shared with Replace.
            if (error == EEXIST)
                return fail(QStringLiteral("Все имена отчетов заняты: ") + filePath, reasonText(kNoFreeName),
                            filePath);
        }
        if (error != 0)
            return fail(QStringLiteral("Не удалось создать PDF-файл: ") + target, withError(kNotPlaced, error),
                        target);
        // The report now belongs to the target path; an empty tempPath keeps a later cleanup from
        // touching it.
        tempPath.clear();
        writtenPath = target;
        return true;
    } catch (const std::exception& error) {
        return fail(QStringLiteral("Исключение при создании PDF-файла: ") + QString::fromUtf8(error.what()),
                    reasonText(kUnexpected), filePath);
    } catch (...) {
        return fail(QStringLiteral("Неизвестное исключение при генерации PDF из HTML"), reasonText(kUnexpected),
                    filePath);
    }
}

void ReportGenerator::cleanupTempFile(const QString& filePath) const
{
    // A file that is already gone counts as cleaned up, so neither case writes a warning.
    if (filePath.isEmpty() || !QFile::exists(filePath))
        return;
    if (!QFile::remove(filePath))
        qWarning().noquote() << "Не удалось очистить временный файл:" << filePath;
}

// Shows the caller's own text without a reason or path, where reportFailure has a fixed text and
// puts both into the detail.
void ReportGenerator::showCriticalErrorMessage(const QString& logText, const QString& userText)
{
    qCritical().noquote() << logText;
    showFailure(getParent(), errorTitle(), userText, QString());
}

void ReportGenerator::showFailure(QWidget* parent, const QString& title, const QString& userText,
                                  const QString& detail)
{
    if (failureOutput == FailureOutput::MessageBox) {
        showCriticalBox(parent, title, userText, detail);
        return;
    }
    // Has the form of ReportFailure::oneLine: a detail of two lines, reason and path, ends up
    // within one pair of brackets. replace works in place, so it is given a copy of the const
    // detail.
    QString line = title + QStringLiteral(": ") + userText;
    if (!detail.isEmpty())
        line += QStringLiteral(" (") + QString(detail).replace(QLatin1Char('\n'), QLatin1Char(' ')) + QLatin1Char(')');
    // Written as UTF-8 whatever the locale. The temporary byte array lives until fputs returns, so
    // its pointer stays valid for the call.
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stderr);
    std::fflush(stderr);
}

void ReportGenerator::reportFailure(const QString& logText, const QString& reason, const QString& path)
{
    qCritical().noquote() << logText;
    // Both values go into one arg call, which fills the markers in a single pass. With two chained
    // calls, a "%2" inside the reason would be taken for the marker of the path.
    const QString detail = path.isEmpty()
        ? QCoreApplication::translate("ReportGenerator", "Причина: %1.").arg(reason)
        : QCoreApplication::translate("ReportGenerator", "Причина: %1.\nПуть: %2").arg(reason, path);
    showFailure(getParent(), errorTitle(), errorText(), detail);
}

QWidget* ReportGenerator::getParent() const
{
    // With no active window this is null, and the box then opens without a parent.
    return QApplication::activeWindow();
}
