#pragma once

// Whether a run's disk and RAM fit the hardware the user names. Capacities
// come as printed on the hardware, in decimal units (1 GB = 10^9 bytes); the
// figures they are checked against are MB of 1,048,576 bytes.

#include "core/growth_model.h"
#include "core/plan_settings.h"

#include <QDate>

constexpr double kBytesPerMB = 1048576.0;
constexpr double kBytesPerDecimalGB = 1e9;
constexpr double kDecimalGBPerTB = 1000.0;

// A decimal capacity in the program's MB.
double decimalGBToMB(double gigabytes);

struct HeadroomVerdict {
    enum class Status {
        NotGiven, // no capacity entered
        Fits, // within the limit at full depth
        Exceeds, // passes the limit on limitDay
    };
    Status status = Status::NotGiven;
    double capacityMB = 0.0;
    double limitMB = 0.0; // the capacity less the share kept free (disk); the capacity (RAM)
    double requiredMB = 0.0; // at full depth
    double freeMB = 0.0; // capacity − required; negative when over the capacity itself
    double freePercent = 0.0; // of the capacity
    int limitDay = -1; // disk only: the first day over the limit
    QDate limitDate; // today + limitDay
};

namespace Headroom {

// The disk against its capacity less the share kept free, day by day.
HeadroomVerdict checkDisk(const GrowthModel& growth, const PlanSettings& plan, const QDate& today);

// The RAM against its capacity; all of it may be used.
HeadroomVerdict checkRam(double requiredMB, const PlanSettings& plan);

} // namespace Headroom
