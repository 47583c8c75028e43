// Seeking in the showcase's run: reaching the last frame before the end from the start, by
// replaying the script with presenting off, as a backward seek from anywhere does. Goal: under
// 50 ms. For comparison, a plain headless run of the whole script with nobody watching; and
// the same seeks with the inspector's pixel history kept on the way.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <random>

#include "alternating.h"
#include "kestova/platform/bios.h"
#include "kestova/platform/headless/headless_display.h"
#include "kestova/platform/host.h"
#include "kestova/player/study/pixel_history_p.h"
#include "kestova/player/run/seekable_display.h"
#include "kestova/player/run/virtual_player_output.h"
#include "showcase/showcase.h"

namespace {

using namespace kestova;
namespace history_p = player::history_p;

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
        player::VirtualPlayerOutput output;
        player::PlayerSettings settings;
        settings.start_frame = last;
        settings.paused = true;
        player::SeekableDisplay display(output, settings);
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
// frame compared with the one before) against the plain seek to the same frame of `body`, with
// `kernel` doing the comparisons.
void CompareReplays(benchmark::State& state, platform::Kernel kernel, std::function<void()> const& body, std::uint64_t frame)
{
    if (!history_p::Kernels().runs(kernel)) {
        state.SkipWithError("the processor lacks this kernel's instructions");
        return;
    }
    history_p::UseKernel(kernel);
    bool known = true;
    auto seek = [&](bool history) {
        player::VirtualPlayerOutput output;
        player::PlayerSettings settings;
        settings.start_frame = frame;
        settings.paused = true;
        settings.inspector = history;
        player::SeekableDisplay display(output, settings);
        output.on_idle([&] {
            if (display.position().frame != frame || (history && !display.inspect(0, 0)->history_known))
                known = false;
            return std::nullopt;
        });
        platform::InstallDisplay(display);
        benchmark::DoNotOptimize(display.run(body));
    };
    bench::CompareAlternately(state, [&] { seek(false); }, [&] { seek(true); }, 1);
    history_p::UseKernel(history_p::Kernels().widest());
    if (!known)
        state.SkipWithError("the seek landed elsewhere, or without its history");
    state.counters["frame"] = static_cast<double>(frame);
}

// The showcase's run, each kernel of the history (BM_LastWriterReplay_Portable, _Vector128, _Avx2,
// _Avx512). Goal: at most 5 times the plain seek. The argument is where the frame lies, in
// thousandths of the run.
template <platform::Kernel kKernel>
void BM_LastWriterReplay(benchmark::State& state)
{
    if (!EnterDataFolder(state))
        return;
    std::uint64_t const last = FrameCount() - 1; // the end frame
    CompareReplays(state, kKernel, showcase::RunShowcase, last * static_cast<std::uint64_t>(state.range(0)) / 1000);
}

void Fractions(benchmark::internal::Benchmark* b)
{
    b->Arg(100)->Arg(250)->Arg(500)->Arg(750)->Arg(1000)->Apply(bench::Compared)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_LastWriterReplay<platform::Kernel::Portable>)->Name("BM_LastWriterReplay_Portable")->Apply(Fractions);
BENCHMARK(BM_LastWriterReplay<platform::Kernel::Vector128>)->Name("BM_LastWriterReplay_Vector128")->Apply(Fractions);
BENCHMARK(BM_LastWriterReplay<platform::Kernel::Avx2>)->Name("BM_LastWriterReplay_Avx2")->Apply(Fractions);
BENCHMARK(BM_LastWriterReplay<platform::Kernel::Avx512>)->Name("BM_LastWriterReplay_Avx512")->Apply(Fractions);

// Generated runs of as many frames as the showcase's, one a refresh: the frames of the pixel
// history's tests (tests/player/pixel_history_test.cpp: 0 to 40 runs of 1 to 700 pixels
// in four colours a frame, argument 0), or the whole picture new each frame, every line changed
// (argument 1, the most the history has to do). The seek goes to the last frame.
constexpr std::uint64_t kGeneratedFrames = 4466;

void GeneratedRun(bool whole)
{
    auto& screen = platform::Screen();
    std::mt19937 random(7);
    for (std::uint64_t frame = 0; frame < kGeneratedFrames; ++frame) {
        if (whole) {
            for (std::size_t i = 0; i < kPictureBytes; ++i)
                screen[i] = static_cast<std::uint8_t>(i + frame);
        } else {
            int const runs = std::uniform_int_distribution<int>(0, 40)(random);
            for (int r = 0; r < runs; ++r) {
                std::size_t const at = std::uniform_int_distribution<std::size_t>(0, kPictureBytes - 1)(random);
                std::size_t const length = std::min<std::size_t>(kPictureBytes - at, std::uniform_int_distribution<std::size_t>(1, 700)(random));
                auto const color = static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 3)(random));
                std::fill_n(screen.begin() + static_cast<std::ptrdiff_t>(at), length, color);
            }
        }
        platform::Wait(14'268);
    }
}

template <platform::Kernel kKernel>
void BM_LastWriterReplayGenerated(benchmark::State& state)
{
    bool const whole = state.range(0) != 0;
    CompareReplays(state, kKernel, [whole] { GeneratedRun(whole); }, kGeneratedFrames - 1);
}

void Patterns(benchmark::internal::Benchmark* b)
{
    b->Arg(0)->Arg(1)->Apply(bench::Compared)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_LastWriterReplayGenerated<platform::Kernel::Portable>)->Name("BM_LastWriterReplayGenerated_Portable")->Apply(Patterns);
BENCHMARK(BM_LastWriterReplayGenerated<platform::Kernel::Vector128>)->Name("BM_LastWriterReplayGenerated_Vector128")->Apply(Patterns);
BENCHMARK(BM_LastWriterReplayGenerated<platform::Kernel::Avx2>)->Name("BM_LastWriterReplayGenerated_Avx2")->Apply(Patterns);
BENCHMARK(BM_LastWriterReplayGenerated<platform::Kernel::Avx512>)->Name("BM_LastWriterReplayGenerated_Avx512")->Apply(Patterns);

}

BENCHMARK_MAIN();
