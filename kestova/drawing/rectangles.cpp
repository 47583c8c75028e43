/*
 * Builds outlines and filled rectangles from canvas rows and pixels. Far edges are computed in 64
 * bits, so a position plus a size cannot overflow. Rows are cut to the canvas before each loop, so
 * a huge height costs only the rows present.
 */
#include "kestova/drawing/rectangles.h"

#include <algorithm>

#include "kestova/drawing/canvas.h"

namespace kestova {

void DrawRectangle(ByteLocation const& picture, int x, int y, int width, int height, std::uint8_t color)
{
    if (width <= 0 || height <= 0)
        return;
    drawing::Canvas const canvas(picture);
    std::int64_t const right = std::int64_t { x } + width - 1, bottom = std::int64_t { y } + height - 1;
    canvas.span(x, right, y, color);
    canvas.span(x, right, bottom, color);
    // The sides skip the first and last rows, drawn above. With y = 5 and height 2 the range is 6
    // to 5, so nothing is left.
    std::int64_t const top = std::max<std::int64_t>(std::int64_t { y } + 1, 0);
    std::int64_t const last = std::min<std::int64_t>(bottom - 1, canvas.rows - 1);
    for (std::int64_t row = top; row <= last; ++row) {
        canvas.plot(x, row, color);
        canvas.plot(right, row, color);
    }
}

void FillRectangle(ByteLocation const& picture, int x, int y, int width, int height, std::uint8_t color)
{
    if (width <= 0 || height <= 0)
        return;
    drawing::Canvas const canvas(picture);
    std::int64_t const right = std::int64_t { x } + width - 1;
    std::int64_t const top = std::max<std::int64_t>(y, 0);
    std::int64_t const last = std::min<std::int64_t>(std::int64_t { y } + height - 1, canvas.rows - 1);
    for (std::int64_t row = top; row <= last; ++row)
        canvas.span(x, right, row, color);
}

}
