// The pixel history on hand-made frames: who changed a pixel when a marker splits the drawing of
// a frame, and what counts as a change.
#include <gtest/gtest.h>

#include "kestova/platform/player/pixel_history.h"

namespace kestova::platform {
namespace {

constexpr std::uint32_t kPhase = 0;
constexpr std::uint32_t kTransition = 1;

struct Fixture {
    PixelHistory history;
    ScreenBuffer screen {};
    ColorTable colors {};

    void put(int x, int y, std::uint8_t index) { screen[PixelOffset(x, y)] = index; }
    void frame(std::uint64_t number, bool on_view = false) { history.frame(screen, colors, number, on_view); }
};

TEST(PixelHistory, APixelBelongsToWhoeverLastChangedItBeforeItWasShown)
{
    Fixture f;
    f.history.mark(f.screen, kPhase);
    f.put(1, 0, 5);
    f.frame(0);                          // (1,0): the phase, frame 0
    f.history.mark(f.screen, kTransition);
    f.put(2, 0, 6);                      // drawn by the transition, shown only after it ends
    f.put(3, 0, 7);                      // drawn by the transition, put back by the phase
    f.put(4, 0, 8);                      // drawn by both: the phase's colour is shown
    f.history.mark(f.screen, kPhase);
    f.put(3, 0, 0);
    f.put(4, 0, 9);
    f.put(1, 0, 5);                      // written again with the same colour: no change
    f.frame(1);

    struct Case {
        int x;
        std::optional<std::uint64_t> frame;
        std::uint32_t writer;
    };
    Case const cases[] = {
        { 0, std::nullopt, 0 },
        { 1, 0, kPhase },
        { 2, 1, kTransition },
        { 3, std::nullopt, 0 },
        { 4, 1, kPhase },
    };
    for (auto const& c : cases) {
        auto const change = f.history.last_change(c.x, 0);
        ASSERT_EQ(change.has_value(), c.frame.has_value()) << "pixel " << c.x;
        if (change) {
            EXPECT_EQ(change->frame, *c.frame) << "pixel " << c.x;
            EXPECT_EQ(change->writer, c.writer) << "pixel " << c.x;
        }
    }
}

TEST(PixelHistory, KeepsTheFrameBeforeTheOneOnViewAndForgetsEverythingOnReset)
{
    Fixture f;
    f.put(0, 0, 1);
    f.colors[3] = 63;
    f.frame(0);
    f.put(0, 0, 2);
    f.frame(1);                          // not on view: passed over by a seek
    f.put(0, 0, 3);
    f.colors[3] = 10;
    f.frame(2, true);
    EXPECT_EQ(f.history.on_view_frame(), 2u);
    EXPECT_EQ(f.history.before_screen()[0], 2);
    EXPECT_EQ(f.history.before_colors()[3], 63);
    EXPECT_EQ(f.history.last_change(0, 0)->writer, PixelHistory::kNoWriter);

    f.history.reset();
    EXPECT_FALSE(f.history.last_change(0, 0));
    EXPECT_FALSE(f.history.on_view_frame());
    f.frame(0, true);                    // the first frame is compared with black
    EXPECT_EQ(f.history.before_screen()[0], 0);
    EXPECT_EQ(f.history.last_change(0, 0)->frame, 0u);
}

}
}
