#include "programs/showcase-record/time_window_option.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "kestova/files/shown_name.h"
#include "kestova/player/moment/run_moment.h"
#include "programs/showcase-record/arguments.h"
#include "programs/showcase-record/run_point.h"

namespace kestova::recorder {

namespace {

constexpr double kLongestRunSeconds = 1e7;

programs::ToolError UsageError(std::string const& line) { return programs::UsageError(line, "--help"); }

// A moment as given: its ticks, its seconds, and whether a marker named it.
struct Moment {
    Ticks ticks = 0;
    double seconds = 0;
    bool named = false;
};

}

std::optional<programs::ToolError> ApplyTimeWindow(std::string const& from, std::string const& to, bool has_to, bool want_markers,
    RecordOptions& options, std::optional<RunSurvey>& survey)
{
    std::string error;
    // One survey serves the markers and the length, played when the first of them is needed.
    bool surveyed = false;
    auto survey_run = [&] {
        if (std::exchange(surveyed, true))
            return survey.has_value();
        survey.emplace();
        if (!SurveyRun(options, options.gif_path.has_value(), *survey, error))
            survey.reset();
        return survey.has_value();
    };
    if ((want_markers || NamesMarker(from) || (has_to && NamesMarker(to))) && !survey_run())
        return programs::Failure(error);
    std::vector<platform::PlayedMarker> const no_markers;
    auto markers = [&]() -> std::vector<platform::PlayedMarker> const& { return survey ? survey->markers : no_markers; };
    std::optional<programs::ToolError> status;
    auto moment = [&](std::string const& text, char const* option) -> std::optional<Moment> {
        if (NamesMarker(text)) {
            if (auto const ticks = MarkerMoment(text, markers(), error))
                return Moment { *ticks, TicksToSeconds(*ticks), true };
            status = UsageError(std::string(option) + " " + error);
            return std::nullopt;
        }
        // Read as the player reads a moment; its end is checked by FitToRun below.
        auto const read = player::ReadRunMoment(text, {}, error);
        if (read && read->kind == player::RunMoment::Kind::Seconds)
            return Moment { 0, read->seconds, false }; // ticks once fitted to the run
        if (read)
            error = ShownName(text) + ": a recording starts and stops at a time or a marker, not a frame";
        status = UsageError(std::string(option) + " " + error);
        return std::nullopt;
    };
    auto const start = moment(from, "--from");
    if (!start)
        return status;
    std::optional<Moment> end;
    if (has_to && !(end = moment(to, "--to")))
        return status;
    if (end && end->seconds <= start->seconds) {
        char line[160];
        if (start->named || end->named)
            std::snprintf(line, sizeof line, "--to (%s, %.3f s) must be later than --from (%s, %.3f s)", ShownName(to).c_str(), end->seconds,
                ShownName(from).c_str(), start->seconds);
        else
            std::snprintf(line, sizeof line, "--to (%g) must be later than --from (%g)", end->seconds, start->seconds);
        return UsageError(line);
    }
    // The window is fitted to the run's length. A run that cannot be played leaves it as
    // given, for the recording to tell why.
    if ((start->seconds > 0 || end) && survey_run() && survey->status == 0) {
        std::string note;
        std::optional<double> end_seconds;
        if (end)
            end_seconds = end->seconds;
        if (std::string const line = FitToRun(start->seconds, end_seconds, survey->run_seconds, note); !line.empty())
            return UsageError(line);
        if (!note.empty())
            std::fprintf(stderr, "showcase-record: %s\n", note.c_str());
        if (!end_seconds)
            end.reset();
    }
    // A time past any run (when its length is unknown) stays within the ticks' range.
    auto ticks = [](Moment const& m) { return m.named ? m.ticks : SecondsToTicks(std::min(m.seconds, kLongestRunSeconds)); };
    options.window.from = ticks(*start);
    options.window.to = end ? std::optional<Ticks>(ticks(*end)) : std::nullopt;
    return std::nullopt;
}

}
