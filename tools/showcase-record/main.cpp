// showcase-record: plays the showcase script on the headless display with its virtual clock
// and writes what a viewer of the window would have seen.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <new>

#include "tools/showcase-record/output_shape.h"
#include "tools/showcase-record/progress_bar.h"
#include "tools/showcase-record/recording.h"

int main(int argc, char** argv)
{
    using namespace kestova::recorder;

    CLI::App app { "Plays the showcase script on a display without a window, on a virtual clock,\n"
                   "and records it: a trace of every presented frame, an animated GIF as a viewer\n"
                   "would see it, the last frame or every frame as PNG pictures.",
        "showcase-record" };
    RecordOptions options;
    std::string trace, gif, png, frames, video;
    double from_seconds = 0;
    double to_seconds = -1;
    bool verbose = false;
    app.add_option("-C,--directory", options.directory, "Directory holding KESTOVA.KVX and shade.ary (default: the current one)");
    app.add_option("--trace", trace, "Trace of every presented frame; - for standard output");
    app.add_option("--gif", gif, "Animated GIF of the run");
    app.add_option("--video", video, "The run as a video: H.264 in MP4, or VP9 in WebM for a name ending in .webm; 960 x 720 unless --scale");
    app.add_option("--png", png, "The last frame as an indexed PNG");
    app.add_option("--frames", frames, "Directory for every frame as frame-00000.png, ... (numbered as the trace lines)");
    app.add_option("--from", from_seconds, "Run time in seconds where the GIF, the video and --frames start")->check(CLI::NonNegativeNumber);
    app.add_option("--to", to_seconds, "Run time in seconds where the GIF, the video and --frames stop")->check(CLI::NonNegativeNumber);
    app.add_option("--scale", options.scale, "Scale the GIF, the PNGs and the video to 4:3 by nearest neighbour: 320N x 240N (default: 320 x 200, 5:6 pixels)")
        ->check(CLI::Range(1, OutputShape::kMaxFactor));
    app.add_flag("-v,--verbose", verbose, "Print a summary of the run on stderr");
    app.failure_message([](CLI::App const*, CLI::Error const& e) { return std::string("showcase-record: ") + e.what() + " (see --help)\n"; });
    CLI11_PARSE(app, argc, argv);

    if (to_seconds >= 0 && to_seconds <= from_seconds) {
        std::fprintf(stderr, "showcase-record: --to (%g) must be later than --from (%g)\n", to_seconds, from_seconds);
        return 2;
    }
    if (!trace.empty())
        options.trace_path = trace;
    if (!gif.empty())
        options.gif_path = gif;
    if (!png.empty())
        options.png_path = png;
    if (!frames.empty())
        options.frames_dir = frames;
    if (!video.empty())
        options.video_path = video;
    options.window.from = SecondsToTicks(from_seconds);
    if (to_seconds >= 0)
        options.window.to = SecondsToTicks(to_seconds);
    options.progress = ProgressBar::StderrIsTerminal();
    bool const any_output = options.trace_path || options.gif_path || options.png_path || options.frames_dir || options.video_path;

    RecordResult result;
    std::string error;
    try {
        if (!Record(options, result, error)) {
            std::fprintf(stderr, "showcase-record: %s\n", error.c_str());
            return 1;
        }
    } catch (std::bad_alloc const&) {
        std::fprintf(stderr, "showcase-record: out of memory\n");
        return 1;
    }
    if (verbose || !any_output) {
        std::fprintf(stderr, "%llu frames (%llu waits, %llu steps), %.3f s, end status %d",
            static_cast<unsigned long long>(result.frames), static_cast<unsigned long long>(result.waits),
            static_cast<unsigned long long>(result.steps), result.run_seconds, result.status);
        if (options.gif_path)
            std::fprintf(stderr, "; GIF: %lld frames, %.2f s", static_cast<long long>(result.gif_frames), static_cast<double>(result.gif_cs) / 100.0);
        if (options.video_path)
            std::fprintf(stderr, "; video: %lld frames", static_cast<long long>(result.video_frames));
        std::fprintf(stderr, "\n");
    }
    return 0;
}
