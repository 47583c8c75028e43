// Test programs written as a user's own: they draw on the default display, unless started as
// `PROGRAM --input FILE`, which installs a headless display playing that input script (the
// way a program's own test would).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <kestova.h>

namespace kestova::testing {

inline void InstallScriptFromArguments(int argc, char** argv)
{
    if (argc != 3 || std::string_view(argv[1]) != "--input")
        return;
    static platform::HeadlessDisplay headless;
    std::string error;
    auto script = platform::LoadInputScript(argv[2], error);
    if (!script) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        std::exit(2);
    }
    headless.set_input_script(std::move(*script));
    platform::InstallDisplay(headless);
}

inline double Seconds() { return static_cast<double>(TimeUs()) / 1e6; }

}
