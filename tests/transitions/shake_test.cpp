#include "transitions/shake.h"

#include "transition_fixture.h"

namespace kestova::testing {
namespace {

using ShakeTest = TransitionTest;

TEST_F(ShakeTest, VerticalPhasesShowThePageTenRowsHighThenLow)
{
    std::uint16_t const cycles = 1;
    ShakeVertical(page, cycles);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(FirstDifference(frames[0].screen, [&](int x, int y) { return y < 190 ? At(page, x, y + 10) : 0; }), "");
    EXPECT_EQ(FirstDifference(frames[1].screen, [&](int x, int y) { return y >= 10 ? At(page, x, y - 10) : 0; }), "");
    EXPECT_EQ(frames[2].screen, page);
}

TEST_F(ShakeTest, HorizontalPhasesShowThePageTenPixelsLeftThenRight)
{
    std::uint16_t const cycles = 1;
    ShakeHorizontal(page, cycles);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(FirstDifference(frames[0].screen, [&](int x, int y) { return x < 310 ? At(page, x + 10, y) : 0; }), "");
    EXPECT_EQ(FirstDifference(frames[1].screen, [&](int x, int y) { return x >= 10 ? At(page, x - 10, y) : 0; }), "");
    EXPECT_EQ(frames[2].screen, page);
}

TEST_F(ShakeTest, CountOfZeroShowsThePageInPlaceOnly)
{
    std::uint16_t const cycles = 0;
    for (auto shake : { ShakeVertical, ShakeHorizontal }) {
        frames.clear();
        screen() = old;
        shake(page, cycles);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].reason, platform::FrameReason::Step);
        EXPECT_EQ(frames[0].screen, page);
    }
}

}
}
