#pragma once

// Helpers shared by the bench programs.

#include "core/memory_calculator.h"
#include "proc_status.h"

#include <QString>

class CalculationTabBase;
class MainWindow;

namespace LumetraBench {

// Points HOME and the XDG folders at a fresh temporary folder, so a bench
// never reads or writes a real user's settings. Call before the
// application object exists; the folder is removed at exit.
void isolateHome();

// A modal box would stop a bench run for good: from now on every one that
// opens is written to stderr and closed, so the failing call returns.
void closeModalBoxes();

// Gives the tab `count` sources and, in every one of them, a positive count
// for every data type, alarm history switched on and (where the format has
// it) a redundancy factor of 2.
void fillSources(CalculationTabBase* tab, int count);

// The report of one calculation run of the tab, caught from its signal.
CalculationReport runAndCatchReport(CalculationTabBase* tab);

// The database record and interval class the window would hand to the
// report generator for the tab.
DatabaseConfig databaseConfigOf(CalculationTabBase* tab);
int intervalOf(CalculationTabBase* tab);

// User-space instructions retired by this thread, from the hardware counter
// (perf_event_open). Unlike wall time, the count hardly varies from run to
// run, so it can tell a few per cent apart on a busy machine.
class InstructionCounter {
public:
    InstructionCounter();
    ~InstructionCounter();
    InstructionCounter(const InstructionCounter&) = delete;
    InstructionCounter& operator=(const InstructionCounter&) = delete;

    bool isAvailable() const { return fd_ >= 0; }
    // Instructions since construction; 0 when the counter is unavailable.
    long long read() const;

private:
    int fd_ = -1;
};

// Prints the document the way ReportPdfWriter::writeHtml does (same PDF
// set-up, same pagination by ReportPaginator), with nothing around it: the
// floor of the PDF figure.
bool printHtmlToPdf(const QString& html, const QString& filePath);

} // namespace LumetraBench
