// The inspector's replay on a web page: reaching the end frame of the showcase's run with the
// pixel history kept, against the plain seek to it, with each kernel of the history this build
// has, alternately in every round as bench/alternating.h does natively. Run by bench/web/run.sh
// in headless Chromium; the figures go to the page (Module.onSeekResults).
#include <emscripten.h>

#include <algorithm>
#include <vector>

#include "kestova/platform/headless/headless_display.h"
#include "kestova/platform/host.h"
#include "kestova/player/study/pixel_history_p.h"
#include "kestova/player/run/seekable_display.h"
#include "kestova/player/run/virtual_player_output.h"
#include "showcase/showcase.h"

namespace {

using namespace kestova;
using namespace kestova::platform;
using namespace kestova::player;

constexpr int kRounds = 9;

// clang-format off
EM_JS(void, kestova_seek_result, (char const* kernel, double replay_ms, double seek_ms, double ratio, double ratio_min, double ratio_max), {
    (Module.seekResults = Module.seekResults || []).push({ kernel: UTF8ToString(kernel), replayMs: replay_ms, seekMs: seek_ms,
        ratio: ratio, ratioMin: ratio_min, ratioMax: ratio_max });
});
EM_JS(void, kestova_seek_done, (), {
    if (Module.onSeekResults)
        Module.onSeekResults(Module.seekResults);
});
// clang-format on

std::uint64_t FrameCount()
{
    HeadlessDisplay display;
    InstallDisplay(display);
    RunProgram(showcase::RunShowcase);
    return display.position().frame;
}

// Milliseconds taken by a seek to `frame`, with the pixel history kept or not.
double Seek(std::uint64_t frame, bool history)
{
    VirtualPlayerOutput output;
    PlayerSettings settings;
    settings.start_frame = frame;
    settings.paused = true;
    settings.inspector = history;
    SeekableDisplay display(output, settings);
    output.on_idle([] { return std::nullopt; });
    InstallDisplay(display);
    double const start = emscripten_get_now();
    display.run(showcase::RunShowcase);
    return emscripten_get_now() - start;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}

int main()
{
    std::uint64_t const end = FrameCount() - 1;
    for (platform::Kernel const kernel : history_p::Kernels().available()) {
        history_p::UseKernel(kernel);
        Seek(end, true);
        Seek(end, false);
        std::vector<double> replays, seeks, ratios;
        for (int round = 0; round < kRounds; ++round) {
            double const first = Seek(end, round % 2 != 0);
            double const second = Seek(end, round % 2 == 0);
            double const replay = round % 2 != 0 ? first : second;
            double const seek = round % 2 != 0 ? second : first;
            replays.push_back(replay);
            seeks.push_back(seek);
            ratios.push_back(replay / seek);
        }
        kestova_seek_result(platform::KernelName(kernel), Median(replays), Median(seeks), Median(ratios),
            *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
    }
    kestova_seek_done();
    return 0;
}
