#pragma once

// What a server needs, read from a finished run: disk and RAM per source and
// for the whole database, beside the format's total as the panel shows it.
//   4X disk: the sources' DatabaseSizeEstimation summed; 4X RAM: the sources'
//   Vmax summed plus max_size once (one cache per database).
//   3X disk: the sources' ОРБД summed; 3X RAM: the sources' working-set
//   cache limits summed.
// All sizes in MB of 1,048,576 bytes.

#include "core/sizing_inputs.h"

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
    QVector<SourceSummary> sources; // in the run's order
};

FormatSummary summarizeRun(const CalculationRun& run);

// The name of the run's source with that number; empty when unnamed or unknown.
QString sourceName(const FormatInputs& inputs, int number);
