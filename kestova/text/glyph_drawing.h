// The glyphs of the library's two built-in fonts, drawn as rows of '#' and '.' so a reader can
// see each one (glyphs_8x8.cpp, glyphs_8x16.cpp). Kept here, below every room that draws text:
// the text room makes its fonts of them (text/builtin_fonts.h), and the player's faces draw
// their bar with them at the output's resolution.
#pragma once

#include "kestova/platform/language_standard.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace kestova::platform {

template <std::size_t Rows>
struct GlyphDrawing {
    char32_t character;
    std::array<std::string_view, Rows> rows;
};

template <std::size_t Rows, std::size_t Count>
constexpr bool WellDrawn(GlyphDrawing<Rows> const (&glyphs)[Count])
{
    for (std::size_t i = 0; i < Count; ++i) {
        if (i > 0 && glyphs[i - 1].character >= glyphs[i].character)
            return false;
        for (auto const row : glyphs[i].rows) {
            if (row.size() != 8)
                return false;
            for (char const pixel : row)
                if (pixel != '#' && pixel != '.')
                    return false;
        }
    }
    return true;
}

// Each table is in ascending order of character, every row eight pixels wide.
std::span<GlyphDrawing<8> const> Glyphs8x8();
std::span<GlyphDrawing<16> const> Glyphs8x16();

// The drawing of `character` in `glyphs`, or nullptr when the font has none.
template <std::size_t Rows>
GlyphDrawing<Rows> const* FindGlyph(std::span<GlyphDrawing<Rows> const> glyphs, char32_t character)
{
    auto const at = std::lower_bound(glyphs.begin(), glyphs.end(), character, [](auto const& glyph, char32_t c) { return glyph.character < c; });
    return at != glyphs.end() && at->character == character ? &*at : nullptr;
}

}
