// One transition played on its own, headless, from one picture to another: the pictures of its
// steps and how long each was on view.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "kestova/platform/display.h"
#include "kestova/transitions/catalogue.h"

namespace kestova::programs {

struct TransitionRecord {
    TransitionEntry const* entry = nullptr;
    // Each step's picture; the last may be one drawn after the transition's last frame, which
    // the frame after it shows (its `on_view_us` is then none).
    std::vector<platform::ScreenBuffer> steps;
    std::vector<std::optional<std::uint64_t>> on_view_us; // a wait's length, or a refresh rounded
    bool stepped = false;        // its frames are refreshes (pushes, reveals, slides, shakes)
    std::uint64_t total_us = 0;  // its frames' time
    platform::ColorTable colors_vga6 {};
};

inline constexpr std::uint16_t kShakeCycles = 15; // as the script shakes

// Plays `entry` with `from` on the screen onto `to`, through the colour table `colors_vga6`.
TransitionRecord RecordTransition(TransitionEntry const& entry, Page const& from, Page const& to, platform::ColorTable const& colors_vga6);

}
