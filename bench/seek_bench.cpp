// Seeking in the showcase's run: reaching the last frame before the end from the start, by
// replaying the script with presenting off, as a backward seek from anywhere does. Goal: under
// 50 ms. For comparison, a plain headless run of the whole script with nobody watching; and
// the same seeks with the inspector's pixel history kept on the way.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>

#include "alternating.h"
#include "kestova/platform/headless_display.h"
#include "kestova/platform/host.h"
#include "kestova/platform/player/pixel_history_p.h"
#include "kestova/platform/player/seekable_display.h"
#include "kestova/platform/player/virtual_player_output.h"
#include "showcase/showcase.h"

namespace {

using namespace kestova;
namespace history_p = platform::history_p;

// The data files are looked for in the current folder.
bool EnterDataFolder(benchmark::State& state)
{
    if (::chdir(KESTOVA_DATA_DIR) != 0) {
        state.SkipWithError("no data folder " KESTOVA_DATA_DIR);
        return false;
    }
    return true;
}

std::uint64_t FrameCount()
{
    platform::HeadlessDisplay display;
    platform::InstallDisplay(display);
    platform::RunProgram(showcase::RunShowcase);
    return display.position().frame;
}

void BM_SeekToLastFrame(benchmark::State& state)
{
    if (!EnterDataFolder(state))
        return;
    std::uint64_t const last = FrameCount() - 2; // the frame before the end frame
    std::uint64_t landed = 0;
    for (auto _ : state) {
        platform::VirtualPlayerOutput output;
        platform::PlayerSettings settings;
        settings.start_frame = last;
        settings.paused = true;
        platform::SeekableDisplay display(output, settings);
        // Paused on the frame sought, the run is told to quit.
        output.on_idle([&] {
            landed = display.position().frame;
            return std::nullopt;
        });
        platform::InstallDisplay(display);
        benchmark::DoNotOptimize(display.run(showcase::RunShowcase));
    }
    if (landed != last)
        state.SkipWithError("the seek landed elsewhere");
    state.counters["frame"] = static_cast<double>(last);
}
BENCHMARK(BM_SeekToLastFrame)->Unit(benchmark::kMillisecond);

void BM_HeadlessRun(benchmark::State& state)
{
    if (!EnterDataFolder(state))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(FrameCount());
}
BENCHMARK(BM_HeadlessRun)->Unit(benchmark::kMillisecond);

// The inspector's replay: reaching a frame with the pixel history kept from the start (every
// frame compared with the one before) against the plain seek to the same frame, with each kernel
// of the history (BM_LastWriterReplay_Portable, _Vector128, _Avx2, _Avx512). Goal: at most 5 times the plain
// seek. The argument is where the frame lies, in thousandths of the run.
void LastWriterReplay(benchmark::State& state, history_p::Kernel kernel)
{
    auto const kernels = history_p::AvailableKernels();
    if (std::find(kernels.begin(), kernels.end(), kernel) == kernels.end()) {
        state.SkipWithError("the processor lacks this kernel's instructions");
        return;
    }
    if (!EnterDataFolder(state))
        return;
    history_p::UseKernel(kernel);
    std::uint64_t const last = FrameCount() - 1; // the end frame
    std::uint64_t const frame = last * static_cast<std::uint64_t>(state.range(0)) / 1000;
    bool known = true;
    auto seek = [&](bool history) {
        platform::VirtualPlayerOutput output;
        platform::PlayerSettings settings;
        settings.start_frame = frame;
        settings.paused = true;
        settings.inspector = history;
        platform::SeekableDisplay display(output, settings);
        output.on_idle([&] {
            if (display.position().frame != frame || (history && !display.inspect(0, 0)->history_known))
                known = false;
            return std::nullopt;
        });
        platform::InstallDisplay(display);
        benchmark::DoNotOptimize(display.run(showcase::RunShowcase));
    };
    bench::CompareAlternately(state, [&] { seek(false); }, [&] { seek(true); }, 1);
    history_p::UseKernel(kernels.back());
    if (!known)
        state.SkipWithError("the seek landed elsewhere, or without its history");
    state.counters["frame"] = static_cast<double>(frame);
}

template <history_p::Kernel kKernel>
void BM_LastWriterReplay(benchmark::State& state)
{
    LastWriterReplay(state, kKernel);
}

void Fractions(benchmark::internal::Benchmark* b)
{
    b->Arg(100)->Arg(250)->Arg(500)->Arg(750)->Arg(1000)->Apply(bench::Compared)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_LastWriterReplay<history_p::Kernel::Portable>)->Name("BM_LastWriterReplay_Portable")->Apply(Fractions);
BENCHMARK(BM_LastWriterReplay<history_p::Kernel::Vector128>)->Name("BM_LastWriterReplay_Vector128")->Apply(Fractions);
BENCHMARK(BM_LastWriterReplay<history_p::Kernel::Avx2>)->Name("BM_LastWriterReplay_Avx2")->Apply(Fractions);
BENCHMARK(BM_LastWriterReplay<history_p::Kernel::Avx512>)->Name("BM_LastWriterReplay_Avx512")->Apply(Fractions);

}

BENCHMARK_MAIN();
