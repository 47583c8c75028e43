// A picture saved as an indexed PNG with its colour table, shaped as the display shows it.
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstdint>
#include <string>
#include <vector>

#include "kestova/images/result.h"
#include "kestova/pages/location.h"
#include "kestova/platform/display.h"

namespace kestova {

// The 320 x 200 picture (a page or the screen) as an 8-bit indexed PNG with `colors_vga6`
// widened to 8 bits and a pHYs chunk that shows it at 4:3 (each pixel 5 wide and 6 high).
// A buffer shorter than 64000 bytes from its location gives what it holds, the rest colour 0.
Result<std::vector<std::uint8_t>> EncodePicturePng(ConstByteLocation const& picture, platform::ColorTable const& colors_vga6);

// Writes that PNG, with the display's current colour table, to `path`, replacing it. The file
// appears whole or not at all: a failed save leaves what was there.
Status SavePng(std::string const& path, ConstByteLocation const& picture);
// The screen, as SavePng does a page.
Status SaveScreenPng(std::string const& path);

}
