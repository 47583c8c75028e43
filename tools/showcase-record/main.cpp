// showcase-record: plays the showcase script on the headless display with its virtual clock
// and writes what a viewer of the window would have seen.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <new>
#include <optional>
#include <tuple>

#include "tools/showcase-record/input_option.h"
#include "tools/showcase-record/marker_listing.h"
#include "tools/showcase-record/progress_bar.h"
#include "tools/showcase-record/recording.h"
#include "tools/showcase-record/run_point.h"

// Returns 0 when the listing or recording succeeded, 2 for a bad window or program name, and 1
// when playing or writing failed. Command-line errors leave through CLI11_PARSE with that
// library's own code.
int main(int argc, char** argv)
{
    using namespace kestova::recorder;

    CLI::App app { "Plays the showcase script on a display without a window, on a virtual clock,\n"
                   "and records it: a trace of every presented frame, an animated GIF as a viewer\n"
                   "would see it, the last frame or every frame as PNG pictures.",
        "showcase-record" };
    RecordOptions options;
    std::string trace, gif, png, frames;
    // `from` starts as "0", so without --from the window opens at the start of the run; an empty
    // `to` leaves it open to the end.
    std::string from = "0", to;
    bool verbose = false, print_markers = false, print_list = false;
    app.add_option("-C,--directory", options.directory, "Directory holding KESTOVA.KVX and shade.ary (default: the current one)");
    app.add_option("--trace", trace, "Trace of every presented frame; - for standard output");
    app.add_option("--gif", gif, "Animated GIF of the run");
    app.add_option("--png", png, "The last frame as an indexed PNG");
    app.add_option("--frames", frames, "Directory for every frame as frame-00000.png, ... (numbered as the trace lines)");
    app.add_flag("--trace-markers", options.trace_markers, "Marker lines in the trace (mark KIND NAME) before the frames they name");
    app.add_option("--from", from, "Where the GIF and --frames start: run time in seconds, or a marker (NAME, or NAME:N for its N-th time)");
    app.add_option("--to", to, "Where the GIF and --frames stop: run time in seconds, or a marker");
    app.add_flag("--markers", print_markers, "Print the markers (phases and transitions): time in microseconds and name, one a line");
    app.add_flag("--list", print_list, "Print the markers with their times and frame numbers");
    app.add_flag("-v,--verbose", verbose, "Print a summary of the run on stderr");
    std::string input, program;
    app.add_option("--input", input, kInputHelp);
    app.add_option("--program", program, "What to play: " + ProgramNames() + " (default: showcase)");
    // Replaces CLI11's default failure text, so that parse errors carry the same program prefix as
    // the messages printed below.
    app.failure_message([](CLI::App const*, CLI::Error const& e) { return std::string("showcase-record: ") + e.what() + " (see --help)\n"; });
    CLI11_PARSE(app, argc, argv);

    // A window by marker names needs the markers of a run first.
    std::vector<kestova::platform::PlayedMarker> markers;
    std::string error;
    if ((print_markers || print_list || NamesMarker(from) || NamesMarker(to)) && !ListMarkers(options.directory, markers, error)) {
        std::fprintf(stderr, "showcase-record: %s\n", error.c_str());
        return 1;
    }
    std::optional<Ticks> window_from, window_to;
    // Both ends of the window go through the same steps. An unset moment after them marks the
    // failure, with `error` saying why: "-1", if not taken for a marker, reads as a number but
    // fails the range test and ends in the last branch.
    for (auto [text, option, moment] : { std::tuple { &from, "--from", &window_from }, std::tuple { &to, "--to", &window_to } }) {
        if (text->empty())
            continue;
        if (NamesMarker(*text)) {
            *moment = MarkerMoment(*text, markers, error);
        } else if (auto const seconds = RunPointSeconds(*text); seconds && *seconds >= 0) {
            *moment = SecondsToTicks(*seconds);
        } else {
            error = "'" + *text + "' is neither a time of 0 s or more nor a marker's name (see --help)";
        }
        if (!*moment) {
            std::fprintf(stderr, "showcase-record: %s: %s\n", option, error.c_str());
            return 2;
        }
    }
    // Equal moments are refused too, as the window would be empty: --from 5 --to 5 stops here. The
    // comparison is in ticks while the message rounds to milliseconds, so two close moments can
    // print alike.
    if (window_to && *window_to <= *window_from) {
        std::fprintf(stderr, "showcase-record: --to (%s, %.3f s) must be later than --from (%s, %.3f s)\n", to.c_str(),
            TicksToSeconds(*window_to), from.c_str(), TicksToSeconds(*window_from));
        return 2;
    }
    if (print_markers)
        std::fputs(MarkerLines(markers).c_str(), stdout);
    if (print_list)
        std::fputs(MarkerTable(markers).c_str(), stdout);
    if (!trace.empty())
        options.trace_path = trace;
    if (!gif.empty())
        options.gif_path = gif;
    if (!png.empty())
        options.png_path = png;
    if (!frames.empty())
        options.frames_dir = frames;
    options.window.from = *window_from;
    options.window.to = window_to;
    // The bar redraws its line in place, so it is left out when stderr goes to a file or pipe.
    options.progress = ProgressBar::StderrIsTerminal();
    if (!ApplyInputOptions(input, program, options, error)) {
        std::fprintf(stderr, "showcase-record: %s\n", error.c_str());
        // An unknown program counts as a usage error and is recognised by how its message begins.
        // The wording in ApplyInputOptions and this prefix have to change together.
        return error.rfind("unknown program", 0) == 0 ? 2 : 1;
    }
    // A listing without outputs ends here. With neither a listing nor an output the run is still
    // played, and its summary is printed below even without --verbose.
    bool const any_output = options.trace_path || options.gif_path || options.png_path || options.frames_dir;
    if ((print_markers || print_list) && !any_output)
        return 0;

    RecordResult result;
    try {
        if (!Record(options, result, error)) {
            std::fprintf(stderr, "showcase-record: %s\n", error.c_str());
            return 1;
        }
    } catch (std::bad_alloc const&) {
        // Unwinding has already destroyed Record's session and displays when this prints.
        std::fprintf(stderr, "showcase-record: out of memory\n");
        return 1;
    }
    if (verbose || !any_output) {
        std::fprintf(stderr, "%llu frames (%llu waits, %llu steps), %.3f s, end status %d",
            static_cast<unsigned long long>(result.frames), static_cast<unsigned long long>(result.waits),
            static_cast<unsigned long long>(result.steps), result.run_seconds, result.status);
        // gif_cs counts hundredths of a second: 1250 prints as 12.50 s.
        if (options.gif_path)
            std::fprintf(stderr, "; GIF: %lld frames, %.2f s", static_cast<long long>(result.gif_frames), static_cast<double>(result.gif_cs) / 100.0);
        std::fprintf(stderr, "\n");
    }
    return 0;
}
