// Presenting one frame on a web page: the picture converted through the colour table into RGBA
// (the window's widening) and put on the canvas, as the browser's displays do, against the
// conversion alone. Run by bench/web/run.sh in headless Chromium; the figures go to the page
// (Module.onBenchResults) as the median of several rounds, in microseconds a frame.
#include <emscripten.h>

#include <algorithm>
#include <vector>

#include "kestova/platform/browser/browser_page.h"
#include "kestova/platform/headless/headless_display.h"
#include "kestova/platform/presenting/indexed_to_argb.h"

namespace {

using namespace kestova;
using namespace kestova::platform;

constexpr int kRounds = 7;
// Where the conversion alone is read back, so it is not folded away.
volatile std::uint32_t g_sink = 0;
constexpr int kFramesPerRound = 500;

// clang-format off
EM_JS(void, kestova_bench_result, (char const* name, double median_us, double best_us), {
    (Module.benchResults = Module.benchResults || []).push({ name: UTF8ToString(name), medianUs: median_us, bestUs: best_us });
});
EM_JS(void, kestova_bench_done, (), {
    if (Module.onBenchResults)
        Module.onBenchResults(Module.benchResults);
});
// clang-format on

template <typename Frame>
void Measure(char const* name, Frame frame)
{
    for (int i = 0; i < 50; ++i)
        frame(i);
    std::vector<double> rounds;
    for (int round = 0; round < kRounds; ++round) {
        double const start = emscripten_get_now();
        for (int i = 0; i < kFramesPerRound; ++i)
            frame(i);
        rounds.push_back((emscripten_get_now() - start) * 1000 / kFramesPerRound);
    }
    std::sort(rounds.begin(), rounds.end());
    kestova_bench_result(name, rounds[rounds.size() / 2], rounds.front());
}

}

int main()
{
    HeadlessDisplay display;
    display.set_mode_13h();
    for (std::size_t i = 0; i < display.screen().size(); ++i)
        display.screen()[i] = static_cast<std::uint8_t>(i * 7 + i / 320);
    CanvasPicture picture;
    Measure("present, colour table unchanged", [&](int) { picture.put(display); });
    Measure("present, a new colour table each frame", [&](int i) {
        display.set_color(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), 0, 63);
        picture.put(display);
    });
    std::vector<std::uint32_t> pixels(kPictureBytes);
    ArgbTable const table = BuildRgbaTable(display.colors_vga6());
    Measure("conversion alone (IndexedToArgb)", [&](int i) {
        IndexedToArgb(display.screen(), table, pixels.data(), kRowBytes * 4);
        g_sink = pixels[static_cast<std::size_t>(i) % pixels.size()];
    });
    kestova_bench_done();
    return 0;
}
