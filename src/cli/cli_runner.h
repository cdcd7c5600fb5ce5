#pragma once

// The command line's runs: reads each project (a file, standard input or a
// pipe), runs the formats it asks for through the sizing model, checks the
// plan's capacities when asked, prints the result, writes the PDF report and
// the changed project. Creates no window, no folder and no setting.

#include "cli/command_line.h"
#include "cli/project_input.h"
#include "cli/run_outcome.h"

#include <QCoreApplication>
#include <QString>

#include <optional>

class QIODevice;
class SizingModel;

class CliRunner {
    Q_DECLARE_TR_FUNCTIONS(CliRunner)
public:
    enum ExitStatus {
        Done = 0,
        InputsRejected = 1,
        UsageOrProjectError = 2,
        ReportNotWritten = 3, // or the result, or the changed project
        CapacityExceeded = 4,
    };

    // The more serious of two statuses, in the order 2, 3, 1, 4, 0.
    static int moreSerious(int a, int b);

    // out receives the result only; err every message. in is read for "-".
    CliRunner(const CommandLineRequest& request, QIODevice& out, QIODevice& err, QIODevice& in);

    // Every project of the request, then the output. Returns the exit status.
    int run();

private:
    ProjectOutcome process(ProjectInput& input, const QString& file);
    // Runs the formats asked for; false when the project failed (outcome says why).
    bool calculate(const LoadedProject& project, SizingModel& model, ProjectOutcome& outcome);
    void checkCapacity(const LoadedProject& project, const SizingModel& model, ProjectOutcome& outcome);
    int writeReport(const FormatOutcome& format, const QString& projectName);
    int print(const QVector<ProjectOutcome>& projects);
    void refuse(ProjectOutcome& outcome, int status, const QString& message, const QString& key = QString());
    void fail(const QString& message);

    CommandLineRequest request_;
    QIODevice& out_;
    QIODevice& err_;
    QIODevice& in_;
    OutputContext context_;
};

// The whole of a mode without a window, for main: the log filter, the
// language (--language, else the window's remembered choice, else Russian),
// the application object the mode needs (none for --version, an offscreen
// one for the report, whatever QT_QPA_PLATFORM says), the translation and
// the run. Returns the exit status.
int runCommandLine(const CommandLineRequest& request, int& argc, char** argv);
