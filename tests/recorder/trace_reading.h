// Test support: a trace parsed into its fields, and the run time it stands for.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "kestova/platform/display.h"

namespace kestova::recorder::testing {

struct TraceEntry {
    std::string kind;          // wait, step or end
    std::uint32_t us = 0;      // wait only
    int status = 0;            // end only
    std::string screen, palette;
};

inline std::vector<TraceEntry> ParseTrace(std::vector<std::string> const& lines)
{
    std::vector<TraceEntry> entries;
    for (auto const& line : lines) {
        std::istringstream in(line);
        TraceEntry entry;
        in >> entry.kind;
        if (entry.kind == "wait")
            in >> entry.us;
        else if (entry.kind == "end")
            in >> entry.status;
        in >> entry.screen >> entry.palette;
        entries.push_back(entry);
    }
    return entries;
}

// Seconds on view: a wait its microseconds, a step one 70.086 Hz refresh.
inline double DurationSeconds(TraceEntry const& entry)
{
    if (entry.kind == "wait")
        return entry.us / 1e6;
    if (entry.kind == "step")
        return platform::kStepDurationUs / 1e6;
    return 0;
}

inline double RunSeconds(std::vector<TraceEntry> const& entries)
{
    double total = 0;
    for (auto const& entry : entries)
        total += DurationSeconds(entry);
    return total;
}

}
