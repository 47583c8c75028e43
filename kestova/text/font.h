// A bitmap font: glyphs of one size, and which character each glyph draws. The built-in fonts
// (text/builtin_fonts.h) and fonts loaded from PC Screen Font files (text/psf_font.h) are both
// of this kind and draw with the same calls (text/draw_text.h).
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace kestova {

class Font {
public:
    // Glyphs of width x height pixels, one after the other, each row (width + 7) / 8 bytes
    // with the leftmost pixel in the high bit of its first byte (the PC Screen Font layout).
    // `characters` names the glyph of each character; a glyph may draw several characters.
    // Sizes must agree: width and height 1..kMaxSize, whole glyphs, glyph numbers in range.
    Font(int width, int height, std::vector<std::uint8_t> glyph_rows, std::vector<std::pair<char32_t, std::uint32_t>> characters);

    static constexpr int kMaxSize = 64;

    int width() const { return m_width; }
    int height() const { return m_height; }
    std::uint32_t glyph_count() const { return m_glyph_count; }

    bool has(char32_t character) const;
    // The glyph that draws the character: the font's own, else that of U+FFFD, else that of
    // '?', else glyph 0.
    std::uint32_t glyph_for(char32_t character) const;
    // Whether pixel (x, y) of the glyph is set; callers keep x, y and the glyph in range.
    bool pixel(std::uint32_t glyph, int x, int y) const
    {
        auto const row = m_rows.data() + (static_cast<std::size_t>(glyph) * static_cast<std::size_t>(m_height) + static_cast<std::size_t>(y)) * m_row_bytes;
        return (row[x / 8] >> (7 - x % 8)) & 1;
    }

private:
    int m_width;
    int m_height;
    std::size_t m_row_bytes;
    std::uint32_t m_glyph_count;
    std::vector<std::uint8_t> m_rows;
    std::vector<std::pair<char32_t, std::uint32_t>> m_characters; // sorted by character
    std::uint32_t m_fallback = 0;
};

}
