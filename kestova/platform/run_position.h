// A position in a run: the number of frames presented before it (the frame number of the next
// one), and the virtual time up to it, kept exact as whole microseconds of waits plus a count
// of step frames.
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstdint>
#include <string>

#include "kestova/platform/display.h"
#include "kestova/platform/marker.h"

namespace kestova::platform {

// kRefreshHz in thousandths of a hertz, for whole-number arithmetic.
inline constexpr std::uint64_t kRefreshMilliHz = 70'086;

struct RunPosition {
    std::uint64_t frame = 0;
    std::uint64_t waited_us = 0;
    std::uint64_t steps = 0;

    double time_us() const { return static_cast<double>(waited_us) + static_cast<double>(steps) * kStepDurationUs; }
    // The same time in whole microseconds, rounded down: seeks compare and add these, so that a
    // seek and its inverse come back to the very same frame.
    std::uint64_t whole_us() const { return waited_us + steps * 1'000'000'000 / kRefreshMilliHz; }
    double seconds() const { return time_us() / 1e6; }
    bool operator==(RunPosition const&) const = default;
};

// A marker as a display keeps it: where it came in the run, with its own copy of the names.
struct PlayedMarker {
    MarkerKind kind;
    std::string name;
    std::string label;
    RunPosition at;
};

}
