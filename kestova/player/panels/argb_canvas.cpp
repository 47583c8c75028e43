/*
 * Paints rectangles and glyphs into a span of pixels addressed by output coordinates. Outlines and
 * text are built from fill, the one place that writes pixels: it cuts to the clip, then subtracts
 * the area's origin to find the pixel. This holds as long as the clip lies within the area and the
 * span has a pixel for each point of it.
 */
#include "kestova/player/panels/argb_canvas.h"

#include <algorithm>

#include "kestova/text/glyph_drawing.h"
#include "kestova/player/panels/bar_layout.h"
#include "kestova/platform/utf8.h"

namespace kestova::player {

// Rectangles that don't meet give a width or height of 0, never a negative one, so fill's loops
// run zero times.
OutputRect ArgbCanvas::Intersect(OutputRect const& a, OutputRect const& b)
{
    int const x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int const x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return { x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0) };
}

std::uint32_t ArgbCanvas::Over(std::uint32_t below, std::uint32_t above)
{
    std::uint32_t const a = above >> 24;
    if (a == 255)
        return above;
    std::uint32_t const b = below >> 24;
    // 0x80FFFFFF over 0xFF000000: the alpha is 128 + 255 * 127 / 255 = 255 and each channel 255 *
    // 128 / 255 = 128, giving 0xFF808080. The channels are divided by the resulting alpha because
    // they are stored unmultiplied, hence the return for 0 before that division.
    std::uint32_t const out_a = a + b * (255 - a) / 255;
    if (out_a == 0)
        return 0;
    auto mix = [&](int shift) {
        std::uint32_t const top = (above >> shift) & 255, bottom = (below >> shift) & 255;
        return ((top * a + bottom * b * (255 - a) / 255) / out_a) << shift;
    };
    return out_a << 24 | mix(16) | mix(8) | mix(0);
}

void ArgbCanvas::fill(OutputRect const& rect, std::uint32_t color, bool blend) const
{
    auto const r = Intersect(clip, rect);
    for (int y = r.y; y < r.y + r.height; ++y) {
        auto* row = pixels.data() + static_cast<std::size_t>(y - area.y) * static_cast<std::size_t>(area.width);
        for (int x = r.x; x < r.x + r.width; ++x) {
            auto& pixel = row[x - area.x];
            // Without blending the colour replaces the pixel, alpha included, so a translucent
            // colour stays translucent in the picture.
            pixel = blend ? Over(pixel, color) : color;
        }
    }
}

void ArgbCanvas::outline(OutputRect const& rect, int thickness, std::uint32_t color) const
{
    fill({ rect.x, rect.y, rect.width, thickness }, color);
    fill({ rect.x, rect.y + rect.height - thickness, rect.width, thickness }, color);
    fill({ rect.x, rect.y, thickness, rect.height }, color);
    fill({ rect.x + rect.width - thickness, rect.y, thickness, rect.height }, color);
}

int ArgbCanvas::text(int x, int y, std::string_view utf8, std::uint32_t color, int scale) const
{
    auto const glyphs = Glyphs8x16();
    while (!utf8.empty()) {
        char32_t const character = NextCharacter(utf8);
        auto const* glyph = FindGlyph(glyphs, character);
        // A character without a glyph is drawn as U+FFFD; if that is lacking too, its cell stays
        // blank but still takes its width.
        if (!glyph)
            glyph = FindGlyph(glyphs, U'\uFFFD');
        // Stops at the clip's right edge, so the x returned can fall short of the full text's end;
        // TextWidth measures the whole. Cells left of the clip are still stepped over, which keeps
        // later ones in place.
        if (x >= clip.x + clip.width)
            break;
        if (glyph)
            for (int row = 0; row < kBarGlyphHeight; ++row)
                for (int column = 0; column < kBarGlyphWidth; ++column)
                    if (glyph->rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] == '#')
                        fill({ x + column * scale, y + row * scale, scale, scale }, color);
        x += kBarGlyphWidth * scale;
    }
    return x;
}

int TextWidth(std::string_view text, int scale)
{
    // Counts characters, not bytes: the middle dot is two bytes in UTF-8 but one cell.
    int count = 0;
    while (!text.empty()) {
        NextCharacter(text);
        ++count;
    }
    return count * kBarGlyphWidth * scale;
}

}
