#include "kestova/drawing/circles.h"

#include <algorithm>
#include <cmath>

#include "kestova/drawing/canvas.h"

namespace kestova {

namespace {

// floor(sqrt(n)) for 0 <= n < 2^63, exact.
std::int64_t IntegerSqrt(std::int64_t n)
{
    auto root = static_cast<std::int64_t>(std::sqrt(static_cast<long double>(n)));
    while (root > 0 && root > n / root)
        --root;
    while ((root + 1) <= n / (root + 1))
        ++root;
    return root;
}

// The columns of the disc's row at `dy` rows from the centre, as offsets -half..half from the
// centre column; half < 0 for a row outside the disc.
struct Disc {
    std::int64_t radius;

    std::int64_t half(std::int64_t dy) const
    {
        if (dy < -radius || dy > radius)
            return -1;
        return IntegerSqrt(radius * radius + radius - dy * dy);
    }
};

// Calls row(y, dy) for the disc's rows that are on the canvas, dy rows from the centre: the
// cut to the picture, once per call.
template <typename Row>
void ForEachRow(drawing::Canvas const& canvas, int cy, int radius, Row const& row)
{
    std::int64_t const top = std::max<std::int64_t>(std::int64_t { cy } - radius, 0);
    std::int64_t const bottom = std::min<std::int64_t>(std::int64_t { cy } + radius, canvas.rows - 1);
    for (std::int64_t y = top; y <= bottom; ++y)
        row(y, y - cy);
}

}

void FillCircle(ByteLocation const& picture, int cx, int cy, int radius, std::uint8_t color)
{
    if (radius < 0)
        return;
    drawing::Canvas const canvas(picture);
    Disc const disc { radius };
    ForEachRow(canvas, cy, radius, [&](std::int64_t y, std::int64_t dy) {
        std::int64_t const half = disc.half(dy);
        canvas.span(cx - half, cx + half, y, color);
    });
}

void DrawCircle(ByteLocation const& picture, int cx, int cy, int radius, std::uint8_t color)
{
    if (radius < 0)
        return;
    drawing::Canvas const canvas(picture);
    Disc const disc { radius };
    ForEachRow(canvas, cy, radius, [&](std::int64_t y, std::int64_t dy) {
        std::int64_t const half = disc.half(dy);
        // Inside the edge: the columns whose neighbours left, right, above and below are all
        // in the disc. The row is the edge less those.
        std::int64_t const inner = std::min({ half - 1, disc.half(dy - 1), disc.half(dy + 1) });
        if (inner < 0) {
            canvas.span(cx - half, cx + half, y, color);
        } else {
            canvas.span(cx - half, cx - inner - 1, y, color);
            canvas.span(cx + inner + 1, cx + half, y, color);
        }
    });
}

}
