#pragma once

#include "core/memory_calculator.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QTextEdit;

// The results panel of the main window: a one-line summary of the shown
// run, named with its format, and the copy of its detailed report that the
// report button and a language switch ask for again.
class ReportSection : public QWidget {
    Q_OBJECT
public:
    // Whether the shown figure still matches the inputs on screen.
    enum class RunState { Current, Outdated, Failed };

    explicit ReportSection(QWidget* parent = nullptr);
    ~ReportSection() override;

    // Shows every result with its size and their sum; plain English text.
    void displayResults(const std::vector<MemoryResult>& results, const QString& title);

    // Keeps a copy of the report and shows its format and total in MB (and
    // GB from 1024 MB, TB from 1 048 576 MB) as current.
    void displayDetailedResults(const CalculationReport& report);
    // Shows nothing and forgets the last report (a new or opened project).
    void clearResults();

    // Marks the shown figure: an outdated or failed one is muted and carries a note.
    void setRunState(RunState state);
    RunState runState() const { return state; }

signals:
    void generateDetailedReportRequested(const CalculationReport& report);

public slots:
    // Hands the stored report back; does nothing before the first report.
    void onGenerateDetailedReport();
    void retranslateUI();

protected:
    // A language switch renews the texts (retranslateUI).
    void changeEvent(QEvent* event) override;

private:
    void setupUI();
    void showStoredReport();
    QString formatDetailedOutput(const CalculationReport& report) const;
    QString formatTotal(double total) const;

    QTextEdit* resultDisplay = nullptr;
    std::unique_ptr<CalculationReport> lastReport;
    RunState state = RunState::Current;
};
