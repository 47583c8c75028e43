// The viewer's side of a seekable run, the same for every display: the speed steps, the keys
// and what they do (for help texts), and the title that names what is on view.
#pragma once

#include "kestova/platform/language_standard.h"
#include "kestova/player/platform_names.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "kestova/platform/run_position.h"

namespace kestova::player {

// Speeds that + and - step through; 1 is the scripted pace.
std::span<double const> SpeedSteps();
// The next step above or below `speed`; `speed` itself at either end.
double FasterSpeed(double speed);
double SlowerSpeed(double speed);

// One line: the main keys and what they do (player/panels/player_help.h has them all); without
// `bar`, only those that work where no bar is on view.
std::string_view PlayerHelpLine(bool bar = true);
// One line per key and gesture, for a --help text.
std::string_view PlayerKeysHelp();

// What the title shows.
struct PlayerView {
    std::string_view phase {};      // label of the phase on view, empty before the first
    std::string_view transition {}; // name of the transition in progress, empty if none
    double seconds = 0;             // run time on view
    std::uint64_t frame = 0;
    bool paused = false;
    double speed = 1;
    bool help = false;              // the help line instead of the rest
    bool bar = true;                // the face shows the bar: its go-to field and timeline work
    // The whole run, where it is known (a scan ahead, player/run/run_timeline.h, or once
    // the run has reached its end): 0 frames where not.
    double total_seconds = 0;
    std::uint64_t total_frames = 0;
    std::span<PlayedMarker const> markers {}; // the run's markers known so far, in run order
    bool crt = false;               // the faces draw the picture with the CRT look (platform/presenting/crt_look.h)
    bool looping = false;           // the transition or phase in progress plays again at its end
    bool holding_end = false;       // the end is held, paused: Space or Home plays again, Escape or Q ends
    std::string notice = {};        // the last message for the viewer ("saved frame-002311.png in /tmp")
    std::uint64_t notice_serial = 0; // counts the notices: a face shows the notice anew when it changes
    bool inspector = false;         // the pixel inspector is on
    bool color_grid = false;        // the colour table is on view
    bool changes = false;           // the pixels the frame changed are on view...
    std::uint32_t changed_pixels = 0; // ...and how many are shown in another colour (once known):
    std::uint32_t changed_by_index = 0; // given another index
    std::uint32_t changed_by_table = 0; // through an entry of the colour table given another colour
    int highlight = -1;             // the colour index whose pixels are lit, -1 for none
};

// "kestova — wipe tour 2 · WipeColumnsOutward4 · 61.42 s · frame 2311", with "paused", a
// speed other than 1 and the view's notice after it.
std::string PlayerTitle(std::string_view prefix, PlayerView const& view);

}
