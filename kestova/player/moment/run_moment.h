// A moment of the run as people write it: on a command line (the showcase's --at, the
// recorder's --from and --to), in the go-to field, in a page's link. One reading and one set of
// messages for all of them:
//   "61.4" or "61.4s"          a run time in seconds
//   "#2311" or "f2311"         a frame, counted from 0
//   "WipeTour1", "BoxGrow:2"   after a marker (the second time it comes, counted from 1)
// A marker is named by its name or its label ("wipe tour 1", as the bar shows it), in any
// case: "finale", "FINALE" and "Finale" are the same marker. Spaces around the text are ignored.
#pragma once

#include "kestova/platform/language_standard.h"
#include "kestova/player/platform_names.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "kestova/player/moment/marker_reference.h"
#include "kestova/platform/run_position.h"

namespace kestova::player {

struct RunMoment {
    enum class Kind { Seconds, Frame, Marker };
    Kind kind = Kind::Seconds;
    double seconds = 0;                   // Seconds
    std::uint64_t frame = 0;              // Frame
    MarkerReference marker;               // Marker
    PlayedMarker const* found = nullptr;  // Marker, read against the run's markers: the one named
};

// What is known of the run a moment is read against; what is not known is not checked.
struct KnownRun {
    std::uint64_t frames = 0; // frames 0 to frames - 1; 0: not known
    double seconds = 0;       // its length; 0: not known
    std::span<PlayedMarker const> markers;
    bool markers_known = false; // `markers` are all of the run's, in run order
};

// The moment `text` names; or nothing, with `error` saying why in one line that starts with the
// text (shown escaped, as file names are): "Nope: no marker of that name in the run",
// "BoxGrow:20: the marker comes 10 times only", "#9999: past the end of the run (frames 0 to
// 4466)", or that the text reads as no moment at all. A caller puts its option before it.
std::optional<RunMoment> ReadRunMoment(std::string_view text, KnownRun const& run, std::string& error);

}
