#pragma once

#include "memory_calculator.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QTextEdit;

// The results panel of the main window: a one-line summary of the last
// calculation, and the copy of its detailed report that the report button
// and a language switch ask for again.
class ReportSection : public QWidget {
    Q_OBJECT
public:
    explicit ReportSection(QWidget* parent = nullptr);
    ~ReportSection() override;

    // Shows every result with its size and their sum; plain English text.
    void displayResults(const std::vector<MemoryResult>& results, const QString& title);

    // Keeps a copy of the report and shows its total in MB (and GB from 1024 MB).
    void displayDetailedResults(const CalculationReport& report);
    // Shows nothing and forgets the last report (a new or opened project).
    void clearResults();

signals:
    void generateDetailedReportRequested(const CalculationReport& report);

public slots:
    // Hands the stored report back; does nothing before the first report.
    void onGenerateDetailedReport();
    void retranslateUI();

private:
    void setupUI();
    QString formatDetailedOutput(const CalculationReport& report) const;

    QTextEdit* resultDisplay = nullptr;
    std::unique_ptr<CalculationReport> lastReport;
};
