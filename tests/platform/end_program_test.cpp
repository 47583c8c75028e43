// EndProgram outside RunProgram: from main or a callback it ends the process with its status,
// after the display's end frame, instead of aborting.
#include <gtest/gtest.h>

#include <cstdio>

#include "kestova/platform/headless/headless_display.h"
#include "kestova/platform/host.h"

namespace kestova::platform {
namespace {

void EndOutsideRunProgram(int status)
{
    HeadlessDisplay display;
    display.add_observer([](Frame const& frame) {
        if (frame.reason == FrameReason::End)
            std::fprintf(stderr, "end frame, status %d\n", frame.status);
    });
    InstallDisplay(display);
    if (status == 0)
        EndProgram();
    EndProgramWithStatus(status);
}

TEST(EndProgramDeathTest, OutsideRunProgramEndsTheProcessWithItsStatusAfterTheEndFrame)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(EndOutsideRunProgram(0), ::testing::ExitedWithCode(0), "end frame, status 0");
    EXPECT_EXIT(EndOutsideRunProgram(3), ::testing::ExitedWithCode(3), "end frame, status 3");
}

TEST(EndProgram, InsideRunProgramUnwindsToItAndNestedProgramsEachTakeTheirOwn)
{
    HeadlessDisplay display;
    InstallDisplay(display);
    int inner = -1;
    int const outer = RunProgram([&] {
        inner = RunProgram([] { EndProgramWithStatus(4); });
        EndProgramWithStatus(5);
    });
    EXPECT_EQ(inner, 4);
    EXPECT_EQ(outer, 5);
}

TEST(Display, ADisplayThatGoesWhileInstalledLeavesAHeadlessOneBehind)
{
    {
        HeadlessDisplay short_lived;
        InstallDisplay(short_lived);
        EXPECT_EQ(&CurrentDisplay(), &short_lived);
    }
    auto& fallback = CurrentDisplay();
    fallback.screen()[0] = 1; // a live display, not freed memory (ASan would say)
    EXPECT_EQ(fallback.screen()[0], 1);
}

}
}
