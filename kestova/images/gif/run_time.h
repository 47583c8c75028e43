// Run time in exact integer ticks, so that step frames (1/70.086 s) and waits (whole
// microseconds) add up without rounding drift. One tick is 1/70086 us: a microsecond is 70086
// ticks and a step frame exactly 10^9 ticks.
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstdint>

#include "kestova/platform/display.h"

namespace kestova::images::gif {

using Ticks = std::int64_t;

inline constexpr Ticks kTicksPerUs = 70'086;
inline constexpr Ticks kTicksPerStep = 1'000'000'000;
inline constexpr Ticks kTicksPerCs = 10'000 * kTicksPerUs;
inline constexpr Ticks kTicksPerSecond = 1'000'000 * kTicksPerUs;

static_assert(platform::kRefreshHz * 1000.0 > 70'085.999 && platform::kRefreshHz * 1000.0 < 70'086.001,
    "the tick assumes a 70.086 Hz refresh");

// How long a presented frame stays on view: a wait its microseconds, a step one refresh, the
// end frame nothing (the run is over).
Ticks FrameDuration(platform::Frame const& frame);

// Nearest whole centisecond, halves rounded up. `ticks` >= 0.
std::int64_t RoundToCs(Ticks ticks);

// Seconds (>= 0) to ticks, rounded to the nearest tick; a time too long for ticks (past 2^62)
// is 2^62, later than any run.
Ticks SecondsToTicks(double seconds);

double TicksToSeconds(Ticks ticks);

}
