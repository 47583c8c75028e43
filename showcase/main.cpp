// The showcase program: plays the script in a window. It takes no arguments.
#include <cstdio>
#include <new>
#include <string>

#include "platform/host.h"
#include "platform/window_display.h"
#include "showcase/showcase.h"
#include "showcase/window_keys.h"

int main()
{
    using namespace kestova;
    std::string error;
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
