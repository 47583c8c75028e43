// Test support: the showcase's run on the headless display in the data folder, frame by frame,
// to compare a window with.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "kestova/platform/display.h"
#include "kestova/platform/run_position.h"

namespace kestova::testing {

// A presented frame and the virtual time it is on view.
struct HeadlessFrame {
    platform::FrameReason reason {};
    double start_seconds = 0;
    double length_seconds = 0;
};

struct HeadlessPicture {
    platform::ScreenBuffer screen {};
    platform::ColorTable colors {};
};

// Every frame of the headless run, the pictures of the frames kept, the markers and the run's length.
struct HeadlessRun {
    std::vector<HeadlessFrame> frames;
    std::map<std::uint64_t, HeadlessPicture> pictures; // by frame number
    std::vector<platform::PlayedMarker> markers;
    double seconds = 0;
};

// The run, keeping the pictures of the frames `keep` picks by number and time.
HeadlessRun RunHeadlessKeeping(std::function<bool(std::uint64_t number, HeadlessFrame const&)> const& keep);

// The run, keeping the pictures of the frames numbered in `keep`.
HeadlessRun RunHeadless(std::vector<std::uint64_t> const& keep);

}
