#include "kestova/platform/presenting/crt_look.h"
#include "kestova/platform/presenting/crt_look_p.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace kestova::platform {
namespace {

struct Size {
    int width, height;
};

std::vector<std::uint32_t> Draw(Kernel kernel, CrtLook& look, ScreenBuffer const& screen, ArgbTable const& table, std::size_t pitch_words,
    std::uint32_t padding)
{
    // One word before the output, so that it starts off a vector boundary.
    std::vector<std::uint32_t> out(1 + pitch_words * static_cast<std::size_t>(look.height()), padding);
    crt_p::Draw(kernel, look, screen, table, out.data() + 1, pitch_words * 4);
    return out;
}

std::uint8_t Byte(std::uint32_t word, int byte) { return static_cast<std::uint8_t>(word >> (8 * byte)); }

// The wide kernels against the plain one, byte for byte: random pixels and a table of random
// words (alpha too), at the window's sizes and at sizes that leave tails of every length, that
// are smaller than the picture, and with padding after each row, which stays as it was.
TEST(CrtLook, EveryKernelWritesWhatThePlainOneWrites)
{
    std::mt19937 random(7);
    ScreenBuffer screen {};
    for (auto& pixel : screen)
        pixel = static_cast<std::uint8_t>(random());
    ArgbTable table {};
    for (auto& word : table)
        word = static_cast<std::uint32_t>(random());
    std::uint32_t const padding = 0xA5A5A5A5u;
    for (auto const [width, height] : { Size { 1280, 960 }, Size { 960, 720 }, Size { 1023, 767 }, Size { 333, 250 }, Size { 15, 9 }, Size { 100, 60 },
             Size { 1, 1 }, Size { 2560, 1920 } }) {
        for (auto const channels : { CrtChannels::Argb, CrtChannels::Rgba }) {
            SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height) + (channels == CrtChannels::Argb ? " argb" : " rgba"));
            CrtLook look(width, height, channels);
            std::size_t const pitch_words = static_cast<std::size_t>(width) + 3;
            auto const plain = Draw(Kernel::Portable, look, screen, table, pitch_words, padding);
            for (int y = 0; y < height; ++y)
                for (std::size_t x = static_cast<std::size_t>(width); x < pitch_words; ++x)
                    ASSERT_EQ(plain[1 + y * pitch_words + x], padding) << "padding of row " << y;
            ASSERT_EQ(plain[0], padding);
            ASSERT_TRUE(std::all_of(plain.begin() + 1, plain.begin() + 1 + width, [](std::uint32_t word) { return word >> 24 == 0xFF; }));
            for (Kernel const kernel : crt_p::Kernels().available()) {
                SCOPED_TRACE(KernelName(kernel));
                auto const wide = Draw(kernel, look, screen, table, pitch_words, padding);
                auto const differs = std::mismatch(plain.begin(), plain.end(), wide.begin());
                ASSERT_TRUE(differs.first == plain.end()) << "first difference at word " << differs.first - plain.begin() << ": plain "
                                                          << std::hex << *differs.first << ", wide " << *differs.second;
            }
        }
    }
}

// A picture of one grey: the light of each output row follows the picture's rows (bright at a
// row's centre, dark where two rows meet), and of every three columns the first is reddest, the
// second greenest, the third bluest, in either byte order. Every word is opaque.
TEST(CrtLook, LinesBetweenRowsAndAMaskOfColumns)
{
    ScreenBuffer screen {};
    std::fill(screen.begin(), screen.end(), std::uint8_t { 1 });
    ColorTable colors {};
    colors[3] = colors[4] = colors[5] = 40;
    for (auto const [width, height] : { Size { 1280, 960 }, Size { 960, 720 } }) {
        for (auto const channels : { CrtChannels::Argb, CrtChannels::Rgba }) {
            SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height) + (channels == CrtChannels::Argb ? " argb" : " rgba"));
            CrtLook look(width, height, channels);
            ArgbTable const table = channels == CrtChannels::Argb ? BuildArgbTable(colors) : BuildRgbaTable(colors);
            std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height);
            look.draw(screen, table, out.data(), static_cast<std::size_t>(width) * 4);
            auto const at = [&](int x, int y) { return out[static_cast<std::size_t>(y) * width + x]; };
            double const rows_per_row = static_cast<double>(height) / kHeight;
            int const x = width / 2 + 1; // a green column
            for (int row = 50; row < 150; row += 7) {
                int const centre = static_cast<int>((row + 0.5) * rows_per_row);
                int const meeting = static_cast<int>((row + 1) * rows_per_row);
                EXPECT_GT(Byte(at(x, centre), 1), Byte(at(x, meeting), 1) * 1.25) << "picture row " << row << ": output rows " << centre << ", " << meeting;
            }
            int const red = channels == CrtChannels::Argb ? 2 : 0, blue = 2 - red;
            int const y = static_cast<int>(100.5 * rows_per_row);
            for (int column = 300; column < 310; column += 3) {
                EXPECT_GT(Byte(at(column, y), red), Byte(at(column + 1, y), red)) << "column " << column;
                EXPECT_GT(Byte(at(column + 1, y), 1), Byte(at(column + 2, y), 1)) << "column " << column + 1;
                EXPECT_GT(Byte(at(column + 2, y), blue), Byte(at(column, y), blue)) << "column " << column + 2;
            }
            EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::uint32_t word) { return word >> 24 == 0xFF; }));
        }
    }
}

// One white pixel on black: its light glows into the output columns beside it (less than its
// own) and into the rows above and below; it reaches no further than the picture pixels beside it.
TEST(CrtLook, APixelGlowsIntoItsNeighboursOnly)
{
    ScreenBuffer screen {};
    screen[PixelOffset(160, 100)] = 15;
    ColorTable colors {};
    colors[45] = colors[46] = colors[47] = 63;
    CrtLook look(1280, 960);
    std::vector<std::uint32_t> out(1280 * 960);
    look.draw(screen, BuildArgbTable(colors), out.data(), 1280 * 4);
    auto const green = [&](int x, int y) { return Byte(out[static_cast<std::size_t>(y) * 1280 + x], 1); };
    int const y = 482; // picture row 100's centre
    // Picture column 160 is output columns 640 to 643.
    EXPECT_GT(green(641, y), 150);
    EXPECT_GT(green(639, y), 0) << "glow to the left";
    EXPECT_GT(green(644, y), 0) << "glow to the right";
    EXPECT_LT(green(639, y), green(641, y) / 2);
    EXPECT_GT(green(641, y - 3), 0) << "light above the row's centre";
    for (int x : { 634, 635, 648, 649 })
        EXPECT_EQ(green(x, y), 0) << "column " << x;
    for (int row : { 470, 495 })
        EXPECT_EQ(green(641, row), 0) << "row " << row;
}

}
}
