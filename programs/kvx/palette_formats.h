// Colour tables in the tool's three palette formats: palette files (.ary, the 768 raw 6-bit
// components), PNG swatches (16 x 16 squares, entry 0 top left, row by row) and GIMP palettes
// (.gpl text). A parser's error is a Failure naming `file`.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "programs/kvx/png_io.h"

namespace kestova::kvx {

// 256 entries of red, green, blue, 0..63 each: the adapter's colour table.
using Vga6Table = std::array<std::uint8_t, 768>;

inline constexpr int kSwatchSquare = 16; // pixels per square side in the swatches written

// 6-bit to 8-bit components, as the library widens them (platform/vga6_widening.h): 63 becomes 255.
Rgb8Table Widen(Vga6Table const& table);
// 8-bit to 6-bit components, to the nearest; Narrow(Widen(t)) == t.
Vga6Table Narrow(Rgb8Table const& table);

// Exactly 768 bytes, each 0..63.
Result<Vga6Table> ParseAry(std::span<std::uint8_t const> bytes, std::string const& file);

struct GplColors {
    Rgb8Table table {}; // entries past `colours` are black
    std::size_t colors = 0;
};

// "GIMP Palette", optional Name: and Columns: lines, # comments, then 1 to 256 lines of
// red green blue (0..255) with an optional colour name.
Result<GplColors> ParseGpl(std::span<std::uint8_t const> bytes, std::string const& file);
// A GIMP palette of the 256 entries; `name` goes on its Name: line, control bytes escaped, so
// the text always reads back.
std::string GplText(Rgb8Table const& table, std::string const& name);

// The colours of a PNG that is not indexed, read as a swatch: a picture whose sides are
// multiples of 16, each square's colour read at its centre.
Result<Rgb8Table> SwatchColors(RgbPicture const& picture, std::string const& file);
RgbPicture SwatchPicture(Rgb8Table const& table);

}
