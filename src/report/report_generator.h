#pragma once

// Detailed report: turns a finished calculation report into an HTML document
// (report_document.cpp) and prints it to an A4 landscape PDF file
// (report_output.cpp).

#include "core/memory_calculator.h"
#include "core/sizing_inputs.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

// Message sink an owner may hand to the generator. The generator keeps it
// for its owner and reports through message boxes and the log itself.
class IDialogHandler {
public:
    virtual ~IDialogHandler() = default;

    virtual void showError(const QString& title, const QString& message) = 0;
    virtual void showInfo(const QString& title, const QString& message) = 0;
};

// What becomes of a file that already is where a report goes.
enum class ExistingFile {
    // An explicit path: the complete new report replaces it in one step.
    Replace,
    // A generated name: nothing is ever replaced; the report takes the first
    // free name of "name.pdf", "name_2.pdf", "name_3.pdf", … (up to _999),
    // also against a file another instance puts there meanwhile.
    KeepAndNumber,
};

class ReportGenerator {
public:
    // Called with the chosen name right before the finished file is put
    // there; lets a test create that file in the last moment.
    using PlacementSeam = std::function<void(const QString& chosenPath)>;

    explicit ReportGenerator(std::shared_ptr<IDialogHandler> handler = nullptr);

    void setDialogHandler(std::shared_ptr<IDialogHandler> handler);
    // The project the first page names ("Проект: …"); empty for none.
    void setProjectName(const QString& name) { projectName = name; }

    // Prints a finished run with the database parameters, interval class and
    // settings that run used, never what the tabs show now.
    bool generatePDF(const CalculationRun& run, const QString& filePath,
                     ExistingFile existing = ExistingFile::Replace);

    // Checks path and report, builds the document and prints it to filePath.
    // Every failure is logged, shown in one critical box with its fixed text,
    // the reason and the path as informative text, and gives false.
    bool generatePDF(const CalculationReport& report, const QString& filePath, const DatabaseConfig& dbConfig,
                     int serviceOverhead, ExistingFile existing = ExistingFile::Replace);

    // Prints a finished document, title as the PDF's Title. An existing file
    // at filePath is replaced only by a complete new one (Replace) or kept
    // and the report numbered (KeepAndNumber).
    bool generatePDFFromHtml(const QString& html, const QString& filePath, const QString& title = QString(),
                             ExistingFile existing = ExistingFile::Replace);

    // The file the last successful generatePDF* wrote (with KeepAndNumber
    // perhaps a numbered one); empty after a failure.
    QString writtenFilePath() const { return writtenPath; }

    // Replaces the seam for every generator; an empty function removes it.
    static void setPlacementSeam(PlacementSeam seam);

    // The report's heading: "Расчет памяти для версии 4X", and the project's
    // name after it when one is given.
    QString reportTitle(const QString& version, const QString& projectName = QString()) const;

    // The whole document, or an empty string after a failure.
    QString generateHTML(const CalculationReport& report, const DatabaseConfig& dbConfig, int serviceOverhead);
    QString generateHTML(const CalculationRun& run);

    // The document of a report already checked; no check, no box.
    QString assembleDocument(const CalculationReport& report, const DatabaseConfig& dbConfig,
                             int serviceOverhead) const;

    // Document frame.
    QString createHTMLHeader() const;
    QString createSectionDivider() const;
    QString createHTMLFooter() const;

    // Table pieces.
    QString openTable(const QString& cssClass, const QString& width) const;
    QString closeTable() const;
    QString openTableHeader() const;
    QString closeTableHeader() const;
    QString openTableBody() const;
    QString closeTableBody() const;
    QString createTableHeaderRow(const QStringList& headers, const QStringList& widths) const;
    QString createTableRow(const QStringList& cells, const QString& rowClass, const QStringList& cellClasses,
                           const QStringList& widths) const;

    // Text and numbers.
    static QString escapeHtml(const QString& text);
    static bool isValidNumber(double value);
    QString formatNumber(double value, int precision) const;
    // Records per second with the decimals a slow signal needs (at least two).
    QString formatFrequency(double value) const;
    QString formatMemorySize(double sizeMb, const QString& unit) const;
    QString frequencyToString(int intervalClass) const;

    // Document parts.
    QString createParametersTable(const QString& version, const std::vector<SourceConfig>& sources,
                                  const DatabaseConfig& dbConfig, int serviceOverhead) const;
    QString generateSourcesContent(const CalculationReport& report) const;
    QString createSourceParametersTable(const SourceConfig& source, bool showRedundancy, bool showAlarms) const;
    QString createDataTypesTable(const std::vector<DataTypeInfo>& dataTypes) const;
    QString createSteps(const std::vector<CalculationStep>& steps) const;
    QString createResultsTable(const std::vector<MemoryResult>& results, double totalSize) const;
    QString createGeneralResultsTable(const CalculationReport& report) const;
    // The heading of a step and the row name of a result in the interface's
    // language, found by the figure's id; a record without one keeps its text.
    QString displayText(const CalculationStep& step) const;
    QString displayText(const MemoryResult& result) const;

    // Checks.
    static bool validateFilePath(const QString& filePath);
    bool validateReport(const CalculationReport& report) const;
    bool validateContent(const QString& html) const;
    static QString sanitizeHtmlContent(const QString& html);

    // Removes a partly written output file; a failed removal is only logged.
    void cleanupTempFile(const QString& filePath) const;

    // Logs logText as critical and shows the modal critical box over getParent().
    void showCriticalErrorMessage(const QString& logText, const QString& userText);

    // Logs logText and shows the one failure box: its fixed title and text,
    // the reason (in the interface's language) and the path as informative text.
    void reportFailure(const QString& logText, const QString& reason, const QString& path);
    // Where failures are shown: a modal box (the window, the default), or
    // standard error with the reason, for a run without a window (the command line).
    enum class FailureOutput { MessageBox, StandardError };
    void setFailureOutput(FailureOutput output) { failureOutput = output; }

    // The application's active window; may be null.
    QWidget* getParent() const;

private:
    // The one place a failure is shown: the critical box with its detail, or
    // standard error.
    void showFailure(QWidget* parent, const QString& title, const QString& userText, const QString& detail);

    // Held for the owner only: the generator's own boxes must look the same
    // whoever owns it, so it never reports through the handler.
    std::shared_ptr<IDialogHandler> dialogHandler;
    QString writtenPath;
    QString projectName;
    FailureOutput failureOutput = FailureOutput::MessageBox;
};
