// One presented picture as the GIF writer (and the recorder) keeps it: the 64000 colour indices and the colour table
// they were shown with, and the 8-bit colours a viewer sees.
#pragma once

#include "kestova/platform/language_standard.h"

#include <array>
#include <cstdint>

#include "kestova/platform/display.h"
#include "kestova/platform/vga6_widening.h"

namespace kestova::images::gif {

struct Picture {
    platform::ScreenBuffer screen {};
    platform::ColorTable colors_vga6 {};

    static Picture Of(platform::Frame const& frame);
    bool operator==(Picture const&) const = default;
};

// 8-bit red, green and blue of all 256 entries, entry 0 first.
using ColorTableRgb8 = std::array<std::uint8_t, platform::kColorTableBytes>;
ColorTableRgb8 WidenColorTable(platform::ColorTable const& colors_vga6);

// The colour a viewer sees at each pixel, as 0xRRGGBB.
using VisibleColors = std::array<std::uint32_t, kPictureBytes>;
void ComputeVisibleColors(Picture const& picture, VisibleColors& out);

// The bounding box of the pixels that differ between two pictures, ends included; right < left
// when none do.
struct ChangedBox {
    int left { kWidth }, top { kHeight }, right { -1 }, bottom { -1 };
};
ChangedBox FindChangedBox(VisibleColors const& before, VisibleColors const& after);

}
