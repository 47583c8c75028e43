// Properties shared by all thirty transitions: where they end, how they are paced, and, for
// those that never read the screen, that the old picture has no influence beyond itself.
#include <cstdint>

#include "transition_fixture.h"
#include "kestova/transitions/box.h"
#include "kestova/transitions/column_wipes.h"
#include "kestova/transitions/row_wipes.h"
#include "kestova/transitions/scroll.h"
#include "kestova/transitions/shake.h"
#include "kestova/transitions/slide.h"

namespace kestova::testing {
namespace {

struct Routine {
    char const* name;
    void (*run)(Page const&);
    std::size_t waits;      // pauses, each of pause_us
    std::uint32_t pause_us;
    std::size_t steps;      // announced step frames
    bool reads_screen;
};

void Shake15Vertical(Page const& page) { ShakeVertical(page, 15); }
void Shake15Horizontal(Page const& page) { ShakeHorizontal(page, 15); }

constexpr Routine kAll[] = {
    { "BoxGrow", BoxGrow, 99, 12000, 0, false },
    { "BoxShrink", BoxShrink, 99, 12000, 0, false },
    { "WipeRowsInward1", WipeRowsInward1, 99, 20000, 0, false },
    { "WipeRowsInward2", WipeRowsInward2, 49, 35000, 0, false },
    { "WipeRowsInward4", WipeRowsInward4, 24, 50000, 0, false },
    { "WipeRowsInward8", WipeRowsInward8, 12, 65000, 0, false },
    { "WipeRowsOutward1", WipeRowsOutward1, 99, 20000, 0, false },
    { "WipeRowsOutward2", WipeRowsOutward2, 49, 35000, 0, false },
    { "WipeRowsOutward4", WipeRowsOutward4, 24, 50000, 0, false },
    { "WipeRowsOutward8", WipeRowsOutward8, 12, 65000, 0, false },
    { "WipeColumnsInward1", WipeColumnsInward1, 79, 20000, 0, false },
    { "WipeColumnsInward2", WipeColumnsInward2, 39, 35000, 0, false },
    { "WipeColumnsInward4", WipeColumnsInward4, 19, 50000, 0, false },
    { "WipeColumnsInward8", WipeColumnsInward8, 9, 65000, 0, false },
    { "WipeColumnsOutward1", WipeColumnsOutward1, 79, 15000, 0, false },
    { "WipeColumnsOutward2", WipeColumnsOutward2, 39, 30000, 0, false },
    { "WipeColumnsOutward4", WipeColumnsOutward4, 19, 45000, 0, false },
    { "WipeColumnsOutward8", WipeColumnsOutward8, 9, 60000, 0, false },
    // Scrolls: the steps, then the final whole-page copy as a frame of its own.
    { "PushUp", PushUp, 0, 0, 100, true },
    { "PushDown", PushDown, 0, 0, 100, true },
    { "PushLeft", PushLeft, 0, 0, 160, true },
    { "PushRight", PushRight, 0, 0, 160, true },
    { "RevealUp", RevealUp, 0, 0, 100, true },
    { "RevealDown", RevealDown, 0, 0, 100, true },
    { "RevealLeft", RevealLeft, 0, 0, 160, true },
    { "RevealRight", RevealRight, 0, 0, 160, true },
    // Slides: the last step is the whole page.
    { "SlideUp", SlideUp, 0, 0, 100, false },
    { "SlideDown", SlideDown, 0, 0, 100, false },
    { "SlideLeft", SlideLeft, 0, 0, 160, false },
    { "SlideRight", SlideRight, 0, 0, 160, false },
    // 15 cycles of two phases, then the page in place.
    { "ShakeVertical 15", Shake15Vertical, 0, 0, 31, true },
    { "ShakeHorizontal 15", Shake15Horizontal, 0, 0, 31, true },
};

using AllTransitionsTest = TransitionTest;

TEST_F(AllTransitionsTest, EndOnThePageWithTheirOwnPacing)
{
    keep_frames = false;
    Page const page_before = page;
    for (auto const& routine : kAll) {
        SCOPED_TRACE(routine.name);
        // Whatever the screen showed: another picture, or the page itself.
        for (Page const& before : { old, page }) {
            frames.clear();
            screen() = before;
            routine.run(page);
            EXPECT_EQ(screen(), page);
            EXPECT_EQ(page, page_before);
            EXPECT_EQ(count(platform::FrameReason::Wait), routine.waits);
            EXPECT_EQ(count(platform::FrameReason::Step), routine.steps);
            for (auto const& frame : frames) {
                if (frame.reason == platform::FrameReason::Wait) {
                    EXPECT_EQ(frame.duration_us, routine.pause_us);
                }
            }
        }
    }
}

// Two runs from pictures that differ at every pixel: in each frame a pixel either shows the
// same value in both runs (drawn from the page) or its own old picture in each. So the screen
// is never read, and nothing of the old picture moves.
TEST_F(AllTransitionsTest, ScreenIsNeverReadByTheWriteOnlyRoutines)
{
    Page const other = Pattern(2);
    for (auto const& routine : kAll) {
        if (routine.reads_screen)
            continue;
        SCOPED_TRACE(routine.name);
        frames.clear();
        screen() = old;
        routine.run(page);
        auto const first = frames;
        frames.clear();
        screen() = other;
        routine.run(page);
        ASSERT_EQ(frames.size(), first.size());
        for (std::size_t f = 0; f < frames.size(); ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            auto const& a = first[f].screen;
            auto const& b = frames[f].screen;
            std::size_t i = 0;
            while (i < kPictureBytes && (a[i] == b[i] || (a[i] == old[i] && b[i] == other[i])))
                ++i;
            EXPECT_EQ(i, kPictureBytes) << "first mixed pixel at byte " << i;
        }
    }
}

}
}
