// Single pixels of a picture: a 320 x 200 frame (a page or the screen) at a byte location.
// Like every drawing call, nothing is written outside the picture: a pixel off it, or beyond
// the whole rows its buffer holds, is left alone.
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstdint>

#include "kestova/pages/location.h"

namespace kestova {

void PutPixel(ByteLocation const& picture, int x, int y, std::uint8_t color);

// The pixel's colour; 0 for a pixel off the picture.
std::uint8_t GetPixel(ConstByteLocation const& picture, int x, int y);

}
