/*
 * Plays one transition on a headless display and collects the frames it shows. An observer copies
 * each frame's picture and time into the record while RunProgram runs the transition, so the
 * display must be installed, coloured and given the first picture before that.
 */
#include "programs/gallery/transition_record.h"

#include <cmath>

#include "kestova/platform/headless/headless_display.h"
#include "kestova/platform/host.h"

namespace kestova::programs {

TransitionRecord RecordTransition(TransitionEntry const& entry, Page const& from, Page const& to, platform::ColorTable const& colors_vga6)
{
    TransitionRecord record;
    record.entry = &entry;
    platform::HeadlessDisplay display;
    platform::InstallDisplay(display);
    display.set_mode_13h();
    display.set_colors(colors_vga6);
    display.screen() = from;
    display.add_observer([&](platform::Frame const& frame) {
        if (frame.reason == platform::FrameReason::End)
            return;
        record.steps.push_back(frame.screen);
        bool const step = frame.reason == platform::FrameReason::Step;
        record.stepped |= step;
        std::uint64_t const us = step ? static_cast<std::uint64_t>(std::llround(platform::kStepDurationUs)) : frame.duration_us;
        record.on_view_us.push_back(us);
        record.total_us += us;
    });
    platform::ScreenBuffer last {};
    platform::RunProgram([&] {
        entry.play(to, kShakeCycles);
        last = display.screen();
        record.colors_vga6 = display.colors_vga6();
    });
    // A picture drawn after the last frame was never observed, so it is added here. It gets an
    // empty time, which keeps both lists the same length.
    if (record.steps.empty() || record.steps.back() != last) {
        record.steps.push_back(last);
        record.on_view_us.push_back(std::nullopt);
    }
    // The local display ends with this function, so one that lasts takes its place first.
    static platform::HeadlessDisplay idle;
    platform::InstallDisplay(idle);
    return record;
}

}
