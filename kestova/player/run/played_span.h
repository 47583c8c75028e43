// The stretch of a run that a viewer means by "what is playing": the transition in progress,
// else the phase, from the frame after its marker up to (not including) the first frame that is
// no longer part of it. A loop plays it again and again; a saved clip holds its frames.
#pragma once

#include "kestova/platform/language_standard.h"
#include "kestova/player/platform_names.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "kestova/platform/run_position.h"

namespace kestova::player {

struct PlayedSpan {
    std::size_t marker = 0;      // its marker, in the run's markers
    std::uint64_t first = 0;     // its first frame
    bool transition = false;
    std::size_t transition_ordinal = 0; // which transition of the run, from 0 (transitions only)
};

// What plays at `frame`, given the markers met so far (in run order) and where the
// transitions among them ended; nothing before the first marker.
std::optional<PlayedSpan> SpanInProgress(std::vector<PlayedMarker> const& markers, std::vector<std::uint64_t> const& transition_ends, std::uint64_t frame);

// The frame after its last, once known: where its transition ended, or the next phase's
// marker, or for the last phase `end_frame` (the run's end); nothing while not yet played.
std::optional<std::uint64_t> SpanEnd(PlayedSpan const& span, std::vector<PlayedMarker> const& markers, std::vector<std::uint64_t> const& transition_ends,
    std::optional<std::uint64_t> end_frame);

}
