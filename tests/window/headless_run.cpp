/*
 * Plays the showcase through on a headless display and records each presented frame with its start
 * and length in virtual time. An observer does the recording while the program runs; the markers
 * and total length are read from the display afterwards, before it is destroyed. The working
 * folder and the installed display outlast a call, so both are replaced again at the end.
 */
#include "headless_run.h"

#include <algorithm>
#include <filesystem>

#include "kestova/platform/headless/headless_display.h"
#include "kestova/platform/host.h"
#include "showcase/showcase.h"

namespace kestova::testing {

HeadlessRun RunHeadlessKeeping(std::function<bool(std::uint64_t number, HeadlessFrame const&)> const& keep)
{
    HeadlessRun run;
    auto const previous_folder = std::filesystem::current_path();
    std::filesystem::current_path(KESTOVA_DATA_DIR);
    {
        platform::HeadlessDisplay display;
        double clock_us = 0;
        display.add_observer([&](platform::Frame const& presented) {
            // Only waits and steps take virtual time. A frame presented for another reason has
            // length 0, so the next one starts at the same second.
            double const length_us = presented.reason == platform::FrameReason::Wait ? presented.duration_us
                : presented.reason == platform::FrameReason::Step                    ? platform::kStepDurationUs
                                                                                     : 0;
            HeadlessFrame const frame { presented.reason, clock_us / 1e6, length_us / 1e6 };
            // The size before the push is this frame's number, counted from 0, so the push has to
            // come after.
            if (keep(run.frames.size(), frame))
                run.pictures[run.frames.size()] = { presented.screen, presented.colors_vga6 };
            run.frames.push_back(frame);
            clock_us += length_us;
        });
        platform::InstallDisplay(display);
        platform::RunProgram(showcase::RunShowcase);
        run.markers = display.markers();
        run.seconds = display.elapsed_seconds();
        // Not left installed once it is gone.
        static platform::HeadlessDisplay idle;
        platform::InstallDisplay(idle);
    }
    std::filesystem::current_path(previous_folder);
    return run;
}

HeadlessRun RunHeadless(std::vector<std::uint64_t> const& keep)
{
    return RunHeadlessKeeping([&](std::uint64_t number, HeadlessFrame const&) { return std::find(keep.begin(), keep.end(), number) != keep.end(); });
}

}
