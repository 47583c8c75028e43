// The showcase program: plays the script in a window, with the data files of the current
// folder, of another (-C) or those installed with it (--shipped), and with the controls of a
// player (see --help). Without player options and keys, the run is the scripted one.
#include <CLI/CLI.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "kestova/platform/player/run_timeline.h"
#include "kestova/platform/window/window_display.h"
#include "showcase/data_folder.h"
#include "showcase/player_options.h"
#include "showcase/player_saves.h"
#include "showcase/showcase.h"
#include "tools/common/standard_streams.h"

namespace {

// The run's markers, from a scan that prints nothing: for a hint on a wrong option, where a
// folder without the data files is no failure of its own (the markers met before it count).
std::vector<kestova::platform::PlayedMarker> ScanMarkersQuietly(std::string const& folder)
{
    using namespace kestova;
    std::string error;
    if (!folder.empty() && !showcase::EnterDataFolder(folder, error))
        return {};
    std::fflush(stdout);
    std::fflush(stderr);
    int const null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    int const out = ::dup(STDOUT_FILENO);
    int const err = ::dup(STDERR_FILENO);
    std::vector<platform::PlayedMarker> markers;
    if (null >= 0 && out >= 0 && err >= 0 && ::dup2(null, STDOUT_FILENO) >= 0 && ::dup2(null, STDERR_FILENO) >= 0) {
        markers = platform::ScanRun(showcase::RunShowcase).markers;
        std::fflush(stdout);
        std::fflush(stderr);
    }
    if (out >= 0) {
        ::dup2(out, STDOUT_FILENO);
        ::close(out);
    }
    if (err >= 0) {
        ::dup2(err, STDERR_FILENO);
        ::close(err);
    }
    if (null >= 0)
        ::close(null);
    return markers;
}

}

int main(int argc, char** argv)
{
    using namespace kestova;
    tools::GuardStandardStreams();
    // The desktop takes the title through the locale: a UTF-8 one gets its proper punctuation.
    std::setlocale(LC_ALL, "");
    CLI::App app { "Plays the showcase of the kestova library in a window. Escape or Q closes it.", "showcase" };
    std::string folder;
    bool shipped = false;
    auto* directory = app.add_option("-C,--directory", folder, "Folder holding KESTOVA.KVX and shade.ary (default: the current one)");
    app.add_flag("--shipped", shipped, "Play the data files installed with this program (PREFIX/share/kestova; before it is installed, those of its build)")->excludes(directory);
    showcase::PlayerOptions const player(app);
    std::string save_dir;
    auto* save_dir_option = app.add_option("--save-dir", save_dir,
        "Folder where S saves the frame on view (frame-NNNNNN.png) and Shift+S what plays (NAME-NNNNNN.gif); default: the current one");
    save_dir_option->type_name("DIR");
    app.failure_message([](CLI::App const*, CLI::Error const& e) { return std::string("showcase: ") + e.what() + " (see --help)\n"; });
    try {
        app.parse(argc, argv);
    } catch (CLI::ParseError const& e) {
        // Usage errors end with 2, whatever CLI11's own code for them.
        if (app.exit(e) != 0)
            return 2;
        // --help: its text too must reach standard output.
        if (std::string reason; !tools::FlushStandardOutput(reason)) {
            std::fprintf(stderr, "showcase: cannot write standard output: %s\n", reason.c_str());
            return 1;
        }
        return 0;
    }
    auto usage_error = [](std::string const& what) {
        std::fprintf(stderr, "showcase: %s (see --help)\n", what.c_str());
        return 2;
    };
    if (*directory && folder.empty())
        return usage_error("--directory needs a name");
    platform::PlayerSettings settings;
    if (auto const wrong = player.apply(settings); !wrong.empty()) {
        // A marker's name in another case: which one it meant says more than "seconds".
        if (player.at_may_misspell_marker())
            if (auto const meant = player.misspelt_marker(ScanMarkersQuietly(shipped ? showcase::ShippedDataFolder() : folder)); !meant.empty()) {
                std::fprintf(stderr, "showcase: %s\n", meant.c_str());
                return 2;
            }
        return usage_error(wrong);
    }
    if (*save_dir_option)
        if (auto const wrong = showcase::PlayerSaves::CheckFolder(save_dir); !wrong.empty())
            return usage_error(wrong);
    // Resolved here, before the data folder is entered.
    showcase::PlayerSaves const saves(*save_dir_option ? save_dir : ".", [](std::string const& notice) {
        std::printf("showcase: %s\n", notice.c_str());
        std::fflush(stdout);
    });
    settings.save_picture = [&saves](platform::SavedPicture const& picture) { return saves.save_picture(picture); };
    settings.save_clip = [&saves](platform::SavedClip const& clip) { return saves.save_clip(clip); };
    if (shipped)
        folder = showcase::ShippedDataFolder();
    std::string error;
    if (!folder.empty() && !showcase::EnterDataFolder(folder, error)) {
        std::fprintf(stderr, "showcase: %s\n", error.c_str());
        return 1;
    }
    // The whole run ahead, for the bar's timeline and to check a start, from a run on the
    // virtual clock with nothing shown (about 10 ms).
    auto timeline = platform::ScanRun(showcase::RunShowcase);
    if (timeline.status != 0)
        return timeline.status;
    if (player.starts_elsewhere())
        if (auto const wrong = player.check_start(timeline.end.frame - 1, timeline.end.seconds(), timeline.markers); !wrong.empty())
            return usage_error(wrong);
    settings.timeline = std::move(timeline);

    settings.title = "kestova";
    settings.end_marker = "Finale";
    // The script reads no input: every key is the viewer's, and Escape and Q close the window.
    settings.viewer_keys = true;
    settings.close_keys = true;
    // Once the viewer has done anything, the end waits for them.
    settings.hold_end = true;
    auto window = platform::WindowDisplay::Open("kestova showcase", error, settings);
    if (!window) {
        std::fprintf(stderr, "showcase: no display available: %s\n", error.c_str());
        return 1;
    }
    platform::InstallDisplay(*window);
    try {
        return window->run(showcase::RunShowcase);
    } catch (std::bad_alloc const&) {
        std::fprintf(stderr, "showcase: out of memory\n");
        return 1;
    }
}
