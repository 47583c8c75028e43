/*
 * Resolves the two moments typed on the command line into a start tick and an optional end tick. A
 * text is tried as a marker name, then as a number, then as a marker in looser spelling, and the
 * end must come out later than the start. The pair is then fitted to the run's length, found by a
 * trial run, before typed seconds become ticks. The lambda `moment` shares `markers`, `error` and
 * `status` with the function around it.
 */
#include "tools/showcase-record/time_window_option.h"

#include <algorithm>
#include <cstdio>

#include "tools/showcase-record/arguments.h"
#include "tools/showcase-record/run_point.h"

namespace kestova::recorder {

namespace {

constexpr int kFailure = 1;
constexpr int kUsageError = 2;
constexpr double kLongestRunSeconds = 1e7;

int UsageError(std::string const& line)
{
    std::fprintf(stderr, "showcase-record: %s (see --help)\n", line.c_str());
    return kUsageError;
}

// A moment as given: its ticks, its seconds, and whether a marker named it.
struct Moment {
    // Holds the moment only when `named`; a typed time leaves it 0 and is converted from `seconds`
    // at the end.
    Ticks ticks = 0;
    double seconds = 0;
    bool named = false;
};

}

std::optional<int> ApplyTimeWindow(std::string const& from, std::string const& to, bool has_to, bool want_markers, RecordOptions& options,
    std::vector<platform::PlayedMarker>& markers)
{
    std::string error;
    if ((want_markers || NamesMarker(from) || (has_to && NamesMarker(to))) && !ListMarkers(options, markers, error)) {
        std::fprintf(stderr, "showcase-record: %s\n", error.c_str());
        return kFailure;
    }
    // Set on each failing path of the lambda before it returns nothing, so the callers can return
    // it as it stands.
    std::optional<int> status;
    auto moment = [&](std::string const& text, char const* option) -> std::optional<Moment> {
        if (NamesMarker(text)) {
            if (auto const ticks = MarkerMoment(text, markers, error))
                return Moment { *ticks, TicksToSeconds(*ticks), true };
            std::fprintf(stderr, "showcase-record: %s: %s\n", option, error.c_str());
            status = kUsageError;
            return std::nullopt;
        }
        if (auto const seconds = ParseSeconds(text))
            return Moment { 0, *seconds, false }; // ticks once fitted to the run
        // A marker spelt in small letters ("finale", as --list prints its label).
        std::string ignored;
        // The run is played only if no markers are at hand yet; a failure is ignored, and the text
        // then gets the message about seconds below.
        if (MaybeMarker(text) && (!markers.empty() || ListMarkers(options, markers, ignored)))
            if (auto const ticks = MarkerMoment(text, markers, ignored))
                return Moment { *ticks, TicksToSeconds(*ticks), true };

        status = UsageError(std::string(option) + " must be a number of seconds, 0 or more");
        return std::nullopt;
    };
    auto const start = moment(from, "--from");
    if (!start)
        return status;
    std::optional<Moment> end;
    if (has_to && !(end = moment(to, "--to")))
        return status;
    // Compared in seconds, as a typed time has no ticks yet. Equal moments are refused: --from 5
    // --to 5 stops here.
    if (end && end->seconds <= start->seconds) {
        char line[160];
        if (start->named || end->named)
            std::snprintf(line, sizeof line, "--to (%s, %.3f s) must be later than --from (%s, %.3f s)", to.c_str(), end->seconds, from.c_str(),
                start->seconds);
        else
            std::snprintf(line, sizeof line, "--to (%g) must be later than --from (%g)", end->seconds, start->seconds);
        return UsageError(line);
    }
    if (start->seconds > 0 || end) {
        // The window is fitted to the run's length, which a run without outputs finds.
        RecordOptions length_only;
        length_only.directory = options.directory;
        length_only.input = options.input;
        length_only.program = options.program;
        RecordResult probe;
        std::string note;
        std::optional<double> end_seconds;
        if (end)
            end_seconds = end->seconds;
        // A trial run that fails does not stop the command: the window is then set from the
        // moments as given.
        if (Record(length_only, probe, error) && probe.status == 0) {
            if (std::string const line = FitToRun(start->seconds, end_seconds, probe.run_seconds, note); !line.empty())
                return UsageError(line);
            if (!note.empty())
                std::fprintf(stderr, "showcase-record: %s\n", note.c_str());
            if (!end_seconds)
                end.reset();
        }
    }
    // A time past any run (when its length is unknown) stays within the ticks' range.
    auto ticks = [](Moment const& m) { return m.named ? m.ticks : SecondsToTicks(std::min(m.seconds, kLongestRunSeconds)); };
    // A marker keeps its own ticks instead of a value taken through seconds and back, which could
    // be rounded.
    options.window.from = ticks(*start);
    options.window.to = end ? std::optional<Ticks>(ticks(*end)) : std::nullopt;
    return std::nullopt;
}

}
