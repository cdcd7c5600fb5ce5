#pragma once

// Two projects side by side: per format both hold, disk, RAM and total of
// each and their difference, and the same per source where both have a
// source of that number.

#include "cli/run_outcome.h"

#include <QVector>

#include <optional>

struct FigureDifference {
    double a = 0.0;
    double b = 0.0;

    double difference() const { return b - a; }
    // The difference as a share of a; none when a is 0.
    std::optional<double> percent() const
    {
        if (a == 0.0)
            return std::nullopt;
        return (b - a) / a * 100.0;
    }
};

struct SizeComparison {
    FigureDifference disk;
    FigureDifference ram;
    FigureDifference total;
};

struct SourceComparison {
    int number = 0;
    SizeComparison sizes;
};

struct FormatComparison {
    StorageFormat format = StorageFormat::Format4X;
    SizeComparison sizes;
    QVector<SourceComparison> sources; // in the order of project A
};

namespace ProjectComparison {

// The formats both projects calculated, 4X first.
QVector<FormatComparison> compare(const ProjectOutcome& a, const ProjectOutcome& b);

} // namespace ProjectComparison
