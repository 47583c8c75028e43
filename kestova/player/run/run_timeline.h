// The whole run ahead: its markers and where it ends, known before it is shown by playing it
// once on the virtual clock with nothing shown (about 10 ms for the showcase). A face's bar draws
// its timeline of phases from it, and a click on that timeline maps to a run time.
#pragma once

#include "kestova/platform/language_standard.h"
#include "kestova/player/platform_names.h"

#include <functional>
#include <vector>

#include "kestova/platform/run_position.h"

namespace kestova::player {

struct RunTimeline {
    std::vector<PlayedMarker> markers; // in run order
    RunPosition end;                   // after the last frame: the count of frames, the run's length
    int status = 0;                    // the program's exit status
};

// Plays `body` headless to its end and leaves the library as it was at start-up
// (platform/library_state.h); the display installed before is installed no more.
RunTimeline ScanRun(std::function<void()> const& body);

}
