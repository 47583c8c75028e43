// The two fonts that come with the library, drawn for it (their glyphs are in
// text/glyphs_8x8.cpp and text/glyphs_8x16.cpp, where each can be seen): printable
// ASCII, the Latin-1 letters and signs (U+00A0 to U+00FF), box-drawing lines (single and
// double), blocks and shades, arrows, and a few marks (bullet, square).
#pragma once

#include "kestova/platform/language_standard.h"

#include "kestova/text/font.h"

namespace kestova {

// 8 x 8: 40 columns and 25 rows of text on the 320 x 200 picture.
Font const& Font8x8();

// 8 x 16: 40 columns and 12 rows, with room for descenders and accents.
Font const& Font8x16();

}
