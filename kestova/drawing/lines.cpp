/*
 * Draws lines by cutting the loop's range to the canvas first, so that far-off ends cost no extra
 * steps. Horizontal lines leave the cut to the canvas and vertical ones cut their rows here.
 * DrawLine cuts along the longer axis and computes the other coordinate afresh at each step, so
 * the cut does not shift the line.
 */
#include "kestova/drawing/lines.h"

#include <algorithm>
#include <utility>

#include "kestova/drawing/canvas.h"

namespace kestova {

namespace {

// Products of two coordinate differences need 66 bits.
__extension__ typedef __int128 Wide;

// floor(numerator / denominator) for denominator > 0.
Wide FloorDivide(Wide numerator, Wide denominator)
{
    Wide quotient = numerator / denominator;
    // Division truncates towards zero, so a negative inexact quotient is one too high: -3 / 2
    // gives -1, the floor is -2.
    if (numerator % denominator != 0 && numerator < 0)
        --quotient;
    return quotient;
}

}

void DrawHorizontalLine(ByteLocation const& picture, int x0, int x1, int y, std::uint8_t color)
{
    drawing::Canvas(picture).span(std::min(x0, x1), std::max(x0, x1), y, color);
}

void DrawVerticalLine(ByteLocation const& picture, int x, int y0, int y1, std::uint8_t color)
{
    drawing::Canvas const canvas(picture);
    if (x < 0 || x >= kWidth)
        return;
    // The canvas's at() checks nothing: this cut and the column test above keep it inside.
    int const top = std::max(std::min(y0, y1), 0);
    int const bottom = std::min(std::max(y0, y1), canvas.rows - 1);
    for (int y = top; y <= bottom; ++y)
        canvas.at(x, y) = color;
}

void DrawLine(ByteLocation const& picture, int x0, int y0, int x1, int y1, std::uint8_t color)
{
    drawing::Canvas const canvas(picture);
    std::int64_t const dx = std::int64_t { x1 } - x0, dy = std::int64_t { y1 } - y0;
    bool const x_major = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    // Along the longer axis ("major", from its smaller end) each step sets one pixel; the
    // other axis is the nearest integer to the exact line, halves rounded up.
    std::int64_t major0 = x_major ? x0 : y0, major1 = x_major ? x1 : y1;
    std::int64_t minor0 = x_major ? y0 : x0, minor1 = x_major ? y1 : x1;
    if (major0 > major1) {
        std::swap(major0, major1);
        std::swap(minor0, minor1);
    }
    std::int64_t const major_length = major1 - major0, minor_length = minor1 - minor0;
    std::int64_t const major_limit = x_major ? kWidth - 1 : canvas.rows - 1;
    std::int64_t const first = std::max<std::int64_t>(major0, 0), last = std::min(major1, major_limit);
    for (std::int64_t major = first; major <= last; ++major) {
        std::int64_t minor = minor0;
        // A single point has length 0 and must skip the division. From (0, 0) to (4, 2), column 1
        // gives (1 * 2 * 2 + 4) / 8 = 1: the exact 0.5 goes up.
        if (major_length > 0)
            minor += static_cast<std::int64_t>(
                FloorDivide(Wide { major - major0 } * minor_length * 2 + major_length, Wide { major_length } * 2));
        if (x_major)
            canvas.plot(major, minor, color);
        else
            canvas.plot(minor, major, color);
    }
}

}
