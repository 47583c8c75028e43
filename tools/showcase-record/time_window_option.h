// --from and --to: run times in seconds, or marker names (tools/showcase-record/run_point.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/run_position.h"
#include "tools/showcase-record/recording.h"

namespace kestova::recorder {

// Sets the time window of `options` from `from` and, when `has_to`, `to`, fitted to the run's
// length (FitToRun, tools/showcase-record/arguments.h). Names need the markers of the run,
// which are then played for and left in `markers`; so are they when `want_markers`. On
// failure prints one line and returns the exit status: 2 for a usage error, 1 when the run
// cannot be played.
std::optional<int> ApplyTimeWindow(std::string const& from, std::string const& to, bool has_to, bool want_markers, RecordOptions& options,
    std::vector<platform::PlayedMarker>& markers);

}
