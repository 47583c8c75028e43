// The colour table keeps 6 bits of each component, as the VGA's DAC does; whatever shows or
// writes a colour with 8 bits (the window, the canvas, PNG files, recordings, palette files)
// widens it the same way, so 0 -> 0, 1 -> 4, 32 -> 130, 63 -> 255.
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstdint>

namespace kestova::platform {

// A 6-bit component (bits above the low 6 are dropped) widened to 8 bits: (v * 255 + 31) / 63.
constexpr std::uint8_t WidenVga6(std::uint8_t vga6)
{
    return static_cast<std::uint8_t>(((vga6 & 63u) * 255u + 31u) / 63u);
}

}
