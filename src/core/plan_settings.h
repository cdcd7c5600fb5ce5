#pragma once

// What the plan view checks the figures against; saved with a project.
// Capacities are as printed on the hardware, in decimal gigabytes
// (10^9 bytes); 0 means not given.
struct PlanSettings {
    double diskCapacityGB = 0.0;
    double ramCapacityGB = 0.0;
    double keepFreePercent = 20.0;

    bool operator==(const PlanSettings& other) const
    {
        return diskCapacityGB == other.diskCapacityGB && ramCapacityGB == other.ramCapacityGB
            && keepFreePercent == other.keepFreePercent;
    }
    bool operator!=(const PlanSettings& other) const { return !(*this == other); }
};
