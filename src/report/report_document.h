#pragma once

// The detailed report as an HTML document: the parameters a finished run
// used, each source's data types, steps and results, and the totals. It
// opens no file and shows nothing; ReportPdfWriter prints it.

#include "core/memory_calculator.h"
#include "core/sizing_inputs.h"
#include "report/report_failure.h"

#include <QString>

#include <string>
#include <utility>
#include <vector>

class ReportDocument {
public:
    // The project the first page names ("Проект: …"); empty for none.
    void setProjectName(const QString& name) { projectName_ = name; }
    const QString& projectName() const { return projectName_; }

    // Where the run's settings came from ("из проекта", …), shown under the
    // creation line; empty for none.
    void setSettingsNote(const QString& note) { settingsNote_ = note; }

    // Where generateHTML reports a report it refuses; without one, the log only.
    void setFailureHandler(ReportFailureHandler handler) { onFailure_ = std::move(handler); }

    // The report's heading: "Расчет памяти для версии 4X", and the project's
    // name after it when one is given.
    static QString reportTitle(const QString& version, const QString& projectName = QString());

    // The whole document of a run with the database parameters, interval
    // class and settings it used; an empty string after a failure.
    QString generateHTML(const CalculationRun& run) const;
    QString generateHTML(const CalculationReport& report, const DatabaseConfig& dbConfig, int serviceOverhead) const;

    // The document of a report already checked; no check, no failure.
    QString assembleDocument(const CalculationReport& report, const DatabaseConfig& dbConfig,
                             int serviceOverhead) const;

    // A report the document can show: a version, 1 to 10000 named results of
    // finite, non-negative sizes and a positive finite total. Logs the first fault.
    static bool validateReport(const CalculationReport& report);

    // Document frame.
    static QString createHTMLHeader();
    static QString createSectionDivider();
    static QString createHTMLFooter();

    // Document parts.
    QString createParametersTable(const QString& version, const std::vector<SourceConfig>& sources,
                                  const DatabaseConfig& dbConfig, int serviceOverhead) const;
    QString generateSourcesContent(const CalculationReport& report) const;
    QString createSourceParametersTable(const SourceConfig& source, bool showRedundancy, bool showAlarms) const;
    QString createDataTypesTable(const std::vector<DataTypeInfo>& dataTypes) const;
    QString createSteps(const std::vector<CalculationStep>& steps) const;
    QString createResultsTable(const std::vector<MemoryResult>& results, double totalSize) const;
    QString createGeneralResultsTable(const CalculationReport& report) const;

    // "< ~250 мс" and the like for interval classes 2 to 5.
    static QString frequencyToString(int intervalClass);
    // The text a step or result is shown with, in the interface's language,
    // found by its figure id; a record without one keeps its own text.
    static QString displayText(const CalculationStep& step);
    static QString displayText(const MemoryResult& result);

private:
    QString projectName_;
    QString settingsNote_;
    ReportFailureHandler onFailure_;
};
