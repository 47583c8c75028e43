// The cost of one step of each unpaced family beside a memmove of the whole screen. A step
// should cost no more than two such moves. Each benchmark runs a whole transition on a
// headless display with no observers and reports the time per announced frame ("per_step").
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "pages/geometry.h"
#include "platform/headless_display.h"
#include "transitions/scroll.h"
#include "transitions/shake.h"
#include "transitions/slide.h"

namespace {

using kestova::Page;

Page MakePage(std::uint8_t seed)
{
    Page page {};
    for (std::size_t i = 0; i < page.size(); ++i)
        page[i] = static_cast<std::uint8_t>(i * 7 + seed);
    return page;
}

// The yardstick: memmove of the 64000 bytes of a page onto the screen.
void BM_MemmoveScreen(benchmark::State& state)
{
    kestova::platform::HeadlessDisplay display;
    Page const page = MakePage(1);
    for (auto _ : state) {
        std::memmove(display.screen().data(), page.data(), kestova::kPictureBytes);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemmoveScreen);

template <void (*Run)(Page const&)>
void BM_Transition(benchmark::State& state)
{
    kestova::platform::HeadlessDisplay display;
    kestova::platform::InstallDisplay(display);
    Page const old = MakePage(1);
    Page const page = MakePage(2);
    std::uint64_t const before = display.step_count();
    for (auto _ : state) {
        state.PauseTiming();
        display.screen() = old;
        state.ResumeTiming();
        Run(page);
        benchmark::ClobberMemory();
    }
    auto const steps_per_run = static_cast<double>(display.step_count() - before) / static_cast<double>(state.iterations());
    state.counters["per_step"] = benchmark::Counter(steps_per_run, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void ShakeVertical15(Page const& page) { kestova::ShakeVertical(page, 15); }
void ShakeHorizontal15(Page const& page) { kestova::ShakeHorizontal(page, 15); }

BENCHMARK(BM_Transition<kestova::PushUp>)->Name("PushUp");
BENCHMARK(BM_Transition<kestova::PushLeft>)->Name("PushLeft");
BENCHMARK(BM_Transition<kestova::RevealUp>)->Name("RevealUp");
BENCHMARK(BM_Transition<kestova::RevealLeft>)->Name("RevealLeft");
BENCHMARK(BM_Transition<kestova::SlideUp>)->Name("SlideUp");
BENCHMARK(BM_Transition<kestova::SlideLeft>)->Name("SlideLeft");
BENCHMARK(BM_Transition<ShakeVertical15>)->Name("ShakeVertical15");
BENCHMARK(BM_Transition<ShakeHorizontal15>)->Name("ShakeHorizontal15");

}

BENCHMARK_MAIN();
