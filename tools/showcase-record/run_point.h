// A moment of the run as the command line names it (--from, --to): seconds, or a marker's name
// (a phase such as WipeTour1, a transition such as BoxGrow), optionally with ":N" for its N-th
// time (from 1). A marker stands for the moment it came: the start of the frame after it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/run_position.h"
#include "tools/showcase-record/run_time.h"

namespace kestova::recorder {

// Seconds when `text` is a number: nothing if it is not one. A number below 0 is an error.
std::optional<double> RunPointSeconds(std::string const& text);

// Whether `text` names a marker rather than a time.
bool NamesMarker(std::string const& text);

// The marker's moment, or nothing with `error` saying what is wrong ("no marker ...").
std::optional<Ticks> MarkerMoment(std::string const& text, std::vector<platform::PlayedMarker> const& markers, std::string& error);

// A position's run time in ticks.
Ticks PositionTicks(platform::RunPosition const& position);

}
