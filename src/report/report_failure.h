#pragma once

// A report that could not be made: a line for the log and the texts for the
// user. Whoever asked for the report decides where the user sees them.

#include <QString>

#include <functional>

struct ReportFailure {
    // What the log got, in Russian whatever the interface's language.
    QString logText;
    // For the user: a title, the fixed text and the detail (reason, path).
    QString title;
    QString text;
    QString detail;

    // "title: text (detail)" on one line, the detail's line breaks as blanks.
    QString oneLine() const;
};

// Called once for each failure, never on success.
using ReportFailureHandler = std::function<void(const ReportFailure&)>;
