// The showcase program: plays the script in a window, with the data files of the current
// folder, of another (-C) or those installed with it (--shipped), and with the controls of a
// player (see --help). Without player options and keys, the run is the scripted one.
#include <CLI/CLI.hpp>

#include <clocale>
#include <cstdio>
#include <new>
#include <string>

#include <unistd.h>

#include "kestova/player/run/run_timeline.h"
#include "kestova/player/face/window_player.h"
#include "showcase/data_folder.h"
#include "programs/showcase/player_options.h"
#include "programs/showcase/player_saves.h"
#include "showcase/showcase.h"
#include "programs/common/standard_streams.h"

int main(int argc, char** argv)
{
    using namespace kestova;
    programs::GuardStandardStreams();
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
        if (std::string reason; !programs::FlushStandardOutput(reason)) {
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
    player::PlayerSettings settings;
    if (auto const wrong = player.apply(settings); !wrong.empty())
        return usage_error(wrong);
    if (*save_dir_option)
        if (auto const wrong = showcase::PlayerSaves::CheckFolder(save_dir); !wrong.empty())
            return usage_error(wrong);
    // Resolved here, before the data folder is entered.
    showcase::PlayerSaves const saves(*save_dir_option ? save_dir : ".", [](std::string const& notice) {
        std::printf("showcase: %s\n", notice.c_str());
        std::fflush(stdout);
    });
    settings.save_picture = [&saves](player::SavedPicture const& picture) { return saves.save_picture(picture); };
    settings.save_clip = [&saves](player::SavedClip const& clip) { return saves.save_clip(clip); };
    if (shipped)
        folder = showcase::ShippedDataFolder();
    std::string error;
    if (!folder.empty() && !showcase::EnterDataFolder(folder, error)) {
        std::fprintf(stderr, "showcase: %s\n", error.c_str());
        return 1;
    }
    // The whole run ahead, for the bar's timeline and to check a start, from a run on the
    // virtual clock with nothing shown (about 10 ms).
    auto timeline = player::ScanRun(showcase::RunShowcase);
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
    auto window = player::OpenWindowPlayer("kestova showcase", error, settings);
    if (!window) {
        std::fprintf(stderr, "showcase: no display available: %s\n", error.c_str());
        if (::isatty(STDERR_FILENO))
            std::fprintf(stderr, "showcase: hint: showcase-record plays the run without a display and records it (see its --help)\n");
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
