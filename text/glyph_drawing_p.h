// Inside the text room: glyphs drawn as rows of '#' and '.', as the built-in fonts are written,
// and the font they make.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "kestova/text/font.h"

namespace kestova {

// One glyph: a character and its picture, one string per pixel row from the top, with '#' for a
// set pixel.
template <std::size_t Rows>
struct GlyphDrawing {
    char32_t character;
    std::array<std::string_view, Rows> rows;
};

// Checks what FontFromDrawings takes for granted. Characters must rise strictly, so a duplicate
// fails as well as a wrong order, and each row needs exactly eight pixels because the packing
// reads row[0] to row[7] unchecked. Being constexpr, it can run at compile time.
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

template <std::size_t Rows, std::size_t Count>
Font FontFromDrawings(GlyphDrawing<Rows> const (&glyphs)[Count])
{
    std::vector<std::uint8_t> bits;
    std::vector<std::pair<char32_t, std::uint32_t>> characters;
    bits.reserve(Count * Rows);
    for (std::size_t i = 0; i < Count; ++i) {
        for (auto const row : glyphs[i].rows) {
            std::uint8_t byte = 0;
            // The leftmost pixel ends in the highest bit: "##......" becomes 0xC0 and ".......#"
            // becomes 0x01.
            for (std::size_t x = 0; x < 8; ++x)
                byte = static_cast<std::uint8_t>(byte << 1 | (row[x] == '#'));
            bits.push_back(byte);
        }
        // The number is the glyph's index, not a byte offset: the rows of glyph i start at bits[i
        // * Rows].
        characters.emplace_back(glyphs[i].character, static_cast<std::uint32_t>(i));
    }
    return Font(8, static_cast<int>(Rows), std::move(bits), std::move(characters));
}

}
