// The showcase on a web page: the script played on the page's canvas as a seekable run, with
// the window's keys and the page's control bar, from the data files bundled with the page or
// from files of one's own dropped onto it. Before each run the script is played once on the
// virtual clock, so the page's timeline knows every phase and transition ahead.
#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kestova/platform/browser/browser_player_output.h"
#include "kestova/platform/headless_display.h"
#include "kestova/platform/host.h"
#include "kestova/platform/library_state.h"
#include "kestova/platform/player/player_command.h"
#include "kestova/platform/player/seekable_display.h"
#include "showcase/showcase.h"
#include "tools/kvx/archive_view.h"
#include "tools/kvx/failure.h"

namespace {

using namespace kestova;
using namespace kestova::platform;

// clang-format off
EM_JS(void, kestova_tell_timeline, (char const* json), {
    if (Module.onKestovaTimeline)
        Module.onKestovaTimeline(JSON.parse(UTF8ToString(json)));
});
// clang-format on

std::string Quoted(std::string const& text)
{
    std::string quoted = "\"";
    for (char const c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        if (static_cast<unsigned char>(c) >= ' ')
            quoted += c;
    }
    return quoted + '"';
}

// Plays the script on the virtual clock and tells the page its markers, frames and length.
void TellTimeline()
{
    HeadlessDisplay scan;
    InstallDisplay(scan);
    RunProgram(showcase::RunShowcase);
    ResetLibraryState();
    std::string json = "{\"frames\":" + std::to_string(scan.position().frame);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.6f", scan.elapsed_seconds());
    json += ",\"seconds\":" + std::string(seconds) + ",\"markers\":[";
    bool first = true;
    for (auto const& marker : scan.markers()) {
        std::snprintf(seconds, sizeof seconds, "%.6f", marker.at.seconds());
        json += first ? "{" : ",{";
        json += "\"kind\":" + Quoted(marker.kind == MarkerKind::Phase ? "phase" : "transition");
        json += ",\"name\":" + Quoted(marker.name) + ",\"label\":" + Quoted(marker.label);
        json += ",\"frame\":" + std::to_string(marker.at.frame) + ",\"seconds\":" + seconds + "}";
        first = false;
    }
    json += "]}";
    kestova_tell_timeline(json.c_str());
}

}

// What is wrong with the archive the page is to play (files of one's own), as kvx says it;
// empty when every image of it reads. Called by the page before it plays them.
extern "C" EMSCRIPTEN_KEEPALIVE char const* kestova_archive_problem()
{
    static std::string problem;
    problem.clear();
    std::vector<std::uint8_t> bytes;
    if (FILE* file = std::fopen("/KESTOVA.KVX", "rb")) {
        std::uint8_t chunk[4096];
        for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
            bytes.insert(bytes.end(), chunk, chunk + got);
        std::fclose(file);
    }
    if (auto const records = kestova::kvx::ReadArchive(bytes, "KESTOVA.KVX"); !records)
        problem = records.error();
    else if (records->empty())
        problem = kestova::kvx::Failure("KESTOVA.KVX", "no images in the archive").message();
    return problem.c_str();
}

// Whether the player has an action of that name: the page's buttons send theirs by name, and
// the player ignores names it does not know.
extern "C" EMSCRIPTEN_KEEPALIVE int kestova_knows_action(char const* name)
{
    return kestova::platform::PlayerActionNamed(name ? name : "").has_value() ? 1 : 0;
}

int main()
{
    static BrowserPlayerOutput output;
    PlayerSettings settings;
    settings.title = "kestova";
    settings.end_marker = "Finale";
    // The page's keys are the viewer's; the end stays on view, for the viewer to go back into.
    settings.viewer_keys = true;
    settings.stay_after_end = true;
    // A run ends only when new data files are in place: their markers, from the start.
    for (;;) {
        TellTimeline();
        SeekableDisplay run(output, settings);
        output.attach(run);
        InstallDisplay(run);
        run.run(showcase::RunShowcase);
        ResetLibraryState();
    }
}
