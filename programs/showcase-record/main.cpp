// showcase-record: plays the showcase script on the headless display with its virtual clock
// and writes what a viewer of the window would have seen.
#include <CLI/CLI.hpp>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "programs/common/regular_input.h"
#include "kestova/files/shown_name.h"
#include "showcase/data_folder.h"
#include "programs/common/progress_bar.h"
#include "programs/common/standard_streams.h"
#include "programs/common/tool_error.h"
#include "programs/showcase-record/arguments.h"
#include "programs/showcase-record/executed_program.h"
#include "programs/showcase-record/golden_check.h"
#include "programs/showcase-record/input_option.h"
#include "programs/showcase-record/marker_listing.h"
#include "programs/showcase-record/gif_parts.h"
#include "programs/showcase-record/recording.h"
#include "programs/showcase-record/run_survey.h"
#include "programs/showcase-record/time_window_option.h"

namespace {

using kestova::programs::kExitFailure;
using kestova::programs::kExitSuccess;
using kestova::programs::kExitUsage;

int Report(kestova::programs::ToolError const& error) { return kestova::programs::Report("showcase-record", error); }
// Returns the exit status as well as telling the message, so a stage can end main with it.
int Fail(std::string const& message) { return Report(kestova::programs::Failure(message)); }

}

// Works in stages, and a failure in one ends main there: parse the words, check that outputs and
// inputs do not clash, load the script, open the golden outputs, run the --exec program, settle
// the time window, list the markers, record, compare, report. The names are checked before
// anything is played, so a clash costs no run.
int main(int argc, char** argv)
{
    using namespace kestova::recorder;
    kestova::programs::GuardStandardStreams();

    // The words after the first "--" are the --exec program's own.
    int recorder_argc = argc;
    std::vector<std::string> program_arguments;
    // Only the first "--" splits the words: after --exec ./game -- -- x the program gets "--" and
    // "x". The parser sees the words before recorder_argc, so it cannot take the program's options
    // for its own.
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--") {
            recorder_argc = i;
            program_arguments.assign(argv + i + 1, argv + argc);
            break;
        }

    CLI::App app { "Plays the showcase script (or an example, or a program of one's own) on a display\n"
                   "without a window, on a virtual clock, and records it: a trace of every presented\n"
                   "frame, an animated GIF or a video as a viewer would see it, the last frame or every\n"
                   "frame as PNG pictures.",
        "showcase-record" };
    RecordOptions options;
    // Plain strings for the parser to fill. They are copied into the optional paths only when not
    // empty, so that an output not asked for stays absent there.
    std::string trace, gif, png, frames, video;
    std::string from_text, to_text;
    bool verbose = false, print_markers = false, print_list = false;
    auto* directory = app.add_option("-C,--directory", options.directory, "Directory holding KESTOVA.KVX and shade.ary (default: the current one)");
    bool shipped = false;
    // Excludes --directory because it sets the same field after the parse and would overwrite it.
    app.add_flag("--shipped", shipped, "Play the data files installed with this program (PREFIX/share/kestova; before it is installed, those of its build)")->excludes(directory);
    app.add_option("--trace", trace, "Trace of every presented frame; - for standard output");
    app.add_flag("--trace-markers", options.trace_markers, "Marker lines in the trace (mark KIND NAME) before the frames they name");
    app.add_option("--gif", gif, "Animated GIF of the run");
    app.add_option("--video", video, "The run as a video: H.264 in MP4, or VP9 in WebM for a name ending in .webm; 960 x 720 unless --scale");
    app.add_flag("--lossless", options.lossless, "The video in RGB with every colour as recorded (H.264 at QP 0, or VP9 lossless); few players show it")
        ->needs("--video");
    app.add_flag("--crt", options.crt, "The video as the window shows it with its CRT look (key C, showcase --crt)")->needs("--video");
    app.add_option("--threads", options.threads, "Threads for the video encoder and the GIF's candidate codings (default: one for each core)")->check(CLI::Range(1, 256));
    app.add_option("--png", png, "The last frame as an indexed PNG");
    app.add_option("--frames", frames, "Directory for every frame as frame-00000.png, ... (numbered as the trace lines)");
    app.add_option("--from", from_text, "Where the GIF, the video and --frames start: run time in seconds, or a marker (NAME, or NAME:N for its N-th time)")
        ->type_name("SECONDS|MARKER");
    app.add_option("--to", to_text, "Where the GIF, the video and --frames stop: run time in seconds, or a marker")->type_name("SECONDS|MARKER");
    app.add_flag("--markers", print_markers, "Print the markers (phases and transitions): time in microseconds and name, one a line");
    app.add_flag("--list", print_list, "Print the markers with their times and frame numbers");
    app.add_option("--scale", options.scale, "Scale the GIF, the PNGs and the video to 4:3 by nearest neighbour: 320N x 240N (default: 320 x 200, 5:6 pixels)")
        ->check(CLI::Range(1, OutputShape::kMaxFactor));
    app.add_flag("-v,--verbose", verbose, "Print a summary of the run on stderr");
    std::string input, program, exec;
    app.add_option("--input", input, kInputHelp);
    app.add_option("--program", program, "What to play: " + ProgramNames() + " (default: showcase)");
    // Excludes --program because both set options.program, and the replay set later would replace
    // the named one.
    app.add_option("--exec", exec, kExecHelp)->type_name("PROGRAM")->excludes("--program");
    std::string wait_limit_text;
    app.add_option("--wait-limit", wait_limit_text, kWaitLimitHelp)->type_name("SECONDS")->needs("--exec");
    GoldenOptions golden_options;
    app.add_option("--pictures", golden_options.pictures_path, kPicturesHelp)->type_name("FILE");
    app.add_option("--compare", golden_options.compare_path, kCompareHelp)->type_name("TRACE");
    app.add_option("--compare-pictures", golden_options.compare_pictures_path, kComparePicturesHelp)->type_name("FILE")->needs("--compare");
    app.add_option("--diff-png", golden_options.diff_png_path, kDiffPngHelp)->type_name("FILE")->needs("--compare");
    app.footer("An output that exists is replaced only once all of it is written, and keeps its permissions (and, as "
               "root, its owner); other hard links to it keep the old contents. A run that fails replaces no file: when an "
               "output cannot be written nothing is written at all, and when the program fails (its archive does not open, "
               "an --exec program ends with a status other than 0) its outputs, frame pictures included, go only where no "
               "file of their name exists. Standard output and devices get what reached them. Exit status: 0 when the run ends normally, 1 when it fails (the archive does "
               "not open, an output cannot be written, the --exec program ends with a status other than 0, a --compare "
               "differs), 2 for a usage error.");
    app.failure_message([](CLI::App const*, CLI::Error const& e) { return std::string("showcase-record: ") + e.what() + " (see --help)\n"; });
    try {
        app.parse(recorder_argc, argv);
    } catch (CLI::ParseError const& e) {
        // CLI11 throws for --help too, with exit code 0. Its other codes all become the one usage
        // status.
        if (app.exit(e) != 0)
            return kExitUsage;
        // --help: its text too must reach standard output.
        if (std::string reason; !kestova::programs::FlushStandardOutput(reason))
            return Fail("cannot write standard output: " + reason);
        return kExitSuccess;
    }
    auto usage_error = [](std::string const& line) { return Report(kestova::programs::UsageError(line, "--help")); };
    // The code below takes an empty string for an option that was not given, so --gif "" would
    // quietly record no GIF; it is refused here instead.
    for (char const* name : { "--trace", "--gif", "--video", "--png", "--frames", "--directory", "--input", "--program", "--exec", "--pictures", "--compare",
             "--compare-pictures", "--diff-png" })
        if (app.count(name) && app.get_option(name)->as<std::string>().empty())
            return usage_error(std::string(name) + " needs a name");
    if (shipped)
        options.directory = kestova::showcase::ShippedDataFolder();
    if (!trace.empty())
        options.trace_path = trace;
    if (!gif.empty())
        options.gif_path = gif;
    if (!png.empty())
        options.png_path = png;
    if (!frames.empty())
        options.frames_dir = frames;
    if (!video.empty()) {
        options.video_path = video;
        // The container follows the name's ending: only .webm is not MP4. A name that asks for
        // another container gets MP4 all the same, and is told so.
        std::string ending = std::filesystem::path(video).extension().string();
        // The cast keeps tolower defined for bytes above 127, as in a UTF-8 name; run.WEBM gives
        // .webm.
        for (char& c : ending)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // clip.mkv gets the note; a name with no ending, or with .m4v or .mov, does not.
        if (!ending.empty() && ending != ".mp4" && ending != ".m4v" && ending != ".mov" && ending != ".webm")
            std::fprintf(stderr, "showcase-record: note: '%s' is written as MP4 (H.264); a name ending in .mp4 or .webm says what it holds\n",
                kestova::ShownName(video).c_str());
    }
    // What writes on standard output, which is then one of the outputs.
    std::string const to_standard_output = trace == "-" ? "--trace -" : print_markers ? "--markers" : print_list ? "--list" : "";
    // Two outputs that name one file are a usage error, status 2; an output that would overwrite
    // an input, told further down, is a failure, status 1.
    if (std::string const same = CheckOutputsAreDistinct(options, to_standard_output); !same.empty())
        return usage_error(same);
    GoldenPathCheck const golden_paths = CheckGoldenPaths(golden_options, options, to_standard_output);
    if (!golden_paths.same_name.empty())
        return usage_error(golden_paths.same_name);
    if (!input.empty())
        // A FIFO or a device is refused before the script is read, which would wait on it;
        // a file that does not open is told as the script reader tells it.
        if (std::string const reason = kestova::programs::CheckRegularInput(input); reason.rfind("not a regular file", 0) == 0)
            return Fail("cannot read input script '" + kestova::ShownName(input) + "': " + reason);
    if (std::string const same = CheckOutputsAreNotInputs(options, input, print_markers || print_list); !same.empty())
        return Fail(same);
    if (!golden_paths.overwrites_input.empty())
        return Fail(golden_paths.overwrites_input);
    double wait_limit = kDefaultWaitLimitSeconds;
    if (app.count("--wait-limit")) {
        auto const seconds = ParseSeconds(wait_limit_text);
        // 0 is refused too, as it would leave the program no time to send anything.
        if (!seconds || *seconds <= 0)
            return usage_error("--wait-limit must be a number of seconds more than 0, not '" + wait_limit_text + "'");
        wait_limit = *seconds;
    }
    // True once a "--" was found, even with no words after it: showcase-record -- alone ends here.
    if (recorder_argc < argc && exec.empty())
        return usage_error("the words after -- are the arguments of an --exec program, and there is none");
    // The script is loaded for an --exec run as well, so one that cannot be read fails before the
    // child is started.
    if (auto const error = ApplyInputOptions(input, program, options))
        return Report(*error);
    // Before anything is played: the stored trace read, the golden outputs opened.
    GoldenCheck golden;
    if (std::string error; !golden.open(golden_options, error))
        return Fail(error);
    // The program plays its own input script; the recorder plays back what it presented.
    std::unique_ptr<ExecutedProgram> executed;
    if (!exec.empty()) {
        std::string error;
        // The child runs to its end here, before anything is recorded. Null means that it could
        // not be run or followed; a program that ended with a status other than 0 still gives an
        // object, and its status is dealt with at the end.
        executed = ExecutedProgram::Run({ exec, program_arguments, options.directory, input, trace == "-", wait_limit }, error);
        if (!executed)
            return Fail(error);
        if (!executed->note().empty())
            std::fprintf(stderr, "showcase-record: %s\n", executed->note().c_str());
        // The child has already had the script, so the replay must not get the same events or quit
        // again. The object lives until main returns, past the recording that plays it back.
        options.input = {};
        options.program = executed->replay();
    }
    std::optional<RunSurvey> survey;
    // A missing --from is passed as "0", the start of the run, while a missing --to is told by the
    // flag and not by its text. With --markers or --list the call has to leave a survey, since the
    // lines below read it without a test.
    if (auto const error = ApplyTimeWindow(app.count("--from") ? from_text : "0", to_text, app.count("--to") > 0,
            print_markers || print_list, options, survey))
        return Report(*error);
    // A run that failed before any marker (its archive does not open) has told why on stderr:
    // an empty table would say nothing more.
    bool const listing_failed = (print_markers || print_list) && survey->status != 0;
    // A run that failed after some markers still has those printed; only a failed run with none
    // prints nothing.
    if ((print_markers || print_list) && !(listing_failed && survey->markers.empty())) {
        auto const& markers = survey->markers;
        std::string const text = (print_markers ? MarkerLines(markers) : std::string()) + (print_list ? MarkerTable(markers) : std::string());
        if (std::string reason; !kestova::programs::WriteStandardOutput(text, reason))
            return Fail("cannot write standard output: " + reason);
    }
    options.progress = kestova::programs::ProgressBar::StderrIsTerminal();
    // The observer holds golden by reference, which is sound because golden outlives the
    // recording. It is set only when a golden option needs the frames.
    if (golden.active())
        options.observer = [&golden](kestova::platform::Frame const& frame) { golden.on_frame(frame); };
    bool const any_output = golden.active() || options.trace_path || options.gif_path || options.png_path || options.frames_dir || options.video_path;
    // The survey has already given the listing, so without another output nothing needs recording.
    // The status still tells of a run that failed.
    if ((print_markers || print_list) && !any_output)
        return listing_failed ? kExitFailure : kExitSuccess;

    RecordResult result;
    std::string error;
    try {
        if (!Record(options, survey ? &*survey : nullptr, result, error))
            return Fail(error);
    } catch (std::bad_alloc const&) {
        return Fail("out of memory");
    }
    std::string difference;
    // Reached only when Record succeeded, so a recording that fails puts neither the pictures file
    // nor the difference picture in place.
    if (!golden.finish(difference, error))
        return Fail(error);
    if (!difference.empty())
        std::fprintf(stderr, "showcase-record: %s\n", difference.c_str());
    // A run with no output prints the summary unasked, as it would otherwise end without a word.
    if (verbose || !any_output) {
        std::fprintf(stderr, "%llu frames (%llu waits, %llu steps), %.3f s, end status %d",
            static_cast<unsigned long long>(result.frames), static_cast<unsigned long long>(result.waits),
            static_cast<unsigned long long>(result.steps), result.run_seconds, result.status);
        // gif_cs counts hundredths of a second: 250 is printed as 2.50 s.
        if (options.gif_path)
            std::fprintf(stderr, "; GIF: %lld frames, %.2f s", static_cast<long long>(result.gif_frames), static_cast<double>(result.gif_cs) / 100.0);
        if (options.video_path)
            std::fprintf(stderr, "; video: %lld frames", static_cast<long long>(result.video_frames));
        std::fprintf(stderr, "\n");
    }
    // The script's own failure (its archive did not open) has been told on stderr; an --exec
    // program's status is told here, when it is the recorder's failure.
    if (executed && !golden.compares() && !executed->status_line().empty())
        std::fprintf(stderr, "showcase-record: %s\n", executed->status_line().c_str());
    // With --compare the traces alone decide: a program that ended with a status other than 0
    // still gives 0 here when they agree.
    if (golden.compares())
        return difference.empty() ? kExitSuccess : kExitFailure;
    // Any other end status becomes 1: an --exec program that ended with 3 makes the recorder
    // return 1, not 3.
    return result.status == 0 ? kExitSuccess : kExitFailure;
}
