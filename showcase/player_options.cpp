#include "showcase/player_options.h"

#include <CLI/CLI.hpp>

#include <string>

#include "showcase/data_folder.h"

namespace kestova::showcase {

std::optional<int> ParsePlayerOptions(int argc, char** argv, platform::PlayerSettings& settings, std::string& folder)
{
    CLI::App app { "Plays the showcase script in a window: the library's transitions, recolourings and\n"
                   "masked puts, in 104 s. Run it where KESTOVA.KVX and shade.ary are, or name their folder.\n"
                   "Escape or Q closes it.",
        "showcase" };
    double at_seconds = 0;
    std::uint64_t frame = 0;
    auto* at = app.add_option("--at", at_seconds, "Start at this run time, in seconds")->check(CLI::NonNegativeNumber);
    auto* frame_option = app.add_option("--frame", frame, "Start at this frame (numbered from 0, as the recorder's trace lines)")->excludes(at);
    app.add_option("--speed", settings.speed, "Speed, 0.25 to 4 (1: the scripted pace)")->check(CLI::Range(0.25, 4.0));
    app.add_flag("--paused", settings.paused, "Start paused");
    bool shipped = false;
    auto* directory = app.add_option("-C,--directory", folder, "Folder holding KESTOVA.KVX and shade.ary (default: the current one)");
    app.add_flag("--shipped", shipped, "Play the data files installed with this program (PREFIX/share/kestova)")->excludes(directory);
    app.footer(std::string(platform::PlayerKeysHelp()));
    app.failure_message([](CLI::App const*, CLI::Error const& e) { return std::string("showcase: ") + e.what() + " (see --help)\n"; });
    try {
        app.parse(argc, argv);
    } catch (CLI::ParseError const& e) {
        // Usage errors end with 2, whatever CLI11's own code for them.
        return app.exit(e) == 0 ? 0 : 2;
    }
    if (shipped)
        folder = ShippedDataFolder();
    if (*frame_option)
        settings.start_frame = frame;
    else if (*at)
        settings.start_seconds = at_seconds;
    return std::nullopt;
}

}
