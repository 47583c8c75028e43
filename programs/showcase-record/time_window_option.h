// --from and --to: run times in seconds, or marker names (programs/showcase-record/run_point.h).
#pragma once

#include <optional>
#include <string>

#include "programs/common/tool_error.h"
#include "programs/showcase-record/recording.h"
#include "programs/showcase-record/run_survey.h"

namespace kestova::recorder {

// Sets the time window of `options` from `from` and, when `has_to`, `to`, fitted to the run's
// length (FitToRun, programs/showcase-record/arguments.h). Names and the fitting need a survey of
// the run, and so do markers when `want_markers`: it is then played once (with the colours of
// its frames when a GIF is asked for) and left in `survey`. On failure the error, of its kind:
// a usage error for a moment that does not fit the run, a failure when the run cannot be played.
std::optional<programs::ToolError> ApplyTimeWindow(std::string const& from, std::string const& to, bool has_to, bool want_markers,
    RecordOptions& options, std::optional<RunSurvey>& survey);

}
