#include "kestova/transitions/shake.h"

#include "transition_fixture.h"

namespace kestova::testing {
namespace {

using ShakeTest = TransitionTest;

// Three cycles: the first phase follows the old picture, every later one the phase before it.
TEST_F(ShakeTest, EveryPhaseShowsThePageTenUnitsAwayThenThePageInPlace)
{
    struct Case {
        char const* name;
        void (*shake)(Page const&, std::uint16_t const&);
        bool vertical;
    };
    std::uint16_t const cycles = 3;
    for (Case c : { Case { "vertical", ShakeVertical, true }, Case { "horizontal", ShakeHorizontal, false } }) {
        SCOPED_TRACE(c.name);
        frames.clear();
        screen() = old;
        c.shake(page, cycles);
        ASSERT_EQ(frames.size(), 7u);
        // Toward the start: the page 10 rows high (10 pixels left), colour 0 in the strip left
        // at the bottom (right); toward the end the other way round.
        auto const high = [&](int x, int y) -> std::uint8_t {
            if (c.vertical)
                return y < 190 ? At(page, x, y + 10) : 0;
            return x < 310 ? At(page, x + 10, y) : 0;
        };
        auto const low = [&](int x, int y) -> std::uint8_t {
            if (c.vertical)
                return y >= 10 ? At(page, x, y - 10) : 0;
            return x >= 10 ? At(page, x - 10, y) : 0;
        };
        for (std::size_t f = 0; f < 6; ++f) {
            SCOPED_TRACE("phase " + std::to_string(f + 1));
            if (f % 2 == 0)
                EXPECT_EQ(FirstDifference(frames[f].screen, high), "");
            else
                EXPECT_EQ(FirstDifference(frames[f].screen, low), "");
        }
        EXPECT_EQ(frames[6].screen, page);
    }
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
