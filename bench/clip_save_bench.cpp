// Saving what plays (Shift+S) as a GIF, for the longest stretch of the showcase a save can take
// (the last phase, 899 frames, saved from the run's last frame) and a short one (a shake, 31
// frames). The player streams the clip into the GIF as it plays the run again; for comparison,
// the same GIF made the way it was made before, from every frame of the clip kept in memory and
// written to memory; and the run played to the last frame with no save, the base every process
// needs. Each reports peak_rss_mb, the process's peak resident memory after it: run each alone
// (bench/clip_memory.sh does, and sets the figures side by side).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <memory>
#include <utility>
#include <vector>

#include "kestova/images/byte_sink.h"
#include "kestova/player/saves/clip_gif.h"
#include "kestova/platform/headless/headless_display.h"
#include "kestova/platform/host.h"
#include "kestova/player/run/seekable_display.h"
#include "kestova/player/run/virtual_player_output.h"
#include "showcase/showcase.h"

namespace {

using namespace kestova;

bool EnterDataFolder(benchmark::State& state)
{
    if (::chdir(KESTOVA_DATA_DIR) != 0) {
        state.SkipWithError("no data folder " KESTOVA_DATA_DIR);
        return false;
    }
    return true;
}

// The frame after the first marker `name`; without a name, the last frame before the end frame.
std::uint64_t FrameToSaveFrom(char const* name)
{
    platform::HeadlessDisplay display;
    platform::InstallDisplay(display);
    platform::RunProgram(showcase::RunShowcase);
    for (auto const& marker : display.markers())
        if (name && marker.name == name)
            return marker.at.frame + 1;
    return display.position().frame - 2;
}

// Bytes that go on as they are written, as to a file (the window) or to the page's script.
class CountingSink final : public ByteSink {
public:
    bool write(void const*, std::size_t size) override
    {
        bytes += size;
        return true;
    }
    std::string const& error() const override { return m_error; }
    std::size_t bytes = 0;

private:
    std::string m_error;
};

struct Outcome {
    std::size_t frames = 0;
    std::size_t gif_bytes = 0;
    bool ok = false;
};

// The player's way: each frame into the GIF as the run plays it.
class StreamedClip final : public player::ClipWriter {
public:
    explicit StreamedClip(Outcome& outcome)
        : m_outcome(outcome)
    {
    }
    int passes() const override { return player::ClipGif::kPasses; }
    bool frame(int pass, player::SavedFrame const& frame) override
    {
        m_outcome.frames += pass == 1;
        return m_gif.frame(pass, frame);
    }
    std::string finish() override
    {
        std::string error;
        m_outcome.ok = m_gif.finish(error);
        m_outcome.gif_bytes = m_sink.bytes;
        return error;
    }

private:
    Outcome& m_outcome;
    CountingSink m_sink;
    player::ClipGif m_gif { m_sink };
};

// The way before: every frame kept, then the GIF made from them in memory.
class WholeClip final : public player::ClipWriter {
public:
    explicit WholeClip(Outcome& outcome)
        : m_outcome(outcome)
    {
    }
    int passes() const override { return 1; }
    bool frame(int, player::SavedFrame const& frame) override
    {
        m_frames.push_back(frame);
        return true;
    }
    std::string finish() override
    {
        MemorySink out;
        player::ClipGif gif(out);
        for (int pass = 0; pass < player::ClipGif::kPasses; ++pass)
            for (auto const& frame : m_frames)
                gif.frame(pass, frame);
        std::string error;
        m_outcome.ok = gif.finish(error);
        m_outcome.frames = m_frames.size();
        m_outcome.gif_bytes = out.bytes().size();
        return error;
    }

private:
    Outcome& m_outcome;
    std::vector<player::SavedFrame> m_frames;
};

double PeakMegabytes()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

enum class Way { None, Streamed, Whole };

void SaveSpan(benchmark::State& state, Way way, char const* marker = nullptr)
{
    if (!EnterDataFolder(state))
        return;
    std::uint64_t const last = FrameToSaveFrom(marker);
    Outcome outcome;
    for (auto _ : state) {
        outcome = {};
        player::VirtualPlayerOutput output;
        player::PlayerSettings settings;
        settings.start_frame = last;
        settings.paused = true;
        settings.save_clip = [&](player::SavedClip const&) -> std::unique_ptr<player::ClipWriter> {
            if (way == Way::Streamed)
                return std::make_unique<StreamedClip>(outcome);
            return std::make_unique<WholeClip>(outcome);
        };
        player::SeekableDisplay display(output, settings);
        bool asked = way == Way::None;
        output.on_idle([&]() -> std::optional<player::PlayerCommand> {
            if (std::exchange(asked, true))
                return std::nullopt;
            return player::PlayerCommand { player::PlayerAction::SaveClip };
        });
        platform::InstallDisplay(display);
        benchmark::DoNotOptimize(display.run(showcase::RunShowcase));
    }
    static platform::HeadlessDisplay idle;
    platform::InstallDisplay(idle);
    if (way != Way::None && !outcome.ok)
        state.SkipWithError("the clip was not saved");
    state.counters["frames"] = static_cast<double>(outcome.frames);
    state.counters["gif_bytes"] = static_cast<double>(outcome.gif_bytes);
    state.counters["peak_rss_mb"] = PeakMegabytes();
}

void BM_PlayToLastFrame(benchmark::State& state) { SaveSpan(state, Way::None); }
void BM_SaveLastPhaseStreamed(benchmark::State& state) { SaveSpan(state, Way::Streamed); }
void BM_SaveLastPhaseKeptWhole(benchmark::State& state) { SaveSpan(state, Way::Whole); }
void BM_SaveShakeStreamed(benchmark::State& state) { SaveSpan(state, Way::Streamed, "ShakeVertical"); }
void BM_SaveShakeKeptWhole(benchmark::State& state) { SaveSpan(state, Way::Whole, "ShakeVertical"); }

}

BENCHMARK(BM_PlayToLastFrame)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveLastPhaseStreamed)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveLastPhaseKeptWhole)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveShakeStreamed)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveShakeKeptWhole)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
