/*
 * Gives each pixel a table index by its colour. Matcher answers exact and nearest lookups over the
 * table, and `choose` puts a cache in front of it. Indexed pictures settle each PNG index once and
 * reuse the answer, while RGBA pictures go through `choose` for each pixel that isn't fully
 * transparent. The first pixel that can't be placed ends the work through `fail`.
 */
#include "kestova/images/color_matching.h"

#include <array>
#include <cstdio>
#include <optional>
#include <unordered_map>

namespace kestova {

namespace {

using Color = std::uint32_t; // 0xRRGGBB

// `i` counts colours, not bytes, and isn't checked: 3 * i + 2 must lie inside `rgb`.
Color color_at(std::span<std::uint8_t const> rgb, std::size_t i)
{
    return Color { rgb[3 * i] } << 16 | Color { rgb[3 * i + 1] } << 8 | rgb[3 * i + 2];
}

std::string hex_color(Color c)
{
    // '#', six digits and the NUL fill the 8 bytes exactly.
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(c));
    return text;
}

// Holds a reference to the table, which must outlive the matcher.
class Matcher {
public:
    explicit Matcher(Rgb8Table const& table)
        : m_table(table)
    {
        // Runs downwards so that the lowest index is stored last and wins: with entries 3 and 9
        // equal, 3 remains.
        for (std::size_t i = 256; i-- > 0;)
            m_first[color_of(i)] = static_cast<std::uint8_t>(i);
    }

    std::optional<std::uint8_t> exact(Color c) const
    {
        auto const found = m_first.find(c);
        return found == m_first.end() ? std::nullopt : std::optional(found->second);
    }

    std::uint8_t nearest(Color c) const
    {
        auto component = [](Color v, int shift) { return static_cast<int>((v >> shift) & 0xFF); };
        long best = -1;
        std::uint8_t best_index = 0;
        for (std::size_t i = 0; i < 256; ++i) {
            Color const e = color_of(i);
            long distance = 0;
            for (int shift : { 16, 8, 0 }) {
                long const d = component(c, shift) - component(e, shift);
                distance += d * d;
            }
            // A negative `best` means no entry has been tried yet. The strict comparison keeps the
            // lower index on a tie: red 10 lies at distance 4 from both red 8 and red 12, and the
            // earlier entry stays.
            if (best < 0 || distance < best) {
                best = distance;
                best_index = static_cast<std::uint8_t>(i);
            }
        }
        return best_index;
    }

    Color color_of(std::size_t index) const { return color_at(m_table, index); }

private:
    Rgb8Table const& m_table;
    std::unordered_map<Color, std::uint8_t> m_first;
};

std::string pixel_name(std::size_t at, std::size_t width)
{
    // Needs a width above 0, which holds inside the pixel loops. With width 4, pixel 11 is (3, 2).
    return "pixel (" + std::to_string(at % width) + ", " + std::to_string(at / width) + ")";
}

}

MatchedColors MatchColors(PngPicture const& picture, Rgb8Table const& table, bool nearest)
{
    Matcher const matcher(table);
    std::size_t const width = static_cast<std::size_t>(picture.width);
    std::size_t const count = width * static_cast<std::size_t>(picture.height);
    MatchedColors out;
    // Indexed pixels take one byte, others four. Surplus bytes are ignored.
    if (picture.pixels.size() < count * (picture.indexed ? 1 : 4)) {
        out.error = "fewer pixels than the picture's size";
        return out;
    }
    out.indices.resize(count);
    // Drops the indices and the count gathered so far, so a failed result carries no partial
    // picture.
    auto fail = [&](std::string error, bool missing) {
        out.indices.clear();
        out.moved = 0;
        out.error = std::move(error);
        out.color_missing = missing;
        return out;
    };

    // Colour -> index, found once for each colour met.
    std::unordered_map<Color, std::uint8_t> chosen;
    auto choose = [&](Color c) -> std::optional<std::uint8_t> {
        if (auto const known = chosen.find(c); known != chosen.end())
            return known->second;
        std::uint8_t index = 0;
        if (auto const exact = matcher.exact(c))
            index = *exact;
        else if (nearest)
            index = matcher.nearest(c);
        else
            return std::nullopt;
        chosen.emplace(c, index);
        return index;
    };

    if (picture.indexed) {
        std::size_t const entries = picture.palette.size() / 3;
        struct Choice {
            std::uint8_t index;
            bool moved;
        };
        // Filled when an index is first met, so a PNG colour that no pixel uses can't fail the
        // match.
        std::array<std::optional<Choice>, 256> by_index {};
        for (std::size_t at = 0; at < count; ++at) {
            std::uint8_t const i = picture.pixels[at];
            if (!by_index[i]) {
                if (i >= entries)
                    return fail(pixel_name(at, width) + " has index " + std::to_string(i) + ", past the PNG's "
                            + std::to_string(entries) + " colours",
                        false);
                Color const c = color_at(picture.palette, i);
                // `palette_alpha` may be shorter than the palette; entries past its end count as
                // not transparent.
                if (i < picture.palette_alpha.size() && picture.palette_alpha[i] == 0)
                    by_index[i] = Choice { 0, false }; // whatever colour the clear entry has
                else {
                    // The same index is tried first: if entries 0 and 7 are both black, a pixel of
                    // index 7 stays 7, where `choose` would give 0.
                    auto const index = matcher.color_of(i) == c ? std::optional(i) : choose(c);
                    if (!index)
                        return fail(pixel_name(at, width) + " has colour " + hex_color(c), true);
                    by_index[i] = Choice { *index, matcher.color_of(*index) != c };
                }
            }
            out.indices[at] = by_index[i]->index;
            // Adds 0 or 1 per pixel, so a replaced colour counts as often as it is used.
            out.moved += by_index[i]->moved;
        }
        return out;
    }
    for (std::size_t at = 0; at < count; ++at) {
        std::uint8_t const* rgba = &picture.pixels[4 * at];
        // Tested before the colour, so a clear pixel can't fail for a colour the table lacks.
        // Partial alpha is ignored.
        if (rgba[3] == 0) {
            out.indices[at] = 0;
            continue;
        }
        Color const c = Color { rgba[0] } << 16 | Color { rgba[1] } << 8 | rgba[2];
        auto const index = choose(c);
        if (!index)
            return fail(pixel_name(at, width) + " has colour " + hex_color(c), true);
        out.indices[at] = *index;
        if (nearest && matcher.color_of(*index) != c)
            ++out.moved;
    }
    return out;
}

}
