/*
 * Runs the platform calls against a headless display and checks what they leave in the framebuffer
 * and the colour table, which frames they present and how the virtual clock counts. A test draws
 * or sets colours, through the calls or straight into screen(), then reads the result from display
 * or from frames, the record of presented pictures. Drawing and colour changes add no frame by
 * themselves; waits, announced steps and the program's end do, so tests that inspect frames need
 * one of these first.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "kestova/palette/palette_registers.h"
#include "kestova/platform/bios.h"
#include "kestova/platform/host.h"
#include "kestova/platform/vga_default_palette.h"
#include "support/headless.h"

namespace kestova {
namespace {

using platform::FrameReason;

class DisplayTest : public testing::HeadlessTest { };

TEST_F(DisplayTest, ModeSetClearsTheFramebufferAndLoadsTheDefaultTable)
{
    // Dirties both the pixels and entry 0, which is black by default, so that a mode set that
    // skipped either would show.
    screen().fill(7);
    platform::SetColorEntry(0, 63, 63, 63);
    std::uint16_t const mode = 13;
    platform::SetDisplayMode(mode);
    EXPECT_TRUE(std::all_of(screen().begin(), screen().end(), [](auto b) { return b == 0; }));
    auto const& table = display.colors_vga6();
    EXPECT_EQ(table, platform::VgaDefaultPalette());
    // A few well-known entries of the default table.
    auto entry = [&](int i) { return std::array<int, 3> { table[i * 3], table[i * 3 + 1], table[i * 3 + 2] }; };
    EXPECT_EQ(entry(0), (std::array<int, 3> { 0, 0, 0 }));
    EXPECT_EQ(entry(1), (std::array<int, 3> { 0, 0, 42 }));
    EXPECT_EQ(entry(15), (std::array<int, 3> { 63, 63, 63 }));
    EXPECT_EQ(entry(31), (std::array<int, 3> { 63, 63, 63 }));
    EXPECT_EQ(entry(32), (std::array<int, 3> { 0, 0, 63 }));
    EXPECT_EQ(entry(40), (std::array<int, 3> { 63, 0, 0 }));
    EXPECT_EQ(entry(255), (std::array<int, 3> { 0, 0, 0 }));
}

TEST_F(DisplayTest, DrawBoxOutlineOfOneColumnSetsExactlyThatColumn)
{
    screen().fill(3);
    std::int16_t const x = 17, top = 0, bottom = 199;
    std::uint16_t const color = 0x142; // only the low byte counts
    // Left and right edges fall on the same column, and top and bottom shrink to one pixel each.
    platform::DrawBoxOutline(x, top, x, bottom, color);
    for (int y = 0; y < kHeight; ++y)
        for (int col = 0; col < kWidth; ++col)
            ASSERT_EQ(screen()[PixelOffset(col, y)], col == 17 ? 0x42 : 3) << col << "," << y;
}

TEST_F(DisplayTest, DrawBoxOutlineDrawsOnlyTheOutlineAndCutsAtTheEdges)
{
    // The corners come with y1 below y2, and x2 = 330 lies past the last column, 319.
    std::int16_t const x1 = 318, y1 = 198, x2 = 330, y2 = 190;
    std::uint16_t const color = 9;
    platform::DrawBoxOutline(x1, y1, x2, y2, color);
    std::size_t drawn = std::count(screen().begin(), screen().end(), 9);
    // Rows 190 and 198 across columns 318..319, column 318 on rows 191..197.
    EXPECT_EQ(drawn, 2u + 2u + 7u);
    // The right edge is dropped, not moved to the last column: then this pixel would be 9.
    EXPECT_EQ(screen()[PixelOffset(319, 194)], 0);
}

TEST_F(DisplayTest, ClearScreenLeavesTheColorTable)
{
    // A value unlike the default, so that reloading the default table would be noticed.
    platform::SetColorEntry(5, 1, 2, 3);
    auto const before = display.colors_vga6();
    screen().fill(200);
    platform::ClearScreen();
    EXPECT_TRUE(std::all_of(screen().begin(), screen().end(), [](auto b) { return b == 0; }));
    EXPECT_EQ(display.colors_vga6(), before);
}

TEST_F(DisplayTest, SettingEntryZeroRecolorsWithoutWritingTheFramebuffer)
{
    std::uint16_t const mode = 13;
    platform::SetDisplayMode(mode);
    // A copy, not a reference, so later writes to the screen could not hide in the comparison.
    auto const screen_before = screen();
    std::uint16_t const index = 0, red = 63, green = 0, blue = 0;
    SetColor(index, red, green, blue);
    Delay(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].screen, screen_before);
    EXPECT_EQ(frames[0].colors[0], 63);
    EXPECT_EQ(frames[0].colors[1], 0);
}

TEST_F(DisplayTest, ComponentsKeepSixBitsAndIndicesWrapAtEightBits)
{
    // Index 260 wraps to 4; the components keep their low six bits: 69 becomes 5, 255 becomes 63,
    // 257 becomes 1.
    std::uint16_t const index = 256 + 4, red = 64 + 5, green = 255, blue = 0x100 + 1;
    SetColor(index, red, green, blue);
    std::uint16_t r = 0, g = 0, b = 0;
    std::uint16_t const four = 4;
    GetColor(four, r, g, b);
    EXPECT_EQ(r, 5);
    EXPECT_EQ(g, 63);
    EXPECT_EQ(b, 1);
}

TEST_F(DisplayTest, VirtualClockAddsWaitsExactlyAndNeverSleeps)
{
    for (std::uint32_t us : { 0u, 1u, 12000u, 3000000u, 4294967295u })
        platform::Wait(us);
    platform::AnnounceStep();
    platform::AnnounceStep();
    // The sum, 4297979296, exceeds 32 bits, hence the 0ull that widens it.
    EXPECT_EQ(display.waited_us(), 0ull + 1 + 12000 + 3000000 + 4294967295ull);
    EXPECT_EQ(display.step_count(), 2u);
    // Five waits, the zero one included, and two steps.
    ASSERT_EQ(frames.size(), 7u);
    EXPECT_EQ(frames[0].reason, FrameReason::Wait);
    EXPECT_EQ(frames[0].duration_us, 0u);
    EXPECT_EQ(frames[6].reason, FrameReason::Step);
    // Each step adds 1/70.086 s to the elapsed time but nothing to waited_us.
    EXPECT_NEAR(display.elapsed_seconds() - static_cast<double>(display.waited_us()) / 1e6, 2 / 70.086, 1e-9);
}

TEST_F(DisplayTest, AWaitPresentsThePictureAsItIsAtTheCall)
{
    screen()[0] = 1;
    platform::Wait(10);
    // Changes the same pixel again: a frame that merely referred to the live screen would show 2
    // twice.
    screen()[0] = 2;
    platform::Wait(10);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].screen[0], 1);
    EXPECT_EQ(frames[1].screen[0], 2);
}

TEST_F(DisplayTest, EndProgramPresentsTheLastFrameAndUnwindsWithStatusZero)
{
    bool after_end = false;
    int status = platform::RunProgram([&] {
        screen()[5] = 9;
        // Leaves the lambda by unwinding to RunProgram, which returns the status, so the next line
        // is not reached.
        platform::EndProgram();
        after_end = true;
    });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(after_end);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].reason, FrameReason::End);
    EXPECT_EQ(frames[0].status, 0);
    EXPECT_EQ(frames[0].screen[5], 9);
}

}
}
