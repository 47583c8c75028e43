// Conversion of the indexed picture into 32-bit ARGB8888 pixels (0xAARRGGBB in a native
// 32-bit word), as the window shows it, or into RGBA bytes, as a browser's canvas takes them.
// Components are widened to 8 bits by WidenVga6 (platform/vga6_widening.h).
#pragma once

#include "kestova/platform/language_standard.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "kestova/platform/display.h"
#include "kestova/platform/vga6_widening.h"

namespace kestova::platform {

// One ARGB8888 word for each colour index, alpha opaque.
using ArgbTable = std::array<std::uint32_t, 256>;

ArgbTable BuildArgbTable(ColorTable const& colors_vga6);

// The word of one entry, as BuildArgbTable gives it.
constexpr std::uint32_t ArgbOf(ColorTable const& colors_vga6, std::size_t index)
{
    return 0xFF000000u | std::uint32_t { WidenVga6(colors_vga6[index * 3]) } << 16 | std::uint32_t { WidenVga6(colors_vga6[index * 3 + 1]) } << 8
        | WidenVga6(colors_vga6[index * 3 + 2]);
}

// The same colours as words whose bytes in memory are red, green, blue, alpha (a canvas's
// ImageData). IndexedToArgb writes such words as they are.
ArgbTable BuildRgbaTable(ColorTable const& colors_vga6);

// Writes the 320 x 200 picture as rows of 320 ARGB words to `out`, whose rows begin
// `pitch_bytes` apart (at least 1280, a multiple of 4). `out` must hold 200 such rows.
void IndexedToArgb(ScreenBuffer const& screen, ArgbTable const& table, std::uint32_t* out, std::size_t pitch_bytes);

}
