#pragma once

// Prints a report to an A4 landscape PDF file (margins 2 mm at the sides,
// 4 mm at top and bottom), checked first and put in place only when complete.
// Every failure is logged and handed to the failure handler once.

#include "core/memory_calculator.h"
#include "core/sizing_inputs.h"
#include "report/report_document.h"
#include "report/report_failure.h"

#include <QString>

#include <functional>
#include <utility>

// What becomes of a file that already is where a report goes.
enum class ExistingFile {
    // An explicit path: the complete new report replaces it in one step.
    Replace,
    // A generated name: nothing is ever replaced; the report takes the first
    // free name of "name.pdf", "name_2.pdf", "name_3.pdf", … (up to _999),
    // also against a file another instance puts there meanwhile.
    KeepAndNumber,
};

class ReportPdfWriter {
public:
    // Called with the chosen name right before the finished file is put
    // there; lets a test create that file in the last moment.
    using PlacementSeam = std::function<void(const QString& chosenPath)>;

    // Where failures go: the fixed title and text, the reason (in the
    // interface's language) and the path as detail. Without one, the log only.
    void setFailureHandler(ReportFailureHandler handler) { onFailure_ = std::move(handler); }

    // The project the first page and the PDF's title name; empty for none.
    void setProjectName(const QString& name) { document_.setProjectName(name); }
    // The capacities the first page's verdict checks the run against.
    void setPlanSettings(const PlanSettings& plan) { document_.setPlanSettings(plan); }
    // Where the run's settings came from, under the first page's creation line.
    void setSettingsNote(const QString& note) { document_.setSettingsNote(note); }

    // Prints a finished run with the database parameters, interval class and
    // settings that run used, never what the tabs show now.
    bool write(const CalculationRun& run, const QString& filePath, ExistingFile existing = ExistingFile::Replace);

    // Checks path and report, builds the document and prints it to filePath.
    bool write(const CalculationReport& report, const QString& filePath, const DatabaseConfig& dbConfig,
               int serviceOverhead, ExistingFile existing = ExistingFile::Replace);

    // Prints a finished document, title as the PDF's Title. An existing file
    // at filePath is replaced only by a complete new one (Replace) or kept
    // and the report numbered (KeepAndNumber).
    bool writeHtml(const QString& html, const QString& filePath, const QString& title = QString(),
                   ExistingFile existing = ExistingFile::Replace);

    // The file the last successful write wrote (with KeepAndNumber perhaps a
    // numbered one); empty after a failure.
    QString writtenFilePath() const { return writtenPath_; }

    // Replaces the seam for every writer; an empty function removes it.
    static void setPlacementSeam(PlacementSeam seam);

    // Removes a partly written output file; a failed removal is only logged.
    static void cleanupTempFile(const QString& filePath);

private:
    // Logs logText and hands the failure with its reason and path on; false.
    bool reportFailure(const QString& logText, const QString& reason, const QString& path);

    ReportDocument document_;
    // The outline, contents and heads of the document write() hands to writeHtml().
    ReportNavigation navigation_;
    ReportFailureHandler onFailure_;
    QString writtenPath_;
};
