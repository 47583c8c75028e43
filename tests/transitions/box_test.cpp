#include "kestova/transitions/box.h"

#include "transition_fixture.h"

namespace kestova::testing {
namespace {

// Rows and columns of box n as drawn by each routine (bottom row clipped to the screen).
struct BoxRow {
    int n;
    int top, bottom;
    int grow_left, grow_right;
    int shrink_left, shrink_right;
};

constexpr BoxRow kBoxes[] = {
    { 1, 99, 101, 158, 161, 158, 161 },
    { 2, 98, 102, 156, 163, 157, 162 },
    { 4, 96, 104, 153, 166, 154, 165 },
    { 12, 88, 112, 140, 179, 141, 178 },
    { 98, 2, 198, 3, 316, 4, 315 },
    { 99, 1, 199, 2, 317, 2, 317 },
    { 100, 0, 199, 0, 319, 0, 319 },
};

using BoxTest = TransitionTest;

// The picture on view after box n: during the pause that follows it, or at the end for the
// last box.
TEST_F(BoxTest, GrowShowsExactlyTheBoxRectangle)
{
    BoxGrow(page);
    auto const waits = ScreensOf(platform::FrameReason::Wait);
    ASSERT_EQ(waits.size(), 99u);
    for (auto const& box : kBoxes) {
        SCOPED_TRACE("box " + std::to_string(box.n));
        auto const& shown = box.n < 100 ? *waits[box.n - 1] : screen();
        EXPECT_EQ(FirstDifference(shown, PageWhere([&](int x, int y) {
            return y >= box.top && y <= box.bottom && x >= box.grow_left && x <= box.grow_right;
        })), "");
    }
}

TEST_F(BoxTest, ShrinkLeavesOnlyTheOpenInteriorOld)
{
    BoxShrink(page);
    auto const waits = ScreensOf(platform::FrameReason::Wait);
    ASSERT_EQ(waits.size(), 99u);
    for (auto const& box : kBoxes) {
        SCOPED_TRACE("box " + std::to_string(box.n));
        auto const& shown = box.n > 1 ? *waits[100 - box.n] : screen();
        // Unclipped: for box 100 the interior reaches row 199, which box 99 draws.
        int const bottom = 100 + box.n;
        EXPECT_EQ(FirstDifference(shown, PageWhere([&](int x, int y) {
            bool const inside = y > box.top && y < bottom && x >= box.shrink_left + 2 && x <= box.shrink_right - 2;
            return !inside;
        })), "");
    }
}

}
}
