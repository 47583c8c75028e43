// What one frame changed against the frame before: the entries of the colour table given
// other colours (a colour set, a range shifted) and the pixels shown in another colour, whether
// given another index or shown through an entry given another colour.
#pragma once

#include "kestova/platform/language_standard.h"
#include "kestova/player/platform_names.h"

#include <bitset>
#include <cstdint>
#include <vector>

#include "kestova/platform/display.h"

namespace kestova::player {

// How many pixels are shown in another colour, and why.
struct ChangedPixels {
    std::uint32_t count = 0;    // by_index + by_table
    std::uint32_t by_index = 0; // given another index (of another colour)
    std::uint32_t by_table = 0; // the same index, its entry given another colour
    bool operator==(ChangedPixels const&) const = default;
};

struct FrameChanges {
    std::bitset<256> colors;           // entry i has another red, green or blue
    std::vector<std::uint8_t> pixels;  // 64000, row by row: 1 where the colour shown differs, else 0
    ChangedPixels counts;              // of the 1s of `pixels`
};

FrameChanges CompareFrames(ScreenBuffer const& before_screen, ColorTable const& before_colors,
    ScreenBuffer const& screen, ColorTable const& colors);

// Only the entries given other colours.
std::bitset<256> ChangedColors(ColorTable const& before, ColorTable const& after);

// Only how many pixels are shown in another colour.
ChangedPixels CountChangedPixels(ScreenBuffer const& before_screen, ColorTable const& before_colors, ScreenBuffer const& screen,
    ColorTable const& colors);

}
