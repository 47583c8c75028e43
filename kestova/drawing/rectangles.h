// Rectangles in a picture (a 320 x 200 frame at a byte location), given by their top-left
// pixel and their size, cut at the picture's edges. A width or height of 0 or less draws
// nothing.
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstdint>

#include "kestova/pages/location.h"

namespace kestova {

// The outline: the first and last rows and columns of the rectangle.
void DrawRectangle(ByteLocation const& picture, int x, int y, int width, int height, std::uint8_t color);

// Every pixel of the rectangle.
void FillRectangle(ByteLocation const& picture, int x, int y, int width, int height, std::uint8_t color);

}
