/*
 * Turns a calculation report into a checked HTML document and prints that to a PDF file, telling
 * the user about failures in message boxes. A report passes the path and report checks, is
 * assembled into HTML, is checked again as text, and then goes to the printing step. That step
 * prints into a hidden part file beside the target and renames it over the target once it is known
 * to be complete, so a failed print leaves an existing report as it was. Exceptions raised while
 * printing are caught there and become a false result.
 */
#include "report_generator.h"

#include "report_file_guard.h"
#include "report_paginator.h"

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

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <utility>

namespace {

// A box opened while the caller shows a busy cursor would otherwise sit
// under the hourglass; the user must see that the program waits for them.
QMessageBox::StandardButton showCriticalBox(QWidget* parent, const QString& title, const QString& text)
{
    // Read before the arrow is pushed: Qt keeps override cursors on a stack, so afterwards there
    // would be one in any case. The push and the restore must stay paired, or the caller's busy
    // cursor would be lost or the arrow would remain.
    const bool busy = QGuiApplication::overrideCursor() != nullptr;
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const QMessageBox::StandardButton answer = QMessageBox::critical(parent, title, text, QMessageBox::Ok);
    if (busy)
        QGuiApplication::restoreOverrideCursor();
    return answer;
}

// The limits are inclusive: a path of 4096 characters passes and one of 4097 fails. Lengths of
// QString count UTF-16 units, not bytes, so 104857600 units of HTML take about 200 MiB in memory.
constexpr int kMaxPathLength = 4096;
constexpr std::size_t kMaxResults = 10000;
constexpr int kMaxHtmlLength = 100 * 1024 * 1024;

// The PDF's Creator: the program and its version.
const QString kCreator = QStringLiteral("LumetraCalculator 1.0.0.0");

// Translated at the time of the call rather than kept in a constant, so the text follows the
// translator installed at that moment.
QString errorTitle()
{
    return QCoreApplication::translate("ReportGenerator", "Критическая ошибка");
}

QString errorText()
{
    return QCoreApplication::translate("ReportGenerator", "Ошибка при генерации PDF отчета.");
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
    // NewOnly makes the open fail when the file exists, so the removal below can only hit a file
    // that this call created.
    QFile created(filePath);
    if (created.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        created.close();
        created.remove();
        return true;
    }
    QFile existing(filePath);
    // Append keeps the old content: WriteOnly alone would truncate the file, and the previous
    // report would be gone before the new one is printed.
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
    // Qt replaces the XXXXXX with characters that make the name unique. The fixed start and the
    // .part ending must match the pattern in ReportFileGuard::removeStaleParts, or parts left by a
    // crash would stay in the folder.
    QTemporaryFile temp(QFileInfo(filePath).absolutePath() + QStringLiteral("/.LumetraCalcReport-XXXXXX.part"));
    // The object dies when this function returns; with auto-removal on, it would take the file
    // with it. From here on the caller owns the file and has to rename or remove it.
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
    // The marker stands at the very end of a PDF, so the tail is enough. For a file of 1000 bytes
    // the read starts at 936; one of 64 bytes or less is read from its beginning.
    const qint64 tailLength = 64;
    if (file.size() > tailLength && !file.seek(file.size() - tailLength))
        return false;
    return file.read(tailLength).contains("%%EOF");
}

// Puts the finished file in place in one step: either the old report or the
// new one is at the target, never a mixture.
bool replaceFile(const QString& from, const QString& to)
{
    // QFile::rename refuses when the target exists, while the POSIX call replaces it atomically.
    // Both paths must be on the same file system.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

ReportGenerator::ReportGenerator(std::shared_ptr<IDialogHandler> handler)
    : dialogHandler(std::move(handler))
{
}

void ReportGenerator::setDialogHandler(std::shared_ptr<IDialogHandler> handler)
{
    dialogHandler = std::move(handler);
}

// ---------------------------------------------------------------------------
// Checked document

QString ReportGenerator::generateHTML(const CalculationRun& run)
{
    return generateHTML(run.report, run.database, run.serviceOverhead);
}

QString ReportGenerator::generateHTML(const CalculationReport& report, const DatabaseConfig& dbConfig,
                                      int serviceOverhead)
{
    // Failed checks are thrown so that one handler shows the box, logs the reason and returns an
    // empty string. Other exception types pass through to the caller; generatePDF catches them and
    // recognises the empty string through validateContent.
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
        showCriticalBox(nullptr, QStringLiteral("Критическая ошибка"),
                              QStringLiteral("Ошибка при генерации PDF отчета."));
        qCritical().noquote() << "Не удалось создать HTML (ошибка в generateHTML()):" << QString::fromUtf8(error.what());
        return QString();
    }
}

// ---------------------------------------------------------------------------
// Checks

bool ReportGenerator::validateFilePath(const QString& filePath)
{
    if (filePath.isEmpty()) {
        qDebug() << "Путь к файлу пуст";
        return false;
    }
    if (filePath.size() > kMaxPathLength) {
        qDebug() << "Слишком длинный путь к файлу:" << filePath.size();
        return false;
    }
    // Case does not matter here, so "Report.PDF" passes.
    if (!filePath.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        qDebug().noquote() << "Неверное расширение файла, ожидается .pdf" << filePath;
        return false;
    }
    // The slash is missing from this set because it separates folders. "/tmp/a?.pdf" fails on the
    // question mark.
    for (const QChar character : QStringLiteral("<>|?*\"\\")) {
        if (filePath.contains(character)) {
            qDebug().noquote() << "Недопустимый символ в пути к файлу:" << QString(character);
            return false;
        }
    }
    return true;
}

// Stops at the first problem and writes it to the debug log; showing a message is left to the
// callers. The limit on the count is tested before the loop, so an oversized report is not walked
// through.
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
    if (report.results.size() > kMaxResults) {
        qDebug() << "Слишком много результатов:" << report.results.size();
        return false;
    }
    for (std::size_t i = 0; i < report.results.size(); ++i) {
        const MemoryResult& result = report.results[i];
        if (!isValidNumber(result.value)) {
            qDebug() << "Недопустимый размер в результате" << i;
            return false;
        }
        // Zero is accepted for a single result, although the total below must be greater than
        // zero.
        if (result.value < 0) {
            qDebug() << "Отрицательный размер в результате" << i;
            return false;
        }
        if (result.name.empty()) {
            qDebug() << "Пустое имя модуля в результате" << i;
            return false;
        }
    }
    // Comparisons with NaN are false, so a NaN total gets past this test and needs the one below.
    // Negative infinity already ends here, which leaves positive infinity for the last check.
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
    if (html.size() > kMaxHtmlLength) {
        qDebug() << "HTML слишком большой:" << html.size();
        return false;
    }
    // Either opening is enough, but the comparison is case-sensitive: a document starting with
    // "<!doctype" passes only if it also contains "<html".
    if (!html.contains(QLatin1String("<!DOCTYPE")) && !html.contains(QLatin1String("<html"))) {
        qDebug() << "Недопустимая структура HTML";
        return false;
    }
    if (!html.contains(QLatin1String("</html>"))) {
        qDebug() << "Отсутствует закрывающий html-тег";
        return false;
    }
    return true;
}

