#pragma once

// The detailed report as an HTML document. Its first page answers: the
// server's disk and RAM, the format's total and what it adds, the run's
// scale and settings, the headroom against the plan's capacities and one
// table of the sources; then the parameters, each source's data types,
// steps and results, and the totals. It opens no file and shows nothing;
// ReportPdfWriter prints it.

#include "core/memory_calculator.h"
#include "core/plan_settings.h"
#include "core/sizing_inputs.h"
#include "core/sizing_summary.h"
#include "report/report_failure.h"
#include "report/report_navigation.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <string>
#include <utility>
#include <vector>

class ReportDocument {
public:
    // The project the first page names ("Проект: …"); empty for none.
    void setProjectName(const QString& name) { projectName_ = name; }
    const QString& projectName() const { return projectName_; }

    // The capacities the first page checks disk and RAM against; none set: no verdict.
    void setPlanSettings(const PlanSettings& plan) { plan_ = plan; }
    const PlanSettings& planSettings() const { return plan_; }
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

    // The run a report-only caller describes: the format from the version,
    // no inputs.
    static CalculationRun runOf(const CalculationReport& report, const DatabaseConfig& dbConfig,
                                int serviceOverhead);

    // The document of a run already checked; no check, no failure. The
    // report-only form knows the format from the report's version and the
    // settings from its records.
    // With navigation, also the headings the outline, the contents and the
    // running heads find by their anchors.
    QString assembleDocument(const CalculationRun& run, ReportNavigation* navigation = nullptr) const;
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
    // The first page's summary: disk, RAM, total and what it adds, scale,
    // depth and settings, the headroom verdict and the notes on units and rounding.
    QString createSummary(const CalculationRun& run, const FormatSummary& summary) const;
    // One row per source: number, signals, records per second, disk, RAM; the run's totals below.
    QString createSourcesTable(const FormatSummary& summary) const;
    // Disk and RAM of the server, as the last page repeats them.
    QString createServerTable(const FormatSummary& summary) const;
    QString createParametersTable(const QString& version, const std::vector<SourceConfig>& sources,
                                  const DatabaseConfig& dbConfig, int serviceOverhead) const;
    // Every source after the one before; with navigation, each source and its steps as entries.
    QString generateSourcesContent(const CalculationReport& report, ReportNavigation* navigation = nullptr) const;
    QString createSourceParametersTable(const SourceConfig& source, bool showRedundancy, bool showAlarms) const;
    QString createDataTypesTable(const std::vector<DataTypeInfo>& dataTypes) const;
    // With navigation, each step heading gets an anchor and an entry under source sourceNumber.
    QString createSteps(const std::vector<CalculationStep>& steps, ReportNavigation* navigation = nullptr,
                        int sourceNumber = 0) const;
    // The contents: every listed entry with its page (a placeholder until the pages are known), in columns.
    QString createContentsTable(const ReportNavigation& navigation) const;
    QString createResultsTable(const std::vector<MemoryResult>& results, double totalSize) const;
    QString createGeneralResultsTable(const CalculationReport& report) const;

    // "< ~250 мс" and the like for interval classes 2 to 5.
    static QString frequencyToString(int intervalClass);
    // The text a step or result is shown with, in the interface's language,
    // found by its figure id; a record without one keeps its own text.
    static QString displayText(const CalculationStep& step);
    static QString displayText(const MemoryResult& result);

private:
    // Names with their sizes in MB, the total below them; a column of
    // approximations in one unit where the sizes reach a GB.
    QString sizesTable(const QStringList& headers, const QVector<QPair<QString, double>>& rows, double total) const;

    QString projectName_;
    PlanSettings plan_;
    QString settingsNote_;
    ReportFailureHandler onFailure_;
};
