// Text: the built-in fonts' coverage and a golden picture for each, layout (newlines, widths,
// backgrounds), cutting at the edges, and UTF-8 that is not well formed.
#include <gtest/gtest.h>

#include <zlib.h>

#include <climits>
#include <cstdio>
#include <map>
#include <string>

#include "kestova/text/draw_text.h"
#include "kestova/platform/utf8.h"

namespace kestova {
namespace {

// The sum runs over the page's colour numbers, one byte a pixel, so a change of position or colour
// alters it just as a changed glyph does.
std::uint32_t Crc(Page const& page) { return static_cast<std::uint32_t>(crc32(0, page.data(), static_cast<uInt>(page.size()))); }

// Six lines, the longest of 31 characters: 248 pixels wide and, in the tall font, 96 high. Drawn
// from (4, 2) it fits the 320 x 200 page in both fonts, so no glyph is lost at an edge. A change
// to this text changes both golden figures.
constexpr char const* kGoldenText = "The quick brown fox jumps\n"
                                    "over the lazy dog! 0123456789\n"
                                    "#$%&'()*+,-./:;<=>?@[\\]^_`{|}~\"\n"
                                    "\u250c\u2500\u252c\u2510 \u2554\u2550\u2566\u2557 \u2588\u2580\u2584\u258c\u2590 \u2591\u2592\u2593 \u2190\u2191\u2192\u2193\n"
                                    "\u251c\u2500\u253c\u2524 \u2560\u2550\u256c\u2563 \u2022\u00b0\u00b7\u25a0 \u00e9\n"
                                    "\u2514\u2500\u2534\u2518 \u255a\u2550\u2569\u255d";

TEST(BuiltInFonts, DrawPrintableAsciiAndTheirExtrasEachWithAGlyphOfItsOwn)
{
    char32_t const extras[] = { U'\u2500', U'\u2502', U'\u250c', U'\u2510', U'\u2514', U'\u2518', U'\u251c', U'\u2524', U'\u252c', U'\u2534',
        U'\u253c', U'\u2550', U'\u2551', U'\u2554', U'\u2557', U'\u255a', U'\u255d', U'\u2560', U'\u2563', U'\u2566', U'\u2569', U'\u256c',
        U'\u2588', U'\u2580', U'\u2584', U'\u258c', U'\u2590', U'\u2591', U'\u2592', U'\u2593', U'\u2190', U'\u2191', U'\u2192', U'\u2193',
        U'\u2022', U'\u00b0', U'\u00b7', U'\u25a0' };
    for (Font const* font : { &Font8x8(), &Font8x16() }) {
        EXPECT_EQ(font->width(), 8);
        for (char32_t c = 32; c < 127; ++c)
            EXPECT_TRUE(font->has(c)) << font->height() << ": " << static_cast<std::uint32_t>(c);
        for (char32_t c : extras)
            EXPECT_TRUE(font->has(c)) << font->height() << ": " << static_cast<std::uint32_t>(c);
        // The euro sign stands for the characters these fonts lack. The next check keeps the box
        // apart from '?', which is what the PSF fonts without a table fall back to.
        EXPECT_EQ(font->glyph_for(U'\u20ac'), font->glyph_for(U'\uFFFD')) << "what a font lacks draws as the empty box";
        EXPECT_NE(font->glyph_for('?'), font->glyph_for(U'\uFFFD'));
    }
    EXPECT_EQ(Font8x16().height(), 16);
    EXPECT_EQ(Font8x8().height(), 8);
}

// Latin-1: every character from U+00A0 to U+00FF has a glyph, and no two of them draw alike but
// the no-break space (a space) and the soft hyphen (a hyphen): an accent lost or a letter
// squeezed onto its neighbour's drawing shows here.
TEST(BuiltInFonts, DrawEveryLatin1CharacterApart)
{
    for (Font const* font : { &Font8x8(), &Font8x16() }) {
        // The glyph as a string, row after row, 8 characters a row: equal strings mean equal
        // pictures, and the string can serve as a map key.
        auto drawing = [&](char32_t c) {
            std::string bits;
            for (int y = 0; y < font->height(); ++y)
                for (int x = 0; x < font->width(); ++x)
                    bits += font->pixel(font->glyph_for(c), x, y) ? '#' : '.';
            return bits;
        };
        std::map<std::string, char32_t> seen;
        for (char32_t c = 0xA0; c <= 0xFF; ++c) {
            ASSERT_TRUE(font->has(c)) << font->height() << ": U+" << std::hex << static_cast<std::uint32_t>(c);
            // These two are meant to look like another character, so they are compared with it and
            // kept out of the map.
            if (c == 0xA0 || c == 0xAD) {
                EXPECT_EQ(drawing(c), drawing(c == 0xA0 ? U' ' : U'-'));
                continue;
            }
            // When the picture is already in the map, emplace inserts nothing and returns the
            // earlier entry, so the message can name both characters.
            auto const [at, fresh] = seen.emplace(drawing(c), c);
            EXPECT_TRUE(fresh) << font->height() << std::hex << ": U+" << static_cast<std::uint32_t>(c) << " draws as U+"
                               << static_cast<std::uint32_t>(at->second);
            EXPECT_NE(drawing(c), drawing(U'\uFFFD'));
        }
        // An accented letter keeps its letter's drawing below the accent in the tall font.
        if (font->height() == 16) {
            // Skips the first 5 rows of 8 pixels and compares rows 5 to 15.
            EXPECT_EQ(drawing(U'\u00e9').substr(5 * 8), drawing(U'e').substr(5 * 8));
        }
    }
}

TEST(BuiltInFonts, AFixedTextDrawsTheGoldenPictureInEachFont)
{
    // Pictures of the drawn glyphs: a changed glyph changes its font's figure. On a mismatch,
    // the picture is written for a look.
    struct Case {
        Font const* font;
        char const* name;
        std::uint32_t crc;
    };
    Case const cases[] = { { &Font8x8(), "8x8", 0xa1f57649u }, { &Font8x16(), "8x16", 0x507dfdbbu } };
    for (auto const& c : cases) {
        Page page {};
        DrawText(StartOf(page), 4, 2, kGoldenText, 15, 1, *c.font);
        auto const crc = Crc(page);
        EXPECT_EQ(crc, c.crc) << c.name << std::hex << ": 0x" << crc;
        // The picture is a binary PGM with 15 as its brightest value, so the colour numbers 15 and
        // 1 can be written as they are and show as white on near black.
        if (crc != c.crc) {
            std::string const path = ::testing::TempDir() + "font_" + c.name + ".pgm";
            if (auto* file = std::fopen(path.c_str(), "wb")) {
                std::fprintf(file, "P5 320 200 15\n");
                std::fwrite(page.data(), 1, page.size(), file);
                std::fclose(file);
                ADD_FAILURE() << "picture in " << path;
            }
        }
    }
}

TEST(DrawText, NewlinesReturnUnderTheFirstCharacterAndSizesFollowTheLines)
{
    struct Case {
        char const* text;
        int width, height; // in the 8 x 16 font
    };
    // The width is that of the widest line and the height counts one line more than there are
    // newlines, except that empty text has none: "ab\nabcd\n" is 4 * 8 = 32 wide and 3 * 16 = 48
    // high. A carriage return takes no width, and characters are counted, not bytes.
    Case const cases[] = { { "", 0, 0 }, { "a", 8, 16 }, { "abc", 24, 16 }, { "ab\nabcd\n", 32, 48 }, { "\n\n", 0, 48 },
        { "a\r\nb", 8, 32 }, { "\u2500\u2500", 16, 16 }, { "\xff", 8, 16 } };
    for (auto const& c : cases) {
        EXPECT_EQ(TextWidth(c.text, Font8x16()), c.width) << c.text;
        EXPECT_EQ(TextHeight(c.text, Font8x16()), c.height) << c.text;
    }
    Page lines {}, apart {};
    DrawText(StartOf(lines), 100, 50, "ab\ncd", 3);
    DrawText(StartOf(apart), 100, 50, "ab", 3);
    // The default font is 8 high, so the second line belongs at 50 + 8, again from x 100.
    DrawText(StartOf(apart), 100, 58, "cd", 3);
    EXPECT_EQ(lines, apart);
}

TEST(DrawText, TheBackgroundFillsEachCellAndTheForegroundAloneLeavesThePicture)
{
    Page page;
    // 9 is neither of the colours drawn, so a pixel written outside the cells, or left out inside
    // them, is caught.
    page.fill(9);
    DrawText(StartOf(page), 10, 20, "Hi", 15, 1, Font8x16());
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            bool const cell = x >= 10 && x < 26 && y >= 20 && y < 36;
            auto const pixel = page[PixelOffset(x, y)];
            ASSERT_TRUE(cell ? (pixel == 15 || pixel == 1) : pixel == 9) << x << "," << y;
        }
    // The same text drawn over itself without a background: pixels that were 15 turn to 4, while
    // the 1 between the strokes and the 9 around the cells must stay.
    Page over = page;
    DrawText(StartOf(over), 10, 20, "Hi", 4, Font8x16());
    for (std::size_t i = 0; i < page.size(); ++i)
        ASSERT_EQ(over[i], page[i] == 15 ? 4 : page[i]) << i;
}

TEST(DrawText, GlyphsAreCutAtEveryEdgeAndFarOutsideDrawNothing)
{
    // A guarded picture: text across each edge writes only inside it.
    std::vector<std::uint8_t> bytes(kPictureBytes + 64, 0xEE);
    std::fill_n(bytes.begin() + 32, kPictureBytes, 0);
    // The span leaves out the 32 guard bytes behind the picture but includes those before it, so
    // the picture starts at an offset other than zero.
    ByteLocation const picture { std::span(bytes).first(32 + kPictureBytes), 32 };
    struct Case {
        int x, y;
        bool draws;
    };
    // The text is two characters by two lines, 16 x 32 pixels. At x -5 its last 11 columns show;
    // at -16 it ends just before column 0, and 320 is the first column past the right edge. The
    // positions near INT_MIN and INT_MAX must be turned away without the sums of position and size
    // overflowing.
    Case const cases[] = { { -5, 10, true }, { 316, 10, true }, { 100, -12, true }, { 100, 195, true }, { -4, -4, true }, { 317, 197, true },
        { INT_MIN, 0, false }, { INT_MAX, 0, false }, { 0, INT_MAX, false }, { 0, INT_MIN, false }, { INT_MAX - 3, INT_MAX - 3, false },
        { 320, 0, false }, { -16, 0, false } };
    for (auto const& c : cases) {
        std::fill_n(bytes.begin() + 32, kPictureBytes, 0);
        // The background colour 2 is not zero either, so one visible pixel of a cell, stroke or
        // not, is enough to count as drawn. The guards are not refilled between cases.
        DrawText(picture, c.x, c.y, "\u2588\u2588\nMW", 7, 2, Font8x16());
        for (std::size_t i = 0; i < 32; ++i)
            ASSERT_TRUE(bytes[i] == 0xEE && bytes[32 + kPictureBytes + i] == 0xEE) << c.x << "," << c.y;
        bool const drew = std::any_of(bytes.begin() + 32, bytes.begin() + 32 + kPictureBytes, [](auto b) { return b != 0; });
        EXPECT_EQ(drew, c.draws) << c.x << "," << c.y;
    }
}

TEST(Utf8, MalformedBytesEachBecomeTheReplacementCharacter)
{
    struct Case {
        std::string_view text;
        std::u32string characters;
    };
    // A bad sequence gives one replacement for each of its bytes, and reading resumes at the next
    // byte, so the 'z' after a stray 0x80 survives. The last case states its length because a view
    // made from a plain literal would end at the zero byte.
    Case const cases[] = {
        { "A\xc3\xa9", U"A\u00e9" },
        { "\xe2\x94\x80", U"\u2500" },
        { "\xf0\x9f\x98\x80", U"\U0001F600" },
        { "\xc3", U"\uFFFD" },                       // cut short
        { "\xe2\x94", U"\uFFFD\uFFFD" },             // cut short, each byte
        { "\xc0\xaf", U"\uFFFD\uFFFD" },             // overlong
        { "\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD" },   // a surrogate
        { "\xf4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD" }, // past U+10FFFF
        { "\x80z", U"\uFFFDz" },
        { std::string_view("\0x", 2), std::u32string(U"\0x", 2) },
    };
    for (auto const& c : cases) {
        std::u32string got;
        // NextCharacter takes what it read off the front of the view, so it works on a copy, and
        // the loop ends only because even a malformed byte is used up.
        auto text = c.text;
        while (!text.empty())
            got.push_back(NextCharacter(text));
        EXPECT_EQ(got, c.characters);
    }
}

}
}
