#pragma once

// What a server needs, read from a finished run: disk and RAM per source and
// for the whole database, beside the format's total as the panel shows it.
//   4X disk: the sources' DatabaseSizeEstimation summed; 4X RAM: the sources'
//   Vmax summed plus max_size once (one cache per database).
//   3X disk: the sources' ОРБД summed; 3X RAM: the sources' working-set
//   cache limits summed.
// All sizes in MB of 1,048,576 bytes.

#include "core/sizing_inputs.h"

#include <QString>
#include <QVector>

struct SourceSummary {
    int number = 0;
    QString name; // as the user named the source; empty when unnamed
    int signalCount = 0;
    double valuesPerSecond = 0.0;
    double total = 0.0; // the source's results added up, as the report's per-source total
    double disk = 0.0;
    double ram = 0.0; // 4X: the source's Vmax (without the shared cache)
};

struct FormatSummary {
    StorageFormat format = StorageFormat::Format4X;
    double total = 0.0; // the report's total, the panel's figure
    double disk = 0.0;
    double ram = 0.0;
    double sharedCache = 0.0; // 4X: max_size, counted once in ram; 0 for 3X
    QVector<SourceSummary> sources; // in the run's order

    // The assumptions a run shares with the other format's: what makes two
    // runs comparable.
    qint64 signalCount = 0;
    double valuesPerSecond = 0.0;
    int storageDepth = 0;
    int coefString = 0;
};

// The format comes from run.inputs; sources, figures and the assumptions from
// the run's report and database record alone.
FormatSummary summarizeRun(const CalculationRun& run);

namespace SizingSummaryText {

// What the format's "Общий объем" adds up, in one line for a tooltip or a
// report: 4X counts the service files twice and adds Vmax to the disk; 3X is
// the disk.
QString totalIncludes(StorageFormat format);
// How the format's server disk is made up, in one line.
QString diskIncludes(StorageFormat format);
// How the format's server RAM is made up, in one line.
QString ramIncludes(StorageFormat format);

} // namespace SizingSummaryText

// The name of the run's source with that number; empty when unnamed or unknown.
QString sourceName(const FormatInputs& inputs, int number);
