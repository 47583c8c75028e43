// Test support: the showcase's run on the headless display in the data folder, frame by frame,
// to compare a window with.
#pragma once

#include <cstdint>
#include <vector>

#include "kestova/platform/display.h"

namespace kestova::testing {

struct HeadlessFrame {
    double start_seconds = 0;
    double length_seconds = 0;
    platform::ScreenBuffer screen {};
    platform::ColorTable colors {};
};

// Every frame of the headless run in the data folder (pictures only for `keep`), and its length.
struct HeadlessRun {
    std::vector<HeadlessFrame> frames;
    double seconds = 0;
};

HeadlessRun RunHeadless(std::vector<std::uint64_t> const& keep);

}
