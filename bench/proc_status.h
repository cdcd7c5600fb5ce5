#pragma once

// Memory figures of this process from /proc/self; header-only so that the
// start-up probes link nothing but Qt.

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace LumetraBench {

// A "<field>: <n> kB" line of /proc/self/status, in kB; -1 if unknown.
inline long statusFieldKb(const char* field)
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long value = -1;
    const std::size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            value = std::strtol(line + length + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(status);
    return value;
}

// Peak resident set size so far (VmHWM).
inline long peakResidentKb()
{
    return statusFieldKb("VmHWM");
}

// Current resident set size (VmRSS).
inline long residentKb()
{
    return statusFieldKb("VmRSS");
}

// Starts a new peak: VmHWM falls back to the current resident size.
inline bool resetPeakResident()
{
    std::FILE* refs = std::fopen("/proc/self/clear_refs", "w");
    if (!refs)
        return false;
    const bool written = std::fputs("5", refs) >= 0;
    return std::fclose(refs) == 0 && written;
}

} // namespace LumetraBench
