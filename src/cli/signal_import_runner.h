#pragma once

// --import-signals: reads a signal list, makes its sources a format's
// sources (in a new project or in a copy of --into's), prints the import's
// summary on standard error and writes the project. Nothing is written when
// the list is refused.

#include "cli/command_line.h"

#include <QCoreApplication>
#include <QString>

class QIODevice;

class SignalImportRunner {
    Q_DECLARE_TR_FUNCTIONS(SignalImportRunner)
public:
    enum ExitStatus { Done = 0, ListRefused = 1, UsageOrUnreadable = 2, ProjectNotWritten = 3 };

    SignalImportRunner(const CommandLineRequest& request, QIODevice& err);

    int run();

private:
    void fail(const QString& message);

    CommandLineRequest request_;
    QIODevice& err_;
};
