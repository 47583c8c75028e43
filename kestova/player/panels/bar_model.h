// What the player's bar shows, the same for every face: the timeline of the run's phases, where
// the run is on it, the time and the total, the frame number, the phase and transition in
// progress, the speed, paused or playing, the help list, the go-to field and a notice; and when
// it shows. A face draws it (player/panels/bar_picture.h for a window) around or over the
// picture, never into it.
#pragma once

#include "kestova/platform/language_standard.h"
#include "kestova/player/platform_names.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kestova/player/panels/go_to_field.h"
#include "kestova/player/run/player_controls.h"

namespace kestova::player {

// When the bar is on view: from a mouse move or a key, for kShownFor of play, then fading out
// over kFadeFor. While it is held (paused, the help or the go-to field open) it stays, and play
// going on again counts as one more showing.
class BarVisibility {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kShownFor = std::chrono::seconds(2);
    static constexpr auto kFadeFor = std::chrono::milliseconds(500);

    void show(Clock::time_point now);
    // 1 on view, 0 hidden, between while fading. Before anything showed it, 0 even when held.
    double opacity(Clock::time_point now, bool held);
    // Whether the opacity changes after `now` with no further event (a face wakes to redraw).
    bool changing(Clock::time_point now, bool held) const;

private:
    Clock::time_point m_shown_at {};
    bool m_ever = false;
    bool m_held = false;
};

// A phase on the timeline: from its marker to the next phase's (or the run's end), in seconds.
struct BarPhase {
    std::string label;
    double start_seconds = 0;
    double end_seconds = 0;
};

struct BarModel {
    double opacity = 0;
    // The timeline: its length (the run's, or what is known of it), phases and transition starts.
    double timeline_seconds = 0;
    std::vector<BarPhase> phases;
    std::vector<double> transition_seconds;
    double seconds = 0; // on view
    std::uint64_t frame = 0;
    // "paused · 61.42 / 104.19 s · frame 2311 / 4467 · ×0.5", and "· 1,204 pixels changed (index)"
    // while the changed pixels are on view
    std::string status;
    // The same for a narrow bar: "paused · 61.42 s · frame 2311 · ×0.5 · 1,204 changed (index)",
    // no totals, the speed only when not 1
    std::string status_short;
    // "wipe tour 2 · WipeColumnsOutward4"; short, the transition alone (or the phase, when none plays)
    std::string marker;
    std::string marker_short;
    bool help = false;
    bool go_to_open = false;
    std::string go_to_line; // "go to: 61.4"
    std::string go_to_hint; // what to type, or why Enter went nowhere
    std::string notice;     // the last message for the viewer; empty for none

    // The lines of the panel above the bar: every key and gesture (player_help.h) while the help
    // is open, else the notice if any.
    int panel_lines() const;
};

// The length the timeline stands for: the whole run's where known, else the furthest point known.
double TimelineSeconds(PlayerView const& view);

BarModel MakeBarModel(PlayerView const& view, GoToField const& go_to, std::string_view notice, double opacity);

// "9,729 pixels changed (colour table)": how many pixels the frame on view shows in another
// colour, and why: another index, an entry of the colour table given another colour, or both.
// Short: "9,729 changed (colour table)".
std::string ChangedPixelsText(PlayerView const& view, bool short_form = false);

// The status and marker as the bar's line of `columns` glyphs has room for them, whole: the
// marker, then the status, in their short forms, the marker left out, and at last the short
// status cut with dots.
struct BarLine {
    std::string status;
    std::string marker;
};
BarLine FitBarLine(BarModel const& model, std::size_t columns);

// Whether the view holds the bar on view.
bool HoldsBar(PlayerView const& view, GoToField const& go_to);

}
