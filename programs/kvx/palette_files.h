// Palette files of the tool's three formats, chosen by the file name's extension: .ary
// (palette file), .png (a swatch, or any indexed PNG's colour table) and .gpl (GIMP palette).
#pragma once

#include <optional>
#include <string>

#include "programs/kvx/palette_formats.h"

namespace kestova::kvx {

enum class PaletteFormat { Ary, Png, Gpl };

// By extension, ignoring case; nothing for any other.
std::optional<PaletteFormat> PaletteFormatOf(std::string const& path);

// The colour table in `path`, read as `format`. An indexed PNG gives its own colour table,
// any other PNG is read as a swatch. A table of fewer than 256 colours (a GIMP palette, an
// indexed PNG) is completed with black, which a line on stderr says.
Result<Vga6Table> ReadPalette(std::string const& path, PaletteFormat format);

// Replaces `path` with `table` in `format` (a swatch for .png).
Status WritePalette(std::string const& path, Vga6Table const& table, PaletteFormat format);

}
