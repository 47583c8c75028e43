// The pixels of a decoded PNG as indices of a colour table, chosen by their colour.
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kestova/images/png_codec.h"

namespace kestova {

struct MatchedColors {
    std::vector<std::uint8_t> indices; // one per pixel, row by row; empty when it failed
    std::size_t moved = 0;             // pixels given a colour other than their own (nearest)
    // Why it failed ("pixel (3, 4) has colour #ff00ff"); "" when it did not.
    std::string error;
    // The failure is a colour that the table lacks, which `nearest` would have replaced.
    bool color_missing = false;

    explicit operator bool() const { return error.empty(); }
};

// Maps each pixel, by the colour the PNG gives it, to the entry of `table` (8-bit components)
// with exactly that colour. An indexed PNG's pixel keeps its index where the table has the
// same colour there (so entries of equal colour, colour 0 among them, stay apart); otherwise,
// and for RGB pixels, the first entry of that colour is taken. A pixel of alpha 0 (an RGBA
// pixel, or an index whose entry the PNG makes fully transparent) is colour 0, the
// transparent colour of the puts.
//
// The first pixel (in row order) of a colour that the table lacks fails the whole match,
// unless `nearest`: then it takes the entry nearest to it (least squared distance over red,
// green and blue; the first of equals) and counts in `moved`. An index past the PNG's own
// table always fails.
MatchedColors MatchColors(PngPicture const& picture, Rgb8Table const& table, bool nearest);

}
