/*
 * Compares a captured window with a picture while allowing for rounding in the scaling. It works
 * out the 4:3 rectangle, maps each window pixel's centre back into picture pixels, and accepts the
 * pixel if one of the picture pixels within the tolerance has its colour. Only the first mismatch
 * is described; the rest are just counted.
 */
#include "picture_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kestova/platform/presenting/indexed_to_argb.h"

namespace kestova::testing {

namespace {

// Picture pixels [first, last] that may lie under the window pixel whose centre is at
// `centre` (in picture pixels); -1 or `size` stands for the black letterbox.
void Candidates(double centre, double tolerance, int size, int& first, int& last)
{
    // Rounding down, where a plain cast would turn -0.5 into 0, keeps the letterbox apart from
    // pixel 0. With size 320, centre 0.25 and tolerance 0.75 give the candidates -1 to 1.
    first = std::clamp(static_cast<int>(std::floor(centre - tolerance)), -1, size);
    last = std::clamp(static_cast<int>(std::floor(centre + tolerance)), -1, size);
}

}

std::string CheckScaledPicture(RgbImage const& shot, platform::ScreenBuffer const& screen, platform::ColorTable const& colors_vga6, int rows)
{
    if (shot.width <= 0 || shot.height <= 0)
        return "empty capture";
    // Full width is tried first, then full height if that is too tall: 1100 x 850 gives 1100 x 825
    // with 12.5 rows left above, 1000 x 600 gives 800 x 600.
    int rect_width = shot.width, rect_height = shot.width * 3 / 4;
    if (rect_height > shot.height) {
        rect_height = shot.height;
        rect_width = shot.height * 4 / 3;
    }
    double const left = (shot.width - rect_width) / 2.0, top = (shot.height - rect_height) / 2.0;
    double const scale_x = static_cast<double>(kWidth) / rect_width, scale_y = static_cast<double>(kHeight) / rect_height;
    // One window pixel, in picture pixels, plus room for the rounding of the rectangle.
    double const tolerance_x = scale_x * 1.5, tolerance_y = scale_y * 1.5;
    auto const table = platform::BuildArgbTable(colors_vga6);

    std::size_t wrong = 0;
    std::string first_wrong;
    for (int oy = 0; oy < std::min(shot.height, rows); ++oy) {
        int y0 = 0, y1 = 0;
        Candidates((oy + 0.5 - top) * scale_y, tolerance_y, kHeight, y0, y1);
        for (int ox = 0; ox < shot.width; ++ox) {
            int x0 = 0, x1 = 0;
            Candidates((ox + 0.5 - left) * scale_x, tolerance_x, kWidth, x0, x1);
            std::uint32_t const seen = shot.at(ox, oy);
            bool match = false;
            for (int y = y0; y <= y1 && !match; ++y)
                for (int x = x0; x <= x1 && !match; ++x) {
                    // Candidates run from -1 to the size itself, so this test both stands for the
                    // black border and keeps the screen from being read outside its pixels.
                    bool const inside = x >= 0 && x < kWidth && y >= 0 && y < kHeight;
                    std::uint32_t const expected = inside ? table[screen[PixelOffset(x, y)]] & 0xFFFFFFu : 0u;
                    match = seen == expected;
                }
            if (match)
                continue;
            if (wrong++ == 0) {
                // The message names the middle candidate only, though the others failed to match
                // too.
                int const x = (x0 + x1) / 2, y = (y0 + y1) / 2;
                char text[160];
                if (x < 0 || x >= kWidth || y < 0 || y >= kHeight)
                    std::snprintf(text, sizeof text, "window pixel (%d, %d) is #%06x in the letterbox, which is black", ox, oy, seen);
                else
                    std::snprintf(text, sizeof text, "window pixel (%d, %d) is #%06x; picture pixel (%d, %d) is #%06x", ox, oy, seen, x, y,
                        table[screen[PixelOffset(x, y)]] & 0xFFFFFFu);
                first_wrong = text;
            }
        }
    }
    if (wrong == 0)
        return {};
    return first_wrong + " (" + std::to_string(wrong) + " wrong pixels in " + std::to_string(shot.width) + " x " + std::to_string(shot.height) + ")";
}

}
