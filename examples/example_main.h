// What the examples share: their main. A program of one's own needs none of this; it shows how
// one program runs in a window for people and headless, with scripted input, for tests:
//
//     PROGRAM                 in a window
//     PROGRAM --headless      on the headless display's virtual clock, printing what it showed
//     PROGRAM --input FILE    headless, with the input of FILE (format: platform/input_script.h)
//                             and a quit 10 s after its last event, if it has none
//     PROGRAM -C FOLDER       with the data files of FOLDER (default: those installed)
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <kestova.h>
#ifdef KESTOVA_EXAMPLE_WINDOW
#include <kestova/platform/window/window_display.h>
#endif
#include <unistd.h>

namespace kestova::examples {

inline int RunExample(char const* name, int argc, char** argv, void (*body)())
{
    bool headless = false;
    std::string input, folder;
#ifdef KESTOVA_EXAMPLE_DATA
    folder = KESTOVA_EXAMPLE_DATA;
#endif
    for (int i = 1; i < argc; ++i) {
        std::string const argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::printf("usage: %s [--headless] [--input FILE] [-C FOLDER]\n"
                        "  --headless    on the virtual clock, nothing shown; prints what it showed\n"
                        "  --input FILE  headless, with the input script of FILE (docs/library.md)\n"
                        "  -C FOLDER     the data files of FOLDER (default: those installed)\n",
                name);
            return 0;
        } else if (argument == "--headless") {
            headless = true;
        } else if ((argument == "--input" || argument == "-C") && i + 1 < argc) {
            (argument == "-C" ? folder : input) = argv[++i];
            headless = headless || argument == "--input";
        } else {
            std::fprintf(stderr, "%s: unknown or incomplete option '%s' (see --help)\n", name, argument.c_str());
            return 2;
        }
    }
    if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "%s: cannot enter data folder '%s': %s\n", name, folder.c_str(), std::strerror(errno));
        return 1;
    }

    // Headless: every frame counted on the virtual clock.
    platform::HeadlessDisplay recorder;
    std::size_t frames = 0;
    recorder.add_observer([&](platform::Frame const&) { ++frames; });
    platform::InstallDisplay(recorder);
    platform::InputScript script;
    if (!input.empty()) {
        std::string error;
        auto loaded = platform::LoadInputScript(input, error);
        if (!loaded) {
            std::fprintf(stderr, "%s: %s\n", name, error.c_str());
            return 1;
        }
        script = std::move(*loaded);
    }
    recorder.set_input_script(platform::WithQuitAtEnd(std::move(script), 10'000'000));
#ifdef KESTOVA_EXAMPLE_WINDOW
    std::unique_ptr<platform::Display> window;
    if (!headless) {
        std::string error;
        window = platform::WindowDisplay::Open(std::string("kestova ") + name, error);
        if (!window) {
            std::fprintf(stderr, "%s: no window (%s); try --headless\n", name, error.c_str());
            return 1;
        }
        platform::InstallDisplay(*window);
    }
#endif
    int const status = platform::RunProgram(body);
    if (frames)
        std::printf("%s: %zu frames, %.3f s, status %d\n", name, frames, recorder.elapsed_seconds(), status);
    return status;
}

}
