/*
 * Lists the figure ids and gives each a fixed Latin name. The list is made by counting enum
 * values, while the names come from a switch; a new id therefore needs a case here and a place
 * before EQFS in the enum. Scripts read these names, so changing one breaks them.
 */
#include "core/figure_ids.h"

namespace FigureIds {

std::vector<FigureId> allFigureIds()
{
    std::vector<FigureId> ids;
    // Starts at 1 to leave out None. The cast relies on the enumerators being consecutive, and an
    // id placed after EQFS would be missed.
    for (int value = 1; value <= static_cast<int>(FigureId::EQFS); ++value)
        ids.push_back(static_cast<FigureId>(value));
    return ids;
}

// Switches without a default: a new id without a name does not compile.
const char* name(FigureId id)
{
    switch (id) {
    case FigureId::None: return "";
    case FigureId::PerDayVolumeSizeEstimation: return "PerDayVolumeSizeEstimation";
    case FigureId::DataSizeEstimation: return "DataSizeEstimation";
    case FigureId::ObjectFileSize: return "ObjectFileSize";
    case FigureId::TxLogUsedSpaceSizeEstimation: return "TxLogUsedSpaceSizeEstimation";
    case FigureId::ServiceSizeEstimation: return "ServiceSizeEstimation";
    case FigureId::DatabaseSizeEstimation: return "DatabaseSizeEstimation";
    case FigureId::Vmax: return "Vmax";
    case FigureId::TotalRAM: return "TotalRAM";
    case FigureId::MaxClusterMem: return "MaxClusterMem";
    // The 3X names written in Cyrillic in the formulas have a fixed Latin spelling.
    case FigureId::PerDayValueHistorySize: return "PerDayValueHistorySize";
    case FigureId::PerDayAlarmSize: return "PerDayAlarmSize";
    case FigureId::TotalPerDayVolume: return "TotalPerDayVolume";
    case FigureId::PAR: return "PAR";
    case FigureId::PHDAR: return "PHDAR";
    case FigureId::RFOI: return "RFOI";
    case FigureId::RSDAO: return "RSDAO";
    case FigureId::RHD: return "RHD";
    case FigureId::RSD: return "RSD";
    case FigureId::ORBD: return "ORBD";
    // This name and workset_cache_limit differ from their enumerators, so a name cannot be derived
    // from the enumerator's spelling.
    case FigureId::UncompressedSize: return "D";
    case FigureId::WorksetCacheLimit: return "workset_cache_limit";
    case FigureId::EQFS: return "EQFS";
    }
    // Reached only by a number cast to FigureId that matches no enumerator.
    return "";
}

QString toString(FigureId id)
{
    return QString::fromLatin1(name(id));
}

} // namespace FigureIds
