#pragma once

// The command line's three ways of printing finished runs: aligned text for
// people, JSON and CSV for scripts. Every figure is the engine's own; disk and
// RAM come from summarizeRun.

#include "core/sizing_inputs.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QVector>

class CliOutput {
    Q_DECLARE_TR_FUNCTIONS(CliOutput)
public:
    // A double as the shortest text that reads back as the same double.
    static QString number(double value);

    // A user's text as a terminal may show it: control and format characters
    // (Unicode Cc and Cf, U+2028, U+2029) as visible escapes such as
    // "\u{1B}" and "\u{202E}", so that a project name can neither colour,
    // move nor reverse what is printed after it.
    static QString visible(const QString& text);

    // projectName may be null (a project read from standard input without a name).
    static QByteArray json(const QString& projectName, const QVector<CalculationRun>& runs);
    // format,source,id,name,value: the results, then total, disk and RAM per source and per format.
    static QByteArray csv(const QVector<CalculationRun>& runs);
    // Per format and source the results, the source's total, disk and RAM, then the
    // format's; with steps every step and its formula before the source's results.
    static QByteArray text(const QString& projectName, const QVector<CalculationRun>& runs, bool steps);
};
