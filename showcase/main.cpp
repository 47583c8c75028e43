// The showcase program: plays the script in a window, with the data files of the current
// folder, of another (-C) or those installed with it (--shipped).
#include <CLI/CLI.hpp>

#include <cstdio>
#include <new>
#include <string>

#include "platform/host.h"
#include "platform/window_display.h"
#include "showcase/data_folder.h"
#include "showcase/showcase.h"
#include "showcase/window_keys.h"

int main(int argc, char** argv)
{
    using namespace kestova;
    CLI::App app { "Plays the showcase of the kestova library in a window. Escape or Q closes it.", "showcase" };
    std::string folder;
    bool shipped = false;
    auto* directory = app.add_option("-C,--directory", folder, "Folder holding KESTOVA.KVX and shade.ary (default: the current one)");
    app.add_flag("--shipped", shipped, "Play the data files installed with this program (PREFIX/share/kestova)")->excludes(directory);
    try {
        app.parse(argc, argv);
    } catch (CLI::Success const& done) {
        return app.exit(done); // --help
    } catch (CLI::ParseError const& e) {
        std::fprintf(stderr, "showcase: %s (see --help)\n", e.what());
        return 2;
    }
    if (shipped)
        folder = showcase::ShippedDataFolder();
    std::string error;
    if (!folder.empty() && !showcase::EnterDataFolder(folder, error)) {
        std::fprintf(stderr, "showcase: %s\n", error.c_str());
        return 1;
    }

    auto window = platform::WindowDisplay::Open("kestova showcase", error);
    if (!window) {
        std::fprintf(stderr, "showcase: no display available: %s\n", error.c_str());
        return 2;
    }
    platform::InstallDisplay(*window);
    showcase::BindWindowKeys(*window);
    try {
        return platform::RunProgram(showcase::RunShowcase);
    } catch (std::bad_alloc const&) {
        std::fprintf(stderr, "showcase: out of memory\n");
        return 1;
    }
}
