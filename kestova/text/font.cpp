/*
 * Brings glyph rows and a character map into the form that lookups rely on, then answers those
 * lookups. The constructor trims the rows to whole glyphs, drops mappings it cannot use and leaves
 * the map sorted with one entry per character. The binary searches in has and glyph_for depend on
 * that order, so the fallback glyph, which is found through them, is chosen last.
 */
#include "kestova/text/font.h"

#include <algorithm>
#include <cassert>

namespace kestova {

Font::Font(int width, int height, std::vector<std::uint8_t> glyph_rows, std::vector<std::pair<char32_t, std::uint32_t>> characters)
    : m_width(std::clamp(width, 1, kMaxSize))
    , m_height(std::clamp(height, 1, kMaxSize))
    , m_row_bytes((static_cast<std::size_t>(m_width) + 7) / 8)
    , m_glyph_count(0)
    , m_rows(std::move(glyph_rows))
    , m_characters(std::move(characters))
{
    assert(width == m_width && height == m_height);
    std::size_t const glyph_bytes = m_row_bytes * static_cast<std::size_t>(m_height);
    m_glyph_count = static_cast<std::uint32_t>(m_rows.size() / glyph_bytes);
    // A partial glyph at the end, or a mapping to a glyph that is not there, is left out.
    m_rows.resize(std::size_t { m_glyph_count } * glyph_bytes);
    // One blank glyph takes the place of none, so that glyph 0, the default fallback, has rows to
    // read.
    if (m_glyph_count == 0)
        m_rows.assign(glyph_bytes, 0), m_glyph_count = 1;
    std::erase_if(m_characters, [&](auto const& entry) { return entry.second >= m_glyph_count; });
    // Stable, so entries for one character keep their given order and unique below keeps the
    // earliest.
    std::stable_sort(m_characters.begin(), m_characters.end(), [](auto const& a, auto const& b) { return a.first < b.first; });
    // The first glyph named for a character wins.
    m_characters.erase(std::unique(m_characters.begin(), m_characters.end(), [](auto const& a, auto const& b) { return a.first == b.first; }),
        m_characters.end());
    for (char32_t const stand_in : { U'\uFFFD', U'?' })
        if (has(stand_in)) {
            m_fallback = glyph_for(stand_in);
            break;
        }
}

bool Font::has(char32_t character) const
{
    auto const at = std::lower_bound(m_characters.begin(), m_characters.end(), character, [](auto const& entry, char32_t c) { return entry.first < c; });
    return at != m_characters.end() && at->first == character;
}

std::uint32_t Font::glyph_for(char32_t character) const
{
    auto const at = std::lower_bound(m_characters.begin(), m_characters.end(), character, [](auto const& entry, char32_t c) { return entry.first < c; });
    return at != m_characters.end() && at->first == character ? at->second : m_fallback;
}

}
