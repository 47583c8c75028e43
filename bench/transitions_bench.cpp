// One step of each transition that makes no pause (pushes, reveals, slides, shakes), timed
// alternately with the yardstick memmove(screen, screen + 640, 63360): the move of a vertical
// push's first step with nothing else. Each iteration restores the old picture (not timed),
// runs the whole transition on a headless display, then makes as many yardstick moves as the
// transition presented frames. Besides the counters of bench/alternating.h (ratio: the mean
// step over the yardstick), worst_step_ratio is the slowest step over the yardstick: each step,
// by its place in the transition, is taken at its median over the iterations (so a step that
// an interruption happened to hit does not count), and the slowest of those medians is
// reported. The display's observer reads the clock at every frame, and
// the yardstick's loop reads it as often, so both carry the same cost. The display and the
// pages are made as the program makes its own, with std::make_unique.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/alternating.h"
#include "kestova/pages/geometry.h"
#include "kestova/platform/headless/headless_display.h"
#include "kestova/transitions/scroll.h"
#include "kestova/transitions/shake.h"
#include "kestova/transitions/slide.h"

namespace {

using kestova::Page;
using kestova::bench::Clock;
using kestova::bench::SecondsSince;

std::unique_ptr<Page> MakePage(std::uint8_t seed)
{
    auto page = std::make_unique<Page>();
    for (std::size_t i = 0; i < page->size(); ++i)
        (*page)[i] = static_cast<std::uint8_t>(i * 7 + seed);
    return page;
}

constexpr std::size_t kYardstickFrom = 640;
constexpr std::size_t kYardstickBytes = kestova::kPictureBytes - kYardstickFrom;

void Yardstick(kestova::platform::ScreenBuffer& screen)
{
    std::memmove(screen.data(), screen.data() + kYardstickFrom, kYardstickBytes);
    benchmark::ClobberMemory();
}

template <void (*Run)(Page const&)>
void BM_Step(benchmark::State& state)
{
    auto const owned_display = std::make_unique<kestova::platform::HeadlessDisplay>();
    auto& display = *owned_display;
    kestova::platform::InstallDisplay(display);
    auto const old = MakePage(1);
    auto const page = MakePage(2);

    // The number of frames, from one run that is not timed.
    display.screen() = *old;
    Run(*page);
    auto const frames = static_cast<std::size_t>(display.step_count());

    std::vector<Clock::time_point> stamps(frames);
    std::size_t next = 0;
    display.add_observer([&](kestova::platform::Frame const&) {
        if (next < stamps.size())
            stamps[next++] = Clock::now();
    });
    std::vector<std::vector<float>> step_seconds(frames);

    kestova::bench::Alternation sums;
    Clock::time_point anchor_stamp;
    bool anchor_first = true;
    for (auto _ : state) {
        display.screen() = *old;
        next = 0;
        auto const run = [&] {
            auto const start = Clock::now();
            Run(*page);
            benchmark::ClobberMemory();
            double const seconds = SecondsSince(start);
            for (std::size_t i = 0; i < frames; ++i)
                step_seconds[i].push_back(std::chrono::duration<float>(stamps[i] - (i == 0 ? start : stamps[i - 1])).count());
            return seconds;
        };
        auto const anchor = [&] {
            auto const start = Clock::now();
            for (std::size_t i = 0; i < frames; ++i) {
                Yardstick(display.screen());
                anchor_stamp = Clock::now();
            }
            return SecondsSince(start);
        };
        double routine_seconds = 0;
        if (anchor_first) {
            sums.anchor_seconds += anchor();
            routine_seconds = run();
        } else {
            routine_seconds = run();
            sums.anchor_seconds += anchor();
        }
        anchor_first = !anchor_first;
        sums.routine_seconds += routine_seconds;
        state.SetIterationTime(routine_seconds);
    }
    if (state.iterations() == 0)
        return;
    auto const iterations = static_cast<double>(state.iterations());
    sums.routine_calls = sums.anchor_calls = iterations * static_cast<double>(frames);
    sums.Report(state);
    if (sums.anchor_seconds > 0) {
        double const anchor_step = sums.anchor_seconds / sums.anchor_calls;
        double worst = 0;
        for (auto& samples : step_seconds) {
            auto const middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
            std::nth_element(samples.begin(), middle, samples.end());
            worst = std::max(worst, static_cast<double>(*middle));
        }
        state.counters["worst_step_ratio"] = worst / anchor_step;
    }
    state.counters["frames"] = static_cast<double>(frames);
    benchmark::DoNotOptimize(anchor_stamp);
}

void ShakeVertical15(Page const& page) { kestova::ShakeVertical(page, 15); }
void ShakeHorizontal15(Page const& page) { kestova::ShakeHorizontal(page, 15); }

using kestova::bench::Compared;

BENCHMARK(BM_Step<kestova::PushUp>)->Name("PushUp")->Apply(Compared);
BENCHMARK(BM_Step<kestova::PushDown>)->Name("PushDown")->Apply(Compared);
BENCHMARK(BM_Step<kestova::PushLeft>)->Name("PushLeft")->Apply(Compared);
BENCHMARK(BM_Step<kestova::PushRight>)->Name("PushRight")->Apply(Compared);
BENCHMARK(BM_Step<kestova::RevealUp>)->Name("RevealUp")->Apply(Compared);
BENCHMARK(BM_Step<kestova::RevealDown>)->Name("RevealDown")->Apply(Compared);
BENCHMARK(BM_Step<kestova::RevealLeft>)->Name("RevealLeft")->Apply(Compared);
BENCHMARK(BM_Step<kestova::RevealRight>)->Name("RevealRight")->Apply(Compared);
BENCHMARK(BM_Step<kestova::SlideUp>)->Name("SlideUp")->Apply(Compared);
BENCHMARK(BM_Step<kestova::SlideDown>)->Name("SlideDown")->Apply(Compared);
BENCHMARK(BM_Step<kestova::SlideLeft>)->Name("SlideLeft")->Apply(Compared);
BENCHMARK(BM_Step<kestova::SlideRight>)->Name("SlideRight")->Apply(Compared);
BENCHMARK(BM_Step<ShakeVertical15>)->Name("ShakeVertical15")->Apply(Compared);
BENCHMARK(BM_Step<ShakeHorizontal15>)->Name("ShakeHorizontal15")->Apply(Compared);

}

BENCHMARK_MAIN();
