// What one frame changed against the frame before: the entries of the colour table given
// other colours (a colour set, a range shifted) and the pixels given other colour indices.
#pragma once

#include "kestova/platform/language_standard.h"

#include <bitset>
#include <cstdint>
#include <vector>

#include "kestova/platform/display.h"

namespace kestova::platform {

struct FrameChanges {
    std::bitset<256> colors;           // entry i has another red, green or blue
    std::vector<std::uint8_t> pixels;  // 64000, row by row: 1 where the index differs, else 0
    std::uint32_t pixel_count = 0;     // the 1s of `pixels`
};

FrameChanges CompareFrames(ScreenBuffer const& before_screen, ColorTable const& before_colors,
    ScreenBuffer const& screen, ColorTable const& colors);

// Only the entries given other colours.
std::bitset<256> ChangedColors(ColorTable const& before, ColorTable const& after);

// Only how many pixels differ.
std::uint32_t CountChangedPixels(ScreenBuffer const& before, ScreenBuffer const& after);

}
