// The showcase program: plays the script in a window, with the controls of a player (see
// --help), with the data files of the current folder, of another (-C) or those installed with
// it (--shipped). Without arguments and keys, the run is the scripted one.
#include <cstdio>
#include <new>
#include <string>

#include "platform/window_display.h"
#include "showcase/data_folder.h"
#include "showcase/player_options.h"
#include "showcase/showcase.h"
#include "showcase/window_keys.h"

int main(int argc, char** argv)
{
    using namespace kestova;
    platform::PlayerSettings settings;
    std::string folder;
    if (auto const status = showcase::ParsePlayerOptions(argc, argv, settings, folder))
        return *status;
    settings.title = "kestova";
    settings.end_marker = "Finale";
    std::string error;
    if (!folder.empty() && !showcase::EnterDataFolder(folder, error)) {
        std::fprintf(stderr, "showcase: %s\n", error.c_str());
        return 1;
    }
    auto window = platform::WindowDisplay::Open("kestova showcase", error, settings);
    if (!window) {
        std::fprintf(stderr, "showcase: no display available: %s\n", error.c_str());
        return 2;
    }
    platform::InstallDisplay(*window);
    showcase::BindWindowKeys(*window);
    try {
        return window->run(showcase::RunShowcase);
    } catch (std::bad_alloc const&) {
        std::fprintf(stderr, "showcase: out of memory\n");
        return 1;
    }
}
