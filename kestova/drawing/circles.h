// Circles in a picture (a 320 x 200 frame at a byte location), cut at the picture's edges.
//
// The disc of radius r around (cx, cy) holds the pixels (x, y) with
// (x - cx)^2 + (y - cy)^2 <= r^2 + r, that is, those nearer to the centre than r + 1/2 (the
// midpoint rule). The circle is the disc's edge: its pixels with a neighbour above, below, left
// or right outside the disc. A radius of 0 is the centre pixel alone; a negative one draws
// nothing. Any centre and radius are fine: the cost follows the rows on the picture.
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstdint>

#include "kestova/pages/location.h"

namespace kestova {

void DrawCircle(ByteLocation const& picture, int cx, int cy, int radius, std::uint8_t color);

void FillCircle(ByteLocation const& picture, int cx, int cy, int radius, std::uint8_t color);

}
