// Text in a picture (a 320 x 200 frame at a byte location), in a built-in font or a loaded one.
// The text is UTF-8; a byte that is not part of a well-formed character draws as U+FFFD. A
// newline starts the next line under the first character of the text; a carriage return
// is skipped. Glyphs are cut at the picture's edges, at any position, however far outside.
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstdint>
#include <string_view>

#include "kestova/pages/location.h"
#include "kestova/text/builtin_fonts.h"

namespace kestova {

// The set pixels of each glyph in `color`; the others are left as they are.
void DrawText(ByteLocation const& picture, int x, int y, std::string_view text, std::uint8_t color, Font const& font = Font8x8());

// Every pixel of each glyph's cell: set ones in `color`, clear ones in `background`.
void DrawText(ByteLocation const& picture, int x, int y, std::string_view text, std::uint8_t color, std::uint8_t background,
    Font const& font = Font8x8());

// Pixels across the widest line, and down all the lines (a text without a newline is one
// line; an empty text is none).
int TextWidth(std::string_view text, Font const& font = Font8x8());
int TextHeight(std::string_view text, Font const& font = Font8x8());

}
