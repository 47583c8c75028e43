#include "kestova/transitions/scroll.h"

#include "transition_fixture.h"

namespace kestova::testing {
namespace {

enum class Dir { Up, Down, Left, Right };

struct ScrollCase {
    char const* name;
    void (*run)(Page const&);
    Dir dir;
    bool push;
};

constexpr ScrollCase kScrolls[] = {
    { "PushUp", PushUp, Dir::Up, true },
    { "PushDown", PushDown, Dir::Down, true },
    { "PushLeft", PushLeft, Dir::Left, true },
    { "PushRight", PushRight, Dir::Right, true },
    { "RevealUp", RevealUp, Dir::Up, false },
    { "RevealDown", RevealDown, Dir::Down, false },
    { "RevealLeft", RevealLeft, Dir::Left, false },
    { "RevealRight", RevealRight, Dir::Right, false },
};

using ScrollTest = TransitionTest;

// The frame after step s (e = 2s): the old picture shifted by e in the named direction, the
// page in the strip it leaves; a push shows the page's leading part there, a reveal the page
// in place.
std::uint8_t Expected(ScrollCase const& c, Page const& old, Page const& page, int s, int x, int y)
{
    int const e = 2 * s;
    switch (c.dir) {
    case Dir::Up:
        return y <= 199 - e ? At(old, x, y + e) : At(page, x, c.push ? y - (200 - e) : y);
    case Dir::Down:
        return y >= e ? At(old, x, y - e) : At(page, x, c.push ? y + 200 - e : y);
    case Dir::Left:
        return x <= 319 - e ? At(old, x + e, y) : At(page, c.push ? x - (320 - e) : x, y);
    case Dir::Right:
        return x >= e ? At(old, x - e, y) : At(page, c.push ? x + 320 - e : x, y);
    }
    return 0;
}

TEST_F(ScrollTest, EveryStepMovesTheOldPictureTwoPixelsAndEndsOnThePage)
{
    for (auto const& c : kScrolls) {
        SCOPED_TRACE(c.name);
        frames.clear();
        screen() = old;
        c.run(page);
        int const steps = (c.dir == Dir::Up || c.dir == Dir::Down) ? 99 : 159;
        ASSERT_EQ(frames.size(), static_cast<std::size_t>(steps + 1));
        for (int s = 1; s <= steps; ++s) {
            SCOPED_TRACE("after step " + std::to_string(s));
            EXPECT_EQ(FirstDifference(frames[s - 1].screen, [&](int x, int y) { return Expected(c, old, page, s, x, y); }), "");
        }
        // The final whole-page copy is a frame of its own.
        EXPECT_EQ(frames.back().screen, page);
    }
}

TEST_F(ScrollTest, FirstFramesOfPushUpAndRevealUp)
{
    PushUp(page);
    EXPECT_EQ(FirstDifference(frames.front().screen, [&](int x, int y) {
        return y < 198 ? At(old, x, y + 2) : At(page, x, y - 198);
    }), "");

    frames.clear();
    screen() = old;
    RevealUp(page);
    EXPECT_EQ(FirstDifference(frames.front().screen, [&](int x, int y) {
        return y < 198 ? At(old, x, y + 2) : At(page, x, y);
    }), "");
}

// The old picture comes from the screen: a screen that already shows the page rolls round.
TEST_F(ScrollTest, PushUpRollsAScreenThatAlreadyShowsThePage)
{
    screen() = page;
    PushUp(page);
    for (int s = 1; s <= 99; ++s) {
        SCOPED_TRACE("after step " + std::to_string(s));
        EXPECT_EQ(FirstDifference(frames[s - 1].screen, [&](int x, int y) { return At(page, x, (y + 2 * s) % 200); }), "");
    }
}

}
}
