// The colour table that setting mode 13h loads: the 16 colours of the 16-colour modes,
// 16 grey levels, nine 24-entry hue wheels (three intensities by three saturations),
// and 8 black entries. Entry 0 is black.
#pragma once

#include "kestova/platform/language_standard.h"

#include <array>
#include <cstdint>

namespace kestova::platform {

// A whole colour table (platform::ColorTable): 256 entries of 6-bit red, green and blue.
std::array<std::uint8_t, 768> const& VgaDefaultPalette();

}
