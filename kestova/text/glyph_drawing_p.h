// Inside the text room: a font made of the glyphs drawn as rows of '#' and '.'
// (text/glyph_drawing.h).
#pragma once

#include "kestova/platform/language_standard.h"

#include <span>

#include "kestova/text/glyph_drawing.h"
#include "kestova/text/font.h"

namespace kestova {

// Packs each drawing into one byte per row and maps its character to its index in the table, which
// is also its glyph number. Rows must hold at least 8 characters.
template <std::size_t Rows>
Font FontFromDrawings(std::span<platform::GlyphDrawing<Rows> const> glyphs)
{
    std::vector<std::uint8_t> bits;
    std::vector<std::pair<char32_t, std::uint32_t>> characters;
    bits.reserve(glyphs.size() * Rows);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        for (auto const row : glyphs[i].rows) {
            std::uint8_t byte = 0;
            // The first character ends up in the high bit, as Font expects: "#......#" becomes
            // 0x81.
            for (std::size_t x = 0; x < 8; ++x)
                byte = static_cast<std::uint8_t>(byte << 1 | (row[x] == '#'));
            bits.push_back(byte);
        }
        characters.emplace_back(glyphs[i].character, static_cast<std::uint32_t>(i));
    }
    return Font(8, static_cast<int>(Rows), std::move(bits), std::move(characters));
}

}
