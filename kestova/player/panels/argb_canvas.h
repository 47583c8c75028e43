// Drawing into a translucent ARGB picture of a face's own (the bar, the study views' overlay),
// addressed in output coordinates: filled rectangles, blended or not, and text in the built-in
// 8 x 16 glyphs at a whole scale. Every write is clipped.
#pragma once

#include "kestova/platform/language_standard.h"
#include "kestova/player/platform_names.h"

#include <cstdint>
#include <span>
#include <string_view>

#include "kestova/platform/presenting/letterbox.h"

namespace kestova::player {

struct ArgbCanvas {
    std::span<std::uint32_t> pixels; // area.width x area.height, row after row, 0xAARRGGBB
    OutputRect area;                 // where the pixels lie in the output
    OutputRect clip;                 // within `area`

    static OutputRect Intersect(OutputRect const& a, OutputRect const& b);
    // Source-over with straight alpha.
    static std::uint32_t Over(std::uint32_t below, std::uint32_t above);

    ArgbCanvas clipped(OutputRect const& rect) const { return { pixels, area, Intersect(clip, rect) }; }
    void fill(OutputRect const& rect, std::uint32_t color, bool blend = false) const;
    // A frame `thickness` wide just inside `rect`.
    void outline(OutputRect const& rect, int thickness, std::uint32_t color) const;
    // UTF-8 text with its top left at (x, y); returns the x after it.
    int text(int x, int y, std::string_view utf8, std::uint32_t color, int scale) const;
};

// The width in output pixels of `text` (UTF-8) drawn at `scale`.
int TextWidth(std::string_view text, int scale);

}
