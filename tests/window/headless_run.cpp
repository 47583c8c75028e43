#include "headless_run.h"

#include <algorithm>
#include <filesystem>

#include "kestova/platform/headless_display.h"
#include "kestova/platform/host.h"
#include "showcase/showcase.h"

namespace kestova::testing {

HeadlessRun RunHeadless(std::vector<std::uint64_t> const& keep)
{
    HeadlessRun run;
    auto const previous_folder = std::filesystem::current_path();
    std::filesystem::current_path(KESTOVA_DATA_DIR);
    {
        platform::HeadlessDisplay display;
        double clock_us = 0;
        display.add_observer([&](platform::Frame const& presented) {
            double const length_us = presented.reason == platform::FrameReason::Wait ? presented.duration_us
                : presented.reason == platform::FrameReason::Step                    ? platform::kStepDurationUs
                                                                                     : 0;
            HeadlessFrame frame { clock_us / 1e6, length_us / 1e6 };
            if (std::find(keep.begin(), keep.end(), run.frames.size()) != keep.end())
                frame.screen = presented.screen, frame.colors = presented.colors_vga6;
            run.frames.push_back(frame);
            clock_us += length_us;
        });
        platform::InstallDisplay(display);
        platform::RunProgram(showcase::RunShowcase);
        run.seconds = display.elapsed_seconds();
    }
    std::filesystem::current_path(previous_folder);
    return run;
}

}
