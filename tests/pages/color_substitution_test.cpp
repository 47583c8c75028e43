#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

#include "kestova/pages/color_substitution.h"

namespace kestova {
namespace {

// Every colour 0..255 at many places: pixel i holds i mod 256, so a colour lands in the middle
// and at both ends of the chunks that the kernels work in.
Page AllColors()
{
    Page page {};
    for (std::size_t i = 0; i < page.size(); ++i)
        page[i] = static_cast<std::uint8_t>(i % 256);
    return page;
}

TEST(ReplaceColor, ReplacesOnlyTheOldColor)
{
    Page page = AllColors();
    ReplaceColor(page, std::uint16_t { 95 }, std::uint16_t { 38 });
    for (std::size_t i = 0; i < page.size(); ++i) {
        auto const before = static_cast<std::uint8_t>(i % 256);
        ASSERT_EQ(page[i], before == 95 ? 38 : before) << "pixel " << i;
    }
}

TEST(ReplaceColor, EqualColorsLeaveThePage)
{
    Page page = AllColors();
    ReplaceColor(page, std::uint16_t { 17 }, std::uint16_t { 17 });
    EXPECT_EQ(page, AllColors());
}

TEST(ReplaceColor, ChainsAcrossCallsOnly)
{
    Page page = AllColors();
    ReplaceColor(page, std::uint16_t { 95 }, std::uint16_t { 38 });
    EXPECT_EQ(page[38], 38); // a former 38 is left by the single call
    EXPECT_EQ(page[95], 38);
    ReplaceColor(page, std::uint16_t { 38 }, std::uint16_t { 75 });
    EXPECT_EQ(page[38], 75);
    EXPECT_EQ(page[95], 75);
    EXPECT_EQ(page[75], 75);
}

TEST(ReplaceColor, ReadsColorsAsTheirLowByte)
{
    Page page = AllColors();
    ReplaceColor(page, std::uint16_t { 0x0100 + 95 }, std::uint16_t { 0xFF00 + 38 });
    EXPECT_EQ(page[95], 38);
    EXPECT_EQ(page[0], 0);
}

TEST(ReplaceColorRun, TouchesOnlyItsRun)
{
    struct Case {
        std::size_t offset;
        std::uint16_t count;
    };
    for (Case c : { Case { 0, 1 }, Case { 3, 70 }, Case { 64, 64 }, Case { 5, 1000 } }) {
        SCOPED_TRACE(::testing::Message() << "offset " << c.offset << " count " << c.count);
        std::vector<std::uint8_t> bytes(1200, 9);
        ReplaceColorRun(ByteLocation { bytes, c.offset }, std::uint16_t { 9 }, std::uint16_t { 4 }, c.count);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bool const inside = i >= c.offset && i < c.offset + c.count;
            ASSERT_EQ(bytes[i], inside ? 4 : 9) << "byte " << i;
        }
    }
}

// A caller's run may start at any byte: every offset against a 64-byte boundary, with lengths
// around the kernels' 64-byte chunks, against a plain loop; bytes outside the run keep theirs.
TEST(ReplaceColorRun, MatchesAPlainLoopAtEveryAlignment)
{
    alignas(64) std::array<std::uint8_t, 512> before {};
    for (std::size_t i = 0; i < before.size(); ++i)
        before[i] = static_cast<std::uint8_t>(i % 3 == 0 ? 9 : i); // 9 at every third byte
    for (std::size_t offset = 0; offset < 64; ++offset)
        for (std::uint16_t count : std::initializer_list<std::uint16_t> { 1, 2, 31, 63, 64, 65, 129, 300 }) {
            SCOPED_TRACE(::testing::Message() << "offset " << offset << " count " << count);
            auto bytes = before;
            ReplaceColorRun(ByteLocation { bytes, offset }, std::uint16_t { 9 }, std::uint16_t { 4 }, count);
            auto expected = before;
            for (std::size_t i = offset; i < offset + count; ++i)
                expected[i] = expected[i] == 9 ? 4 : expected[i];
            ASSERT_EQ(bytes, expected);
        }
}

TEST(ReplaceColorRun, CountZeroAndARunPastItsBuffer)
{
    std::vector<std::uint8_t> bytes(100, 9);
    ReplaceColorRun(ByteLocation { bytes, 10 }, std::uint16_t { 9 }, std::uint16_t { 4 }, std::uint16_t { 0 });
    EXPECT_EQ(bytes, std::vector<std::uint8_t>(100, 9));
    // The run is cut at the buffer's end (ASan would catch a byte beyond it).
    ReplaceColorRun(ByteLocation { bytes, 90 }, std::uint16_t { 9 }, std::uint16_t { 4 }, std::uint16_t { 0xFFFF });
    EXPECT_EQ(bytes[89], 9);
    EXPECT_EQ(bytes[90], 4);
    EXPECT_EQ(bytes[99], 4);
}

TEST(ShiftColorRange, MovesTheRangeOnceByTheLowByteOfTheAmount)
{
    struct Case {
        std::uint16_t low, high;
        std::int16_t amount;
        std::map<int, int> expected; // colour before -> after; colours outside [low, high] stay
    };
    std::vector<Case> const cases {
        { 240, 255, -16, { { 240, 224 }, { 255, 239 }, { 239, 239 }, { 0, 0 } } },
        { 32, 47, 208, { { 47, 255 }, { 32, 240 }, { 31, 31 }, { 48, 48 } } },
        // Lands below the range: 16 and 31 that were there before are not touched.
        { 32, 47, 240, { { 47, 31 }, { 32, 16 }, { 16, 16 }, { 31, 31 } } },
        // Lands inside the range: no pixel moves twice.
        { 32, 47, 8, { { 32, 40 }, { 40, 48 }, { 47, 55 } } },
        { 192, 207, -160, { { 192, 32 }, { 207, 47 } } },
        { 0, 255, 5, { { 0, 5 }, { 250, 255 }, { 251, 0 }, { 255, 4 } } },
        { 100, 90, 7, {} },
        { 7, 7, 0x0110, { { 7, 23 } } }, // only the low byte, 16, is added
        { 0x0105, 0x0106, 1, { { 5, 6 }, { 6, 7 } } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(::testing::Message() << "range " << c.low << ".." << c.high << " amount " << c.amount);
        Page page = AllColors();
        ShiftColorRange(page, c.low, c.high, c.amount);
        auto const low = c.low & 0xFF, high = c.high & 0xFF;
        for (std::size_t i = 0; i < page.size(); ++i) {
            int const before = static_cast<int>(i % 256);
            if (auto it = c.expected.find(before); it != c.expected.end()) {
                ASSERT_EQ(page[i], it->second) << "pixel " << i;
            } else if (before < low || before > high) {
                ASSERT_EQ(page[i], before) << "pixel " << i;
            }
        }
    }
}

// The seven shift-and-replace pairs of the transition tour, in order.
struct Recoloring {
    std::uint16_t low, high;
    std::int16_t amount;
    std::uint16_t old_color, new_color;
};
constexpr Recoloring kTour[] = {
    { 32, 47, 64, 95, 38 },
    { 96, 111, 96, 38, 75 },
    { 192, 207, -160, 75, 95 },
    { 32, 47, 208, 95, 23 },
    { 240, 255, -16, 23, 120 },
    { 224, 239, -160, 120, 200 },
    { 64, 79, -32, 200, 95 },
};

TEST(ShiftColorRange, TransitionTourCycle)
{
    std::map<int, std::vector<int>> const expected {
        { 32, { 96, 192, 32, 240, 224, 64, 32 } },
        { 95, { 38, 75, 95, 23, 120, 200, 95 } },
        { 100, { 100, 196, 36, 244, 228, 68, 36 } }, // joins the band at 36
        { 75, { 75, 75, 95, 23, 120, 200, 95 } },
    };
    Page page {};
    std::vector<std::pair<int, std::size_t>> places; // colour, pixel
    std::size_t at = 0;
    for (auto const& [color, colors] : expected) {
        for (std::size_t pixel : { at, at + 63, at + 30001 }) {
            page[pixel] = static_cast<std::uint8_t>(color);
            places.emplace_back(color, pixel);
        }
        at += 100;
    }
    for (std::size_t step = 0; step < std::size(kTour); ++step) {
        auto const& r = kTour[step];
        ShiftColorRange(page, r.low, r.high, r.amount);
        ReplaceColor(page, r.old_color, r.new_color);
        for (auto const& [color, pixel] : places)
            ASSERT_EQ(page[pixel], expected.at(color)[step]) << "colour " << color << " after pair " << step + 1;
    }
}

}
}
