// A picture at a byte location as rows that are known to be there: what every drawing call
// clips against once (then writing only inside it), and text is drawn onto.
#pragma once

#include "kestova/platform/language_standard.h"

#include <algorithm>
#include <cstdint>

#include "kestova/pages/location.h"

namespace kestova::drawing {

struct Canvas {
    std::uint8_t* pixels = nullptr;
    int rows = 0; // whole rows of the picture that the buffer holds from the location: 0..200

    explicit Canvas(ByteLocation const& picture)
    {
        auto const run = picture.run(kPictureBytes);
        pixels = run.data();
        rows = static_cast<int>(std::min<std::size_t>(kHeight, run.size() / kRowBytes));
    }

    // Callers keep (x, y) inside: 0 <= x < kWidth, 0 <= y < rows.
    std::uint8_t& at(int x, int y) const { return pixels[PixelOffset(x, y)]; }

    // The row span [x0, x1] at row y, cut to the canvas; nothing when it misses it.
    void span(std::int64_t x0, std::int64_t x1, std::int64_t y, std::uint8_t color) const
    {
        if (y < 0 || y >= rows)
            return;
        x0 = std::max<std::int64_t>(x0, 0);
        x1 = std::min<std::int64_t>(x1, kWidth - 1);
        if (x0 > x1)
            return;
        std::fill_n(&at(static_cast<int>(x0), static_cast<int>(y)), x1 - x0 + 1, color);
    }

    void plot(std::int64_t x, std::int64_t y, std::uint8_t color) const
    {
        if (x >= 0 && x < kWidth && y >= 0 && y < rows)
            at(static_cast<int>(x), static_cast<int>(y)) = color;
    }
};

}
