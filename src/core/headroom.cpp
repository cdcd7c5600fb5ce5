/*
 * Turns hardware capacities given in decimal gigabytes into a verdict on whether a run fits them.
 * Both checks start from measured(), which fills capacity and free space, and then set their own
 * limit and status.
 */
#include "core/headroom.h"

#include <algorithm>
#include <cmath>

double decimalGBToMB(double gigabytes)
{
    return gigabytes * kBytesPerDecimalGB / kBytesPerMB;
}

namespace {
HeadroomVerdict measured(double capacityGB, double requiredMB)
{
    HeadroomVerdict verdict;
    verdict.requiredMB = requiredMB;
    // The negated test also turns away NaN; capacityMB then stays 0, which both callers read as no
    // capacity given.
    if (!(capacityGB > 0.0) || !std::isfinite(capacityGB))
        return verdict;
    verdict.capacityMB = decimalGBToMB(capacityGB);
    verdict.freeMB = verdict.capacityMB - requiredMB;
    verdict.freePercent = verdict.freeMB / verdict.capacityMB * 100.0;
    return verdict;
}
} // namespace

namespace Headroom {

HeadroomVerdict checkDisk(const GrowthModel& growth, const PlanSettings& plan, const QDate& today)
{
    HeadroomVerdict verdict = measured(plan.diskCapacityGB, growth.diskAt(growth.storageDepth()));
    if (verdict.capacityMB <= 0.0)
        return verdict;
    const double keepFree = std::clamp(plan.keepFreePercent, 0.0, 100.0);
    // 1000 GB is about 953674.32 MB, so keeping 20 percent free sets the limit near 762939.45 MB.
    verdict.limitMB = verdict.capacityMB * (100.0 - keepFree) / 100.0;
    verdict.limitDay = growth.firstDayAbove(verdict.limitMB);
    // Day 0 is a valid answer, so only a negative day means the disk fits.
    if (verdict.limitDay < 0) {
        verdict.status = HeadroomVerdict::Status::Fits;
    } else {
        verdict.status = HeadroomVerdict::Status::Exceeds;
        verdict.limitDate = today.addDays(verdict.limitDay);
    }
    return verdict;
}

HeadroomVerdict checkRam(double requiredMB, const PlanSettings& plan)
{
    HeadroomVerdict verdict = measured(plan.ramCapacityGB, requiredMB);
    if (verdict.capacityMB <= 0.0)
        return verdict;
    verdict.limitMB = verdict.capacityMB;
    verdict.status = requiredMB <= verdict.limitMB ? HeadroomVerdict::Status::Fits : HeadroomVerdict::Status::Exceeds;
    return verdict;
}

} // namespace Headroom
