// Lines in a picture (a 320 x 200 frame at a byte location), both ends included, cut at the
// picture's edges: any coordinates are fine, however far outside, and cost no more than the
// part that is on the picture.
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstdint>

#include "kestova/pages/location.h"

namespace kestova {

// Row y from column x0 to column x1, in either order.
void DrawHorizontalLine(ByteLocation const& picture, int x0, int x1, int y, std::uint8_t color);

// Column x from row y0 to row y1, in either order.
void DrawVerticalLine(ByteLocation const& picture, int x, int y0, int y1, std::uint8_t color);

// The Bresenham line from (x0, y0) to (x1, y1): one pixel per step along the longer axis, the
// other coordinate rounded to the nearest (halves towards the larger value). The pixels are
// the same whichever end comes first.
void DrawLine(ByteLocation const& picture, int x0, int y0, int x1, int y1, std::uint8_t color);

}
