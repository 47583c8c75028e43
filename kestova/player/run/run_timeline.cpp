/*
 * Runs the program once on a headless display, then copies out the markers, final position and
 * exit status, resetting the library state afterwards.
 */
#include "kestova/player/run/run_timeline.h"

#include "kestova/platform/headless/headless_display.h"
#include "kestova/platform/host.h"
#include "kestova/platform/library_state.h"

namespace kestova::player {

RunTimeline ScanRun(std::function<void()> const& body)
{
    HeadlessDisplay scan;
    InstallDisplay(scan);
    RunTimeline timeline;
    timeline.status = RunProgram(body);
    ResetLibraryState();
    timeline.markers = scan.markers();
    timeline.end = scan.position();
    return timeline;
}

}
