/*
 * Turns a PNG's pixels into indices of a 256-colour table, and counts those whose colour had to
 * change. Indexed pictures are decided once per palette index and others pixel by pixel, but both
 * go through the same lookup, which remembers each colour it has resolved. Fully clear pixels
 * become index 0 whatever their colour. A colour or index that cannot be mapped is thrown as a
 * Failure.
 */
#include "tools/kvx/colour_mapping.h"

#include <array>
#include <cstdio>
#include <optional>
#include <unordered_map>

#include "tools/common/shown_name.h"
#include "tools/kvx/failure.h"

namespace kvx {

namespace {

using Colour = std::uint32_t; // 0xRRGGBB

Colour entry_colour(Rgb8Table const& table, std::size_t i)
{
    return Colour { table[3 * i] } << 16 | Colour { table[3 * i + 1] } << 8 | table[3 * i + 2];
}

std::string hex_colour(Colour c)
{
    // Room for "#", six digits and the ending zero, which is enough because a colour stays below
    // 0x1000000.
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(c));
    return text;
}

// Looks colours up in the table, exactly or by distance. It keeps a reference to the table, which
// must outlive it.
class Matcher {
public:
    Matcher(Rgb8Table const& table)
        : m_table(table)
    {
        // Runs downwards so that the lowest index is stored last and wins: a colour held at 3 and
        // 7 is found at 3.
        for (std::size_t i = 256; i-- > 0;)
            m_first[entry_colour(table, i)] = static_cast<std::uint8_t>(i);
    }

    std::optional<std::uint8_t> exact(Colour c) const
    {
        auto const found = m_first.find(c);
        return found == m_first.end() ? std::nullopt : std::optional(found->second);
    }

    // Takes the smallest sum of squared differences in red, green and blue. For 0x101010, the
    // entry 0x121010 is at 4 and 0x10100F at 1, so the latter wins. On a tie the lower index
    // stays, since a later entry must be strictly closer.
    std::uint8_t nearest(Colour c) const
    {
        auto component = [](Colour v, int shift) { return static_cast<int>((v >> shift) & 0xFF); };
        long best = -1;
        std::uint8_t best_index = 0;
        for (std::size_t i = 0; i < 256; ++i) {
            Colour const e = entry_colour(m_table, i);
            long distance = 0;
            for (int shift : { 16, 8, 0 }) {
                long const d = component(c, shift) - component(e, shift);
                distance += d * d;
            }
            if (best < 0 || distance < best) {
                best = distance;
                best_index = static_cast<std::uint8_t>(i);
            }
        }
        return best_index;
    }

    Colour colour_of(std::uint8_t index) const { return entry_colour(m_table, index); }

private:
    Rgb8Table const& m_table;
    std::unordered_map<Colour, std::uint8_t> m_first;
};

}

MappedPixels MapColours(ColouredPicture const& picture, Rgb8Table const& table, bool nearest, std::string const& file,
    std::string const& palette_file)
{
    Matcher const matcher(table);
    std::size_t const width = static_cast<std::size_t>(picture.width);
    std::size_t const count = width * static_cast<std::size_t>(picture.height);
    MappedPixels out;
    out.indices.resize(count);

    // The position is worked out from the running pixel number: in a picture 320 wide, 325 is
    // pixel (5, 1).
    auto missing = [&](std::size_t at, std::string const& colour) {
        return Failure(file, "pixel (" + std::to_string(at % width) + ", " + std::to_string(at / width) + ") has colour " + colour
            + ", which the colour table " + kestova::tools::ShownName(palette_file)
            + " does not hold; give --nearest to take the nearest colour");
    };
    // Colour -> index, found once for each colour met.
    std::unordered_map<Colour, std::uint8_t> chosen;
    // Pixels are visited in row order and a failure is thrown at once, so the message names the
    // first pixel with a missing colour.
    auto choose = [&](Colour c, std::size_t at) {
        if (auto const known = chosen.find(c); known != chosen.end())
            return known->second;
        std::uint8_t index = 0;
        if (auto const exact = matcher.exact(c))
            index = *exact;
        else if (nearest)
            index = matcher.nearest(c);
        else
            throw missing(at, hex_colour(c));
        chosen.emplace(c, index);
        return index;
    };

    if (picture.indexed) {
        std::size_t const entries = picture.palette.size() / 3;
        struct Choice {
            std::uint8_t index;
            bool moved;
        };
        std::array<std::optional<Choice>, 256> by_index {};
        for (std::size_t at = 0; at < count; ++at) {
            std::uint8_t const i = picture.pixels[at];
            if (!by_index[i]) {
                // Checked when a pixel uses the index, before the palette is read at it.
                if (i >= entries)
                    throw Failure(file, "pixel (" + std::to_string(at % width) + ", " + std::to_string(at / width) + ") has index "
                        + std::to_string(i) + ", past the PNG's " + std::to_string(entries) + " colours");
                Colour const c = Colour { picture.palette[3u * i] } << 16 | Colour { picture.palette[3u * i + 1] } << 8
                    | picture.palette[3u * i + 2];
                // The alpha list may be shorter than the palette; entries past its end count as
                // opaque, as do partly clear ones.
                if (i < picture.palette_alpha.size() && picture.palette_alpha[i] == 0)
                    by_index[i] = Choice { 0, false }; // whatever colour the clear entry has
                else {
                    // An index whose colour is the same in both tables is kept, even if the table
                    // holds that colour lower down too. If 3 and 7 are alike, pixels of index 7
                    // stay 7, where choose would give 3.
                    std::uint8_t const index = matcher.colour_of(i) == c ? i : choose(c, at);
                    by_index[i] = Choice { index, matcher.colour_of(index) != c };
                }
            }
            out.indices[at] = by_index[i]->index;
            // Adds one for each pixel, not for each palette entry, that changed colour.
            out.moved += by_index[i]->moved;
        }
        return out;
    }
    for (std::size_t at = 0; at < count; ++at) {
        std::uint8_t const* rgba = &picture.pixels[4 * at];
        // Handled before the lookup, so the hidden colour of a clear pixel is neither reported
        // missing nor counted as moved.
        if (rgba[3] == 0) {
            out.indices[at] = 0;
            continue;
        }
        Colour const c = Colour { rgba[0] } << 16 | Colour { rgba[1] } << 8 | rgba[2];
        out.indices[at] = choose(c, at);
        // Without `nearest`, choose gives an exact match or throws, so there is nothing to count.
        if (nearest && matcher.colour_of(out.indices[at]) != c)
            ++out.moved;
    }
    return out;
}

}
