/*
 * Checks the conversion of screens of one-byte colour indices to 32-bit pixels, from the bottom
 * up. First come the widening of 6-bit colour components to 8 bits and the tables built from them,
 * then whole screens sent through a table. The last test first proves the portable kernel against
 * the table and then uses its output as the reference for the kernels available here, so a fault
 * in that reference stops the test before any comparison. Output buffers start out filled with a
 * known word, which makes a write outside the picture's pixels visible.
 */
#include "kestova/platform/presenting/indexed_to_argb.h"
#include "kestova/platform/presenting/indexed_to_argb_p.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace kestova::platform {
namespace {

TEST(WidenVga6, KnownComponents)
{
    struct Case {
        std::uint8_t vga6, rgb8;
    };
    for (auto const [vga6, rgb8] : { Case { 0, 0 }, Case { 1, 4 }, Case { 31, 125 }, Case { 32, 130 }, Case { 62, 251 }, Case { 63, 255 },
             // Bits above the low 6 are not the colour's.
             Case { 64 + 32, 130 }, Case { 255, 255 } })
        EXPECT_EQ(WidenVga6(vga6), rgb8) << "vga6 " << int { vga6 };
}

TEST(WidenVga6, IsTheNearestEightBitLevel)
{
    // The exact level is v * 255 / 63, so a bound of 0.5 means correct rounding: 31 gives 125.48
    // and must become 125, 32 gives 129.52 and must become 130. No value lies exactly halfway, as
    // the fraction is in 21sts.
    for (int v = 0; v < 64; ++v)
        EXPECT_LE(std::abs(WidenVga6(static_cast<std::uint8_t>(v)) - v * 255.0 / 63.0), 0.5) << "vga6 " << v;
}

TEST(BuildRgbaTable, SameColorsAsTheWindowInCanvasByteOrder)
{
    // The step of 7 gives the three components of an entry different values, so swapped channels
    // show up. The cast wraps past 255, which also sets bits above the low six.
    ColorTable colors {};
    for (std::size_t i = 0; i < colors.size(); ++i)
        colors[i] = static_cast<std::uint8_t>(i * 7);
    ArgbTable const argb = BuildArgbTable(colors);
    ArgbTable const rgba = BuildRgbaTable(colors);
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        std::uint8_t bytes[4];
        // Copying to bytes reads the entry in memory order, which is what a canvas sees, while the
        // shifts on the ARGB word go by value.
        std::memcpy(bytes, &rgba[i], sizeof bytes);
        EXPECT_EQ(bytes[0], (argb[i] >> 16) & 0xFF) << "red of entry " << i;
        EXPECT_EQ(bytes[1], (argb[i] >> 8) & 0xFF) << "green of entry " << i;
        EXPECT_EQ(bytes[2], argb[i] & 0xFF) << "blue of entry " << i;
        EXPECT_EQ(bytes[3], 255) << "alpha of entry " << i;
    }
}

TEST(IndexedToArgb, MapsEveryPixelThroughTheTableAndKeepsThePadding)
{
    // Components 63, 1 and 32 widen to 0xFF, 0x04 and 0x82, so entry 7 must read 0xFFFF0482; three
    // different values tell the channels apart.
    ColorTable colors {};
    colors[3 * 7] = 63;      // entry 7: red
    colors[3 * 7 + 1] = 1;
    colors[3 * 7 + 2] = 32;
    colors[3 * 200 + 2] = 63; // entry 200: blue
    ArgbTable const table = BuildArgbTable(colors);
    EXPECT_EQ(table[7], 0xFFFF0482u);
    EXPECT_EQ(table[200], 0xFF0000FFu);
    EXPECT_EQ(table[0], 0xFF000000u);

    ScreenBuffer screen {};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            screen[PixelOffset(x, y)] = static_cast<std::uint8_t>(x + 3 * y);
    // The pitch counts words here but goes to the converter in bytes, hence the factor of 4 in the
    // call.
    std::size_t const pitch_words = kRowBytes + 5;
    std::uint32_t const padding = 0x12345678u;
    std::vector<std::uint32_t> out(pitch_words * kHeight, padding);
    IndexedToArgb(screen, table, out.data(), pitch_words * 4);

    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(out[y * pitch_words + x], table[screen[PixelOffset(x, y)]]) << "pixel " << x << "," << y;
        for (std::size_t x = kRowBytes; x < pitch_words; ++x)
            ASSERT_EQ(out[y * pitch_words + x], padding) << "padding of row " << y;
    }
}

// Every kernel that runs on this machine against the plain one: random pixels, rows with padding
// and an output that starts 4 bytes past a 64-byte boundary; a table of random words (so each of
// the four bytes of an entry counts, alpha included), and one whose alpha is a single value, as
// in a window's table, which a kernel may treat apart.
TEST(IndexedToArgb, EveryKernelWritesWhatThePlainOneWrites)
{
    // A fixed seed gives the same pixels and tables on each run, so a failure can be repeated.
    std::mt19937 random(99);
    ScreenBuffer screen {};
    for (auto& pixel : screen)
        pixel = static_cast<std::uint8_t>(random());
    for (std::size_t i = 0; i < 256; ++i) // every index, in every 64-pixel run's first row
        screen[i] = static_cast<std::uint8_t>(i);
    ArgbTable random_words {}, one_alpha {};
    for (auto& word : random_words)
        word = static_cast<std::uint32_t>(random());
    // The shared alpha is 0x5A and not 0xFF, so a kernel that filled in opaque alpha without
    // reading the table would be caught.
    for (auto& word : one_alpha)
        word = 0x5A000000u | (static_cast<std::uint32_t>(random()) & 0xFFFFFFu);

    std::size_t const pitch_words = kRowBytes + 3;
    std::uint32_t const padding = 0xA5A5A5A5u;
    for (auto const* table : { &random_words, &one_alpha }) {
        SCOPED_TRACE(table == &one_alpha ? "one alpha" : "random words");
        // Returns the whole buffer, the word in front and the row padding included, so the
        // comparison below also catches writes beside the pixels.
        auto output = [&](Kernel kernel) {
            std::vector<std::uint32_t> out(1 + pitch_words * kHeight, padding);
            argb_p::Convert(kernel, screen, *table, out.data() + 1, pitch_words * 4);
            return out;
        };
        auto const plain = output(Kernel::Portable);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                ASSERT_EQ(plain[1 + y * pitch_words + x], (*table)[screen[PixelOffset(x, y)]]) << "pixel " << x << "," << y;
        for (Kernel const kernel : argb_p::Kernels().available()) {
            SCOPED_TRACE(KernelName(kernel));
            auto const wide = output(kernel);
            // Word 0 is the one in front of the picture: a difference at word w lies in row (w -
            // 1) / pitch_words, at column (w - 1) % pitch_words.
            auto const differs = std::mismatch(plain.begin(), plain.end(), wide.begin());
            EXPECT_TRUE(differs.first == plain.end()) << "first difference at word " << differs.first - plain.begin();
        }
    }
}

}
}
