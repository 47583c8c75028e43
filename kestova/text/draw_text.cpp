/*
 * Lays text out in character cells and either paints the cells or measures them. Layout walks the
 * text once and hands each cell's corner to a callback: the one in Draw clips the cell to the
 * picture and sets pixels, the one in TextWidth keeps the furthest right edge. TextHeight needs no
 * layout and counts newline bytes.
 */
#include "kestova/text/draw_text.h"

#include <algorithm>
#include <optional>

#include "kestova/drawing/canvas.h"
#include "kestova/platform/utf8.h"

namespace kestova {

namespace {

// Calls `glyph(character, x, y)` for every character to draw, at its cell's top-left corner.
template <typename Each>
void Layout(std::string_view text, std::int64_t x, std::int64_t y, Font const& font, Each const& each)
{
    // 64-bit, so that adding cells to a start near the limit of int does not overflow.
    std::int64_t column = x;
    while (!text.empty()) {
        // NextCharacter takes the character off the front of text, which is what ends the loop.
        char32_t const character = NextCharacter(text);
        if (character == '\n') {
            column = x;
            y += font.height();
            continue;
        }
        if (character == '\r')
            continue;
        each(character, column, y);
        column += font.width();
    }
}

void Draw(ByteLocation const& picture, int x, int y, std::string_view text, std::uint8_t color, std::optional<std::uint8_t> background,
    Font const& font)
{
    drawing::Canvas const canvas(picture);
    Layout(text, x, y, font, [&](char32_t character, std::int64_t left, std::int64_t top) {
        // The part of the cell on the picture; nothing when it misses it.
        std::int64_t const x0 = std::max<std::int64_t>(left, 0), x1 = std::min<std::int64_t>(left + font.width(), kWidth);
        std::int64_t const y0 = std::max<std::int64_t>(top, 0), y1 = std::min<std::int64_t>(top + font.height(), canvas.rows);
        if (x0 >= x1 || y0 >= y1)
            return;
        std::uint32_t const glyph = font.glyph_for(character);
        for (std::int64_t py = y0; py < y1; ++py)
            for (std::int64_t px = x0; px < x1; ++px) {
                // Subtracting the cell's corner gives glyph coordinates. An 8-wide cell at left =
                // -3 covers px 0 to 4 and reads glyph columns 3 to 7.
                bool const set = font.pixel(glyph, static_cast<int>(px - left), static_cast<int>(py - top));
                if (set)
                    canvas.at(static_cast<int>(px), static_cast<int>(py)) = color;
                else if (background)
                    canvas.at(static_cast<int>(px), static_cast<int>(py)) = *background;
            }
    });
}

}

void DrawText(ByteLocation const& picture, int x, int y, std::string_view text, std::uint8_t color, Font const& font)
{
    Draw(picture, x, y, text, color, std::nullopt, font);
}

void DrawText(ByteLocation const& picture, int x, int y, std::string_view text, std::uint8_t color, std::uint8_t background, Font const& font)
{
    Draw(picture, x, y, text, color, background, font);
}

int TextWidth(std::string_view text, Font const& font)
{
    std::int64_t widest = 0;
    // A newline sends left back to 0, hence the maximum: "abc\nd" in an 8-wide font reaches 24,
    // then 8, and gives 24.
    Layout(text, 0, 0, font, [&](char32_t, std::int64_t left, std::int64_t) { widest = std::max<std::int64_t>(widest, left + font.width()); });
    return static_cast<int>(std::min<std::int64_t>(widest, INT32_MAX));
}

int TextHeight(std::string_view text, Font const& font)
{
    if (text.empty())
        return 0;
    // A newline at the end counts as starting another line: "a\n" is 2 lines, 16 pixels in an
    // 8-high font.
    auto const lines = 1 + std::count(text.begin(), text.end(), '\n');
    return static_cast<int>(std::min<std::int64_t>(std::int64_t { lines } * font.height(), INT32_MAX));
}

}
