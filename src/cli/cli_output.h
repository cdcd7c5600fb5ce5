#pragma once

// The command line's ways of printing what it found: aligned text for
// people, JSON and CSV for scripts; for one or many projects, a check, and
// a comparison of two. Every figure is the engine's own; disk and RAM come
// from summarizeRun.

#include "cli/project_comparison.h"
#include "cli/run_outcome.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QVector>

class CliOutput {
    Q_DECLARE_TR_FUNCTIONS(CliOutput)
public:
    // The version of the JSON's shape; raised whenever a key changes meaning or goes.
    static constexpr int kSchemaVersion = 2;

    // A double as the shortest text that reads back as the same double.
    static QString number(double value);

    // A user's text as a terminal may show it: control and format characters
    // (Unicode Cc and Cf, U+2028, U+2029) as visible escapes such as
    // "\u{1B}" and "\u{202E}", so that a project name can neither colour,
    // move nor reverse what is printed after it.
    static QString visible(const QString& text);

    // Where a format's settings came from, as the text output, the messages
    // and the report say it ("из проекта", "встроенные значения", ...).
    static QString settingsSourceText(SettingsSource source, const ChosenSettings& chosen);
    // The values a run's settings held, by the project file's keys:
    // "coefString 1, keySectionSize 32768, recordSizes: string 4, bool 1, …".
    static QString settingsValuesText(const FormatInputs& inputs);

    // {"schemaVersion": 2, "unit": "MiB", "projects": [...]}, one entry per
    // project given, a failed one with its status and error; with a
    // comparison also "comparison".
    static QByteArray json(const QVector<ProjectOutcome>& projects, const OutputContext& context,
                           const QVector<FormatComparison>* comparison = nullptr);
    // project,format,source,id,name,value: per calculated project and format
    // the results, total, disk and RAM per source and for the format, and
    // with capacity checks their headroom. Headers and names in the language installed.
    static QByteArray csv(const QVector<ProjectOutcome>& projects, const OutputContext& context);
    // format,source,id,a,b,difference,percent for disk, RAM and total.
    static QByteArray csv(const QVector<FormatComparison>& comparison);
    // Per calculated project, format and source the results, the source's
    // total, disk and RAM, then the format's, the settings that entered the
    // run and, with capacity checks, the verdicts; with steps every step
    // and its formula. With --check, one line per project.
    static QByteArray text(const QVector<ProjectOutcome>& projects, const OutputContext& context);
    // Disk, RAM and total of both projects and their difference, per format and source.
    static QByteArray text(const ProjectOutcome& a, const ProjectOutcome& b,
                           const QVector<FormatComparison>& comparison);
};
