// A moment of the run named by a marker (--from, --to): a phase such as WipeTour1 or a
// transition such as BoxGrow, optionally with ":N" for its N-th time (from 1). A marker stands
// for the moment it came: the start of the frame after it. Times in seconds are read by
// ParseSeconds (programs/showcase-record/arguments.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kestova/platform/run_position.h"
#include "programs/showcase-record/gif_parts.h"

namespace kestova::recorder {

// Whether `text` names a marker rather than a time, as the player reads a moment
// (player/moment/run_moment.h): it starts with a letter.
bool NamesMarker(std::string const& text);

// The marker's moment (its name or label in any case: "finale", "wipe tour 2"), or nothing
// with `error` saying what is wrong, in the player's words ("Nope: no marker of that name ...").
std::optional<Ticks> MarkerMoment(std::string const& text, std::vector<platform::PlayedMarker> const& markers, std::string& error);

// A position's run time in ticks.
Ticks PositionTicks(platform::RunPosition const& position);

}
