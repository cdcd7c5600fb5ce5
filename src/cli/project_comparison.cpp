/*
 * Pairs two calculated projects by format and then by source number, summarizing each run once and
 * storing both figures, so that differences are worked out only when asked for. The result is
 * empty when the projects share no format.
 */
#include "cli/project_comparison.h"

#include "core/sizing_summary.h"

namespace {

// A's three figures come first, then B's. All six are doubles, so a swapped pair would still
// compile.
SizeComparison sizesOf(double diskA, double ramA, double totalA, double diskB, double ramB, double totalB)
{
    return {{diskA, diskB}, {ramA, ramB}, {totalA, totalB}};
}

} // namespace

namespace ProjectComparison {

QVector<FormatComparison> compare(const ProjectOutcome& a, const ProjectOutcome& b)
{
    QVector<FormatComparison> formats;
    for (const StorageFormat format : kStorageFormats) {
        const FormatOutcome* first = a.format(format);
        const FormatOutcome* second = b.format(format);
        if (!first || !second)
            continue;
        const FormatSummary x = summarizeRun(first->run);
        const FormatSummary y = summarizeRun(second->run);
        FormatComparison comparison;
        comparison.format = format;
        comparison.sizes = sizesOf(x.disk, x.ram, x.total, y.disk, y.ram, y.total);
        // Sources pair by number, not by position: 1, 2, 3 in A against 3, 1 in B gives 1 and 3.
        for (const SourceSummary& source : x.sources) {
            for (const SourceSummary& other : y.sources) {
                if (other.number == source.number) {
                    comparison.sources.append({source.number, sizesOf(source.disk, source.ram, source.total,
                                                                      other.disk, other.ram, other.total)});
                    break;
                }
            }
        }
        formats.append(comparison);
    }
    return formats;
}

} // namespace ProjectComparison
