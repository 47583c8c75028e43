// Test support: does a captured window show this 320 x 200 picture, scaled with nearest-
// neighbour sampling into the largest centred 4:3 rectangle and letterboxed in black?
#pragma once

#include <limits>
#include <string>

#include "kestova/platform/display.h"
#include "x_session.h"

namespace kestova::testing {

// Empty when every window pixel is the 8-bit colour of the picture pixel under it (or, within
// one window pixel of a pixel edge, of its neighbour there), and black outside the rectangle.
// Otherwise the first wrong pixel and the number of wrong pixels. With `rows`, only the window's
// rows above that one are looked at (what lies over the rest, such as the bar, is left out).
std::string CheckScaledPicture(RgbImage const& shot, platform::ScreenBuffer const& screen, platform::ColorTable const& colors_vga6,
    int rows = std::numeric_limits<int>::max());

}
