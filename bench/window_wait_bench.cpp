// What a wait costs in the window: Delay(0) and Delay(1000), and WaitRetrace, as a program
// calls them, in real time. Each presents the picture once; a wait shorter than presenting
// should cost the presentation and no more. Needs a screen (Xvfb will do); skipped without.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "kestova/palette/palette_registers.h"
#include "kestova/palette/wait_retrace.h"
#include "kestova/platform/host.h"
#include "kestova/platform/window/window_display.h"

namespace {

using namespace kestova;

platform::Display* Window()
{
    static std::unique_ptr<platform::Display> const window = [] {
        std::string error;
        auto opened = platform::WindowDisplay::Open("kestova bench", error);
        if (opened) {
            platform::InstallDisplay(*opened);
            platform::SetDisplayMode(13);
            for (std::size_t i = 0; i < opened->screen().size(); ++i)
                opened->screen()[i] = static_cast<std::uint8_t>(i * 7);
        }
        return opened;
    }();
    return window.get();
}

void WindowDelay(benchmark::State& state)
{
    if (!Window()) {
        state.SkipWithError("no screen to open a window on");
        return;
    }
    auto const duration_us = static_cast<std::uint32_t>(state.range(0));
    for (auto _ : state)
        Delay(duration_us);
}
BENCHMARK(WindowDelay)->Arg(0)->Arg(1000)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void WindowRetrace(benchmark::State& state)
{
    if (!Window()) {
        state.SkipWithError("no screen to open a window on");
        return;
    }
    for (auto _ : state)
        WaitRetrace();
}
BENCHMARK(WindowRetrace)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}

BENCHMARK_MAIN();
