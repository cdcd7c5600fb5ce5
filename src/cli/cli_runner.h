#pragma once

// The command line's calculation: reads a project (a file or standard
// input), runs the formats it asks for through SizingCalculation::calculate,
// prints the result and writes the PDF report. Creates no window, no folder
// and no setting.

#include "cli/command_line.h"
#include "core/sizing_inputs.h"

#include <QCoreApplication>
#include <QString>
#include <QVector>

#include <optional>

class QIODevice;

// What a run needs from a project file.
struct ProjectForRun {
    QString name; // null when the project has none and comes from standard input
    QVector<FormatInputs> formats; // the formats the project holds, 4X first
    std::optional<StorageFormat> viewTab; // the tab the project was saved on
};

class CliRunner {
    Q_DECLARE_TR_FUNCTIONS(CliRunner)
public:
    enum ExitStatus { Done = 0, InputsRejected = 1, UsageOrProjectError = 2, ReportNotWritten = 3 };

    // out receives the result only; err every message. in is read for "-".
    CliRunner(const CommandLineRequest& request, QIODevice& out, QIODevice& err, QIODevice& in);

    // Reads the project, then as run(project).
    int run();
    int run(const ProjectForRun& project);

private:
    std::optional<ProjectForRun> readProject();
    int writeReport(const CalculationRun& run, const QString& projectName);
    void fail(const QString& message);

    CommandLineRequest request_;
    QIODevice& out_;
    QIODevice& err_;
    QIODevice& in_;
};

// The whole of a mode without a window, for main, which has set up the log
// already: the application object the mode needs (none for --version, an
// offscreen one for the report), the translation and the run. Returns the
// exit status.
int runCommandLine(const CommandLineRequest& request, int& argc, char** argv);
