// Test support: the showcase played in this process on a headless display, on the data files of
// the build, every presented frame handed to `observer` with the run time it starts at.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <functional>

#include "kestova/platform/headless/headless_display.h"
#include "kestova/platform/host.h"
#include "showcase/showcase.h"
#include "programs/showcase-record/gif_parts.h"

namespace kestova::recorder::testing {

inline void PlayShowcase(std::function<void(platform::Frame const&, Ticks start)> const& observer)
{
    int const back = ::open(".", O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::chdir(KESTOVA_DATA_DIR), 0);
    {
        Ticks now = 0;
        platform::HeadlessDisplay display;
        display.add_observer([&](platform::Frame const& frame) {
            observer(frame, now);
            now += FrameDuration(frame);
        });
        platform::InstallDisplay(display);
        platform::RunProgram(showcase::RunShowcase);
        static platform::HeadlessDisplay idle; // the display dies here; leave a live one installed
        platform::InstallDisplay(idle);
    }
    EXPECT_EQ(::fchdir(back), 0);
    ::close(back);
}

}
