#include "tools/showcase-record/time_window_option.h"

#include <cstdio>

#include "tools/showcase-record/run_point.h"

namespace kestova::recorder {

std::optional<int> ApplyTimeWindow(std::string const& from, std::string const& to, bool want_markers, RecordOptions& options,
    std::vector<platform::PlayedMarker>& markers)
{
    std::string error;
    if ((want_markers || NamesMarker(from) || NamesMarker(to)) && !ListMarkers(options, markers, error)) {
        std::fprintf(stderr, "showcase-record: %s\n", error.c_str());
        return 1;
    }
    auto moment = [&](std::string const& text, char const* option) -> std::optional<Ticks> {
        std::optional<Ticks> ticks;
        if (NamesMarker(text))
            ticks = MarkerMoment(text, markers, error);
        else if (auto const seconds = RunPointSeconds(text); seconds && *seconds >= 0)
            ticks = SecondsToTicks(*seconds);
        else
            error = "'" + text + "' is neither a time of 0 s or more nor a marker's name (see --help)";
        if (!ticks)
            std::fprintf(stderr, "showcase-record: %s: %s\n", option, error.c_str());
        return ticks;
    };
    auto const start = moment(from.empty() ? std::string("0") : from, "--from");
    if (!start)
        return 2;
    std::optional<Ticks> end;
    if (!to.empty() && !(end = moment(to, "--to")))
        return 2;
    if (end && *end <= *start) {
        std::fprintf(stderr, "showcase-record: --to (%s, %.3f s) must be later than --from (%s, %.3f s)\n", to.c_str(), TicksToSeconds(*end),
            from.c_str(), TicksToSeconds(*start));
        return 2;
    }
    options.window.from = *start;
    options.window.to = end;
    return std::nullopt;
}

}
