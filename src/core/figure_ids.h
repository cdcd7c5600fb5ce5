#pragma once

// Stable ids of every step and result the calculators record. The engine's
// own texts are Russian and may be reworded; readers find a figure by its id
// only. The Latin names are what scripts read from the command line; the
// list is in docs/command-line.md.

#include <QString>

#include <cstdint>
#include <vector>

// A result carries the id of the step that computes it.
enum class FigureId : std::uint8_t {
    None, // a record not made by a calculator

    // 4X
    PerDayVolumeSizeEstimation,
    DataSizeEstimation,
    ObjectFileSize,
    TxLogUsedSpaceSizeEstimation,
    ServiceSizeEstimation,
    DatabaseSizeEstimation,
    Vmax,
    TotalRAM,
    MaxClusterMem,

    // 3X
    PerDayValueHistorySize,
    PerDayAlarmSize,
    TotalPerDayVolume,
    PAR,
    PHDAR,
    RFOI,
    RSDAO,
    RHD,
    RSD,
    ORBD,
    UncompressedSize, // "D"
    WorksetCacheLimit, // "workset_cache_limit"
    EQFS, // the last one: allFigureIds() counts up to it
};

namespace FigureIds {

// Every id but None, 4X first.
std::vector<FigureId> allFigureIds();

// The Latin name ("" for None), static ASCII text for writers that print
// thousands of them.
const char* name(FigureId id);
QString toString(FigureId id);

} // namespace FigureIds
