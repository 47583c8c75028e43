/*
 * Tests the palette calls and Delay against the headless display, whose colour store, waited time
 * and recorded frames show what each call did. A palette is 768 bytes, three components for each
 * of 256 colours, with values 0 to 63. Whole palettes go through byte locations, which may be
 * shorter than a palette, and single colours go through 16-bit words of which the low byte counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "kestova/palette/palette_registers.h"
#include "support/headless.h"

namespace kestova {
namespace {

class PaletteRegisters : public testing::HeadlessTest { };

PaletteBuffer Ramp()
{
    PaletteBuffer rgb {};
    // The remainder keeps each component within the six bits of a VGA colour.
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<std::uint8_t>((i * 5 + i / 3) % 64);
    return rgb;
}

TEST_F(PaletteRegisters, SetThenGetPaletteRoundTrips)
{
    PaletteBuffer const rgb = Ramp();
    SetPalette(ConstByteLocation { rgb });
    EXPECT_EQ(display.colors_vga6(), rgb);
    // Read into a larger buffer at an offset: 768 bytes there and nothing around them.
    std::vector<std::uint8_t> into(kPaletteBytes + 10, 0xEE);
    GetPalette(ByteLocation { into, 5 });
    EXPECT_TRUE(std::equal(rgb.begin(), rgb.end(), into.begin() + 5));
    // Palette values stay below 64, so the ten bytes counted can only be the 5 before and the 5
    // after the palette.
    EXPECT_EQ(std::count(into.begin(), into.end(), 0xEE), 10);
}

TEST_F(PaletteRegisters, ShortBuffersStayInsideThemselves)
{
    std::vector<std::uint8_t> const three { 10, 20, 30 };
    // A full palette goes in first, so the zeros expected below must come from the short one: what
    // it doesn't cover becomes 0.
    SetPalette(ConstByteLocation { Ramp() });
    SetPalette(ConstByteLocation { three });
    EXPECT_EQ(display.colors_vga6()[0], 10);
    EXPECT_EQ(display.colors_vga6()[2], 30);
    EXPECT_TRUE(std::all_of(display.colors_vga6().begin() + 3, display.colors_vga6().end(), [](auto c) { return c == 0; }));

    std::vector<std::uint8_t> small(4, 0xEE);
    GetPalette(ByteLocation { small, 1 });
    EXPECT_EQ(small, (std::vector<std::uint8_t> { 0xEE, 10, 20, 30 }));
}

TEST_F(PaletteRegisters, GetColorWritesOnlyTheLowBytes)
{
    SetColor(std::uint16_t { 7 }, std::uint16_t { 63 }, std::uint16_t { 1 }, std::uint16_t { 0 });
    struct Case {
        std::uint16_t before;
        std::uint16_t red, green, blue;
    };
    // The high byte of each variable survives: 0xABFF with red 63 (0x3F) becomes 0xAB3F.
    for (Case c : { Case { 0, 63, 1, 0 }, Case { 256, 256 + 63, 257, 256 }, Case { 0xABFF, 0xAB3F, 0xAB01, 0xAB00 } }) {
        std::uint16_t red = c.before, green = c.before, blue = c.before;
        GetColor(std::uint16_t { 7 }, red, green, blue);
        EXPECT_EQ(red, c.red) << "held " << c.before;
        EXPECT_EQ(green, c.green) << "held " << c.before;
        EXPECT_EQ(blue, c.blue) << "held " << c.before;
    }
}

TEST_F(PaletteRegisters, GetThenSetColorCopiesAnEntry)
{
    SetPalette(ConstByteLocation { Ramp() });
    std::uint16_t red = 0, green = 0, blue = 0;
    // Entry 200 of the ramp is 0, 5, 10 and entry 3 is 48, 53, 58, so the copy is visible.
    GetColor(std::uint16_t { 200 }, red, green, blue);
    SetColor(std::uint16_t { 3 }, red, green, blue);
    auto const& colors = display.colors_vga6();
    EXPECT_TRUE(std::equal(colors.begin() + 3 * 3, colors.begin() + 3 * 3 + 3, colors.begin() + 200 * 3));
}

TEST_F(PaletteRegisters, SetColorUsesTheLowByteOfEachComponent)
{
    SetColor(std::uint16_t { 0 }, std::uint16_t { 0x0120 }, std::uint16_t { 0xFF05 }, std::uint16_t { 63 });
    auto const& colors = display.colors_vga6();
    EXPECT_EQ(colors[0], 0x20);
    EXPECT_EQ(colors[1], 5);
    EXPECT_EQ(colors[2], 63);
}

TEST_F(PaletteRegisters, DelayWaitsTheWhole32BitDuration)
{
    // Cut to 16 bits, this would be a wait of 50880.
    std::uint32_t const duration_us = 3'000'000; // above 16 bits
    Delay(duration_us);
    EXPECT_EQ(display.waited_us(), duration_us);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].reason, platform::FrameReason::Wait);
    EXPECT_EQ(frames[0].duration_us, duration_us);
}

}
}
