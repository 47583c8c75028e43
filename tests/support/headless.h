// Test support: a fresh headless display per test, with every presented frame kept.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kestova/platform/display.h"
#include "kestova/platform/headless/headless_display.h"

namespace kestova::testing {

struct RecordedFrame {
    platform::FrameReason reason;
    std::uint32_t duration_us;
    int status;
    platform::ScreenBuffer screen;
    platform::ColorTable colors;
};

class HeadlessTest : public ::testing::Test {
protected:
    HeadlessTest()
    {
        platform::InstallDisplay(display);
        display.add_observer([this](platform::Frame const& frame) {
            if (keep_frames)
                frames.push_back({ frame.reason, frame.duration_us, frame.status, frame.screen, frame.colors_vga6 });
            else
                frames.push_back({ frame.reason, frame.duration_us, frame.status, {}, {} });
        });
    }

    platform::ScreenBuffer& screen() { return display.screen(); }

    std::size_t count(platform::FrameReason reason) const
    {
        std::size_t n = 0;
        for (auto const& f : frames)
            n += f.reason == reason;
        return n;
    }

    platform::HeadlessDisplay display;
    std::vector<RecordedFrame> frames;
    // Turn off to record only the reasons and durations of long runs.
    bool keep_frames = true;
};

}