QString ReportGenerator::sanitizeHtmlContent(const QString& html)
{
    QString cleaned = html;
    // Removes the opening and closing tags but keeps what stands between them: "<form>a</form>"
    // becomes "a".
    for (const char* tag : kUnsafeTags) {
        const QRegularExpression pattern(QStringLiteral("</?%1[^>]*>").arg(QLatin1String(tag)),
                                         QRegularExpression::CaseInsensitiveOption);
        cleaned.remove(pattern);
    }
    // Takes out the name and the equals sign, with spaces between them, and leaves the value:
    // onclick = "x" becomes "x" in its quotes.
    for (const char* attribute : kUnsafeAttributes) {
        const QRegularExpression pattern(QLatin1String(attribute) + QStringLiteral("\\s*="),
                                         QRegularExpression::CaseInsensitiveOption);
        cleaned.remove(pattern);
    }
    return cleaned;
}

// ---------------------------------------------------------------------------
// PDF output

bool ReportGenerator::generatePDF(const CalculationRun& run, const QString& filePath)
{
    return generatePDF(run.report, filePath, run.database, run.serviceOverhead);
}

bool ReportGenerator::generatePDF(const CalculationReport& report, const QString& filePath,
                                  const DatabaseConfig& dbConfig, int serviceOverhead)
{
    try {
        const QString userText = errorText();
        // These four tests come before the full validators, which cover the same cases, because
        // the validators write their reason to the debug log alone. Here the reason reaches the
        // critical log and the user gets a box.
        if (filePath.isEmpty()) {
            showCriticalErrorMessage(QStringLiteral("Имя файла пустое"), userText);
            return false;
        }
        if (filePath.size() > kMaxPathLength) {
            showCriticalErrorMessage(QStringLiteral("Имя файла слишком длинное"), userText);
            return false;
        }
        if (report.results.empty()) {
            showCriticalErrorMessage(QStringLiteral("Результаты не могут быть пустыми"), userText);
            return false;
        }
        if (report.version.empty()) {
            showCriticalErrorMessage(QStringLiteral("Версия не может быть пустой"), userText);
            return false;
        }
        // Empty and overlong paths are already handled, so a failure here means the extension or a
        // forbidden character.
        if (!validateFilePath(filePath)) {
            showCriticalErrorMessage(QStringLiteral("Обнаружен неверный путь к файлу"), userText);
            return false;
        }
        if (!validateReport(report)) {
            showCriticalErrorMessage(QStringLiteral("Не удалось выполнить проверку отчета"), userText);
            return false;
        }
        // Empty when assembling the document failed, which the content check below turns into a
        // false result.
        const QString html = generateHTML(report, dbConfig, serviceOverhead);
        if (!validateContent(html)) {
            showCriticalErrorMessage(QStringLiteral("Сгенерированный HTML-контент является недопустимым"), userText);
            return false;
        }

        const bool written = generatePDFFromHtml(html, filePath, reportTitle(QString::fromStdString(report.version)));
        if (written)
            qInfo().noquote() << "Успешно сгенерирован отчет в формате PDF:" << filePath;
        else
            qCritical() << "Не удалось создать PDF-файл из HTML";
        return written;
    } catch (const std::exception& error) {
        qCritical().noquote() << "Исключение в generatePDF:" << QString::fromUtf8(error.what());
        showCriticalBox(getParent(), errorTitle(), errorText());
        return false;
    } catch (...) {
        showCriticalErrorMessage(QStringLiteral("Неизвестное исключение в generatePDF"), errorText());
        return false;
    }
}

