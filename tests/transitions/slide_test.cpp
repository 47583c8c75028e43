/*
 * Runs the four slides over an old picture and compares each captured frame, pixel by pixel, with
 * a model computed from direction and step number. The table-driven test checks every step against
 * that model; the half-way test spells out one frame by hand, independently of it.
 */
#include "kestova/transitions/slide.h"

#include "transition_fixture.h"

namespace kestova::testing {
namespace {

enum class Dir { Up, Down, Left, Right };

struct SlideCase {
    char const* name;
    void (*run)(Page const&);
    Dir dir;
};

constexpr SlideCase kSlides[] = {
    { "SlideUp", SlideUp, Dir::Up },
    { "SlideDown", SlideDown, Dir::Down },
    { "SlideLeft", SlideLeft, Dir::Left },
    { "SlideRight", SlideRight, Dir::Right },
};

using SlideTest = TransitionTest;

// After step k the page's leading 2k rows or columns stand at the edge it enters from; the old
// picture stays still elsewhere.
std::uint8_t Expected(Dir dir, Page const& old, Page const& page, int k, int x, int y)
{
    // With k = 3, e is 6: Up shows page rows 0..5 on screen rows 194..199, Down shows page rows
    // 194..199 on screen rows 0..5.
    int const e = 2 * k;
    switch (dir) {
    case Dir::Up:
        return y >= 200 - e ? At(page, x, y - (200 - e)) : At(old, x, y);
    case Dir::Down:
        return y < e ? At(page, x, y + 200 - e) : At(old, x, y);
    case Dir::Left:
        return x >= 320 - e ? At(page, x - (320 - e), y) : At(old, x, y);
    case Dir::Right:
        return x < e ? At(page, x + 320 - e, y) : At(old, x, y);
    }
    return 0;
}

TEST_F(SlideTest, EveryStepShowsTheLeadingPartOfThePage)
{
    for (auto const& c : kSlides) {
        SCOPED_TRACE(c.name);
        // All four runs share one fixture, so the previous run's frames and finished page must be
        // cleared away first.
        frames.clear();
        screen() = old;
        c.run(page);
        int const steps = (c.dir == Dir::Up || c.dir == Dir::Down) ? 100 : 160;
        // The last step is the whole page: no frame follows it.
        ASSERT_EQ(frames.size(), static_cast<std::size_t>(steps));
        for (int k = 1; k <= steps; ++k) {
            SCOPED_TRACE("after step " + std::to_string(k));
            EXPECT_EQ(FirstDifference(frames[k - 1].screen, [&](int x, int y) { return Expected(c.dir, old, page, k, x, y); }), "");
        }
    }
}

TEST_F(SlideTest, SlideDownHalfWay)
{
    SlideDown(page);
    // Index 49 is the frame after step 50, where e = 100.
    EXPECT_EQ(FirstDifference(frames[49].screen, [&](int x, int y) {
        return y < 100 ? At(page, x, y + 100) : At(old, x, y);
    }), "");
}

}
}