bool ReportGenerator::generatePDFFromHtml(const QString& html, const QString& filePath, const QString& title)
{
    // Everything is printed into this file first; the target itself is only
    // ever replaced by a complete, checked file.
    QString tempPath;
    // The temporary path is declared outside the try block so that both handlers can see it. It is
    // still empty if the exception came before the part file was made, and cleanupTempFile then
    // does nothing.
    try {
        const QString userText = errorText();
        if (html.isEmpty()) {
            showCriticalErrorMessage(QStringLiteral("HTML-содержимое пустое"), userText);
            return false;
        }
        // Only a test: the document keeps its head, which the cleaning strips.
        if (sanitizeHtmlContent(html).isEmpty()) {
            showCriticalErrorMessage(QStringLiteral("После очистки HTML-код стал пустым"), userText);
            return false;
        }
        if (filePath.isEmpty()) {
            showCriticalErrorMessage(QStringLiteral("Имя файла пустое"), userText);
            return false;
        }
        if (!validateFilePath(filePath)) {
            showCriticalErrorMessage(QStringLiteral("Не удалось проверить путь к файлу: ") + filePath, userText);
            return false;
        }
        // Comes before the folder is created and the file is probed, so that neither happens for a
        // target that is a folder or a device.
        if (!ReportFileGuard::isUsableTarget(filePath)) {
            showCriticalErrorMessage(QStringLiteral("Не удается открыть файл для записи: ") + filePath, userText);
            return false;
        }

        // The folder must exist and be writable, since the part file is created in it and the
        // final rename changes its entries, not just the target file.
        QDir folder = QFileInfo(filePath).dir();
        const QString folderPath = folder.absolutePath();
        const auto reportFolderProblem = [this, &folderPath, &userText](const QString& reason) {
            const QString logText = reason + QStringLiteral(" ") + folderPath;
            qDebug().noquote() << logText;
            showCriticalBox(nullptr, errorTitle(), userText);
            showCriticalErrorMessage(logText, userText);
        };
        if (!folder.exists() && !ReportFileGuard::createFolder(folderPath)) {
            reportFolderProblem(QStringLiteral("Не удается создать каталог:"));
            return false;
        }
        if (!QFileInfo(folderPath).isWritable()) {
            reportFolderProblem(QStringLiteral("Нет разрешения на запись в:"));
            return false;
        }
        // Needs the folder to exist, hence its place after the folder checks. Running it before
        // the printing reports an unwritable target without first laying out the whole document.
        if (!probeWritable(filePath)) {
            showCriticalErrorMessage(QStringLiteral("Не удается открыть файл для записи: ") + filePath, userText);
            return false;
        }

        ReportFileGuard::removeStaleParts(folderPath);
        // From this point every failure path has to clean up this file, as nothing removes it
        // automatically.
        tempPath = createTempFileNextTo(filePath);
        if (tempPath.isEmpty()) {
            qWarning().noquote() << "Не удается создать временный файл рядом с:" << filePath;
            showCriticalErrorMessage(QStringLiteral("Не удалось создать PDF-файл: ") + filePath, userText);
            return false;
        }

        bool printerFailed = false;
        {
            // The inner block destroys the paginator, the document and the printer, in that order,
            // before the file is examined. The printer has to outlive the paginator that was given
            // a reference to it.
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(tempPath);
            printer.setPageOrientation(QPageLayout::Landscape);
            printer.setPageSize(QPageSize(QPageSize::A4));
            printer.setPageMargins(QMarginsF(2, 4, 2, 4), QPageLayout::Millimeter);
            printer.setDocName(title);
            printer.setCreator(kCreator);
            // Laid out on the printer's page from the start, then paged.
            QTextDocument document;
            // Set up before the HTML is loaded, so the document already has its page when the text
            // arrives.
            ReportPaginator paginator(document, printer);
            document.setHtml(html);
            paginator.paginate();
            printerFailed = !paginator.print() || printer.printerState() == QPrinter::Error;
        }

        const QFileInfo printed(tempPath);
        // The printer's own state is not taken as proof: the file must also exist, hold data and
        // end with the trailer. Otherwise the part is dropped and the target stays untouched.
        if (printerFailed || !printed.exists() || printed.size() == 0 || !endsWithPdfTrailer(tempPath)) {
            cleanupTempFile(tempPath);
            showCriticalErrorMessage(QStringLiteral("Не удалось создать PDF-файл: ") + filePath, userText);
            return false;
        }
        // Done before the rename because the mode moves along with the file; the report appears
        // under its final name with read and write access for the owner alone.
        QFile::setPermissions(tempPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (!replaceFile(tempPath, filePath)) {
            qWarning().noquote() << "Не удается заменить файл:" << filePath;
            cleanupTempFile(tempPath);
            showCriticalErrorMessage(QStringLiteral("Не удалось создать PDF-файл: ") + filePath, userText);
            return false;
        }
        return true;
    } catch (const std::exception& error) {
        qCritical().noquote() << "Исключение при создании PDF-файла:" << QString::fromUtf8(error.what());
        cleanupTempFile(tempPath);
        showCriticalBox(nullptr, errorTitle(), errorText());
        return false;
    } catch (...) {
        qCritical() << "Неизвестное исключение при генерации PDF из HTML";
        cleanupTempFile(tempPath);
        showCriticalErrorMessage(QStringLiteral("Неизвестное исключение при генерации PDF из HTML"), errorText());
        return false;
    }
}

// Accepts an empty path and a file that is already gone, so failure paths can call it without
// knowing how far the printing came. A failed removal is logged and does not change the caller's
// result.
void ReportGenerator::cleanupTempFile(const QString& filePath) const
{
    if (filePath.isEmpty() || !QFile::exists(filePath))
        return;
    if (!QFile::remove(filePath))
        qWarning().noquote() << "Не удалось очистить временный файл:" << filePath;
}

// Logs before opening the box, because the box blocks until the user closes it and the reason
// should be on record by then. The two texts are separate: the detail goes to the log, the general
// wording to the user.
void ReportGenerator::showCriticalErrorMessage(const QString& logText, const QString& userText)
{
    qCritical().noquote() << logText;
    showCriticalBox(getParent(), errorTitle(), userText);
}

QWidget* ReportGenerator::getParent() const
{
    // Null when none of the program's windows is active; the message box then opens without a
    // parent.
    return QApplication::activeWindow();
}
