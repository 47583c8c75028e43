// Recording the whole run as a GIF, the recorder's way, against the plain way it replaced:
// giflib's own LZW over the smallest changed rectangle of each picture, no transparency. Both
// play the script on the headless display and write a file; each iteration times one of each,
// alternately, and reports the ratio of the two, so that load on the machine falls on both.
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "kestova/images/gif/held_picture.h"
#include "kestova/platform/headless/headless_display.h"
#include "kestova/platform/host.h"
#include "showcase/showcase.h"
#include "programs/showcase-record/gif_parts.h"
#include "programs/showcase-record/recording.h"

namespace {

using namespace kestova;
using namespace kestova::recorder;
using images::gif::ChangedBox;
using images::gif::FindChangedBox;
using images::gif::HeldPicture;

// The plain encoder: each picture's changed rectangle through giflib, the global colour table
// or a local one; pictures merged and boxed as the recorder's encoder does.
class PlainGif {
public:
    // Opens the file, replacing one of that name; no picture goes in until the first flush. The
    // version must be set by then, because giflib writes it in the header with the screen
    // descriptor, and the graphics control blocks need GIF89a.
    explicit PlainGif(std::string const& path)
    {
        int code = 0;
        m_gif = EGifOpenFileName(path.c_str(), false, &code);
        EGifSetGifVersion(m_gif, true);
    }
    // Closing writes the GIF's trailer but not a picture still held, so the caller flushes first.
    ~PlainGif()
    {
        int code = 0;
        EGifCloseFile(m_gif, &code);
    }

    void add(Picture const& picture, std::int64_t delay_cs)
    {
        // Encoding happens in the callback, which writes the picture held so far; the newest stays
        // in m_held until a later flush.
        m_held.add(picture, delay_cs, [&] { flush(); });
    }

    void flush()
    {
        if (!m_held)
            return;
        auto const colors = WidenColorTable(m_held->colors_vga6);
        GifColorType entries[256];
        for (int i = 0; i < 256; ++i)
            entries[i] = { colors[3 * i], colors[3 * i + 1], colors[3 * i + 2] };
        ColorMapObject* map = GifMakeMapObject(256, entries);
        // The edges are inclusive, hence the + 1 in sizes below: left 10 and right 19 make a width
        // of 10. The first picture keeps these full bounds, as there is no canvas to compare with
        // yet.
        int left = 0, top = 0, right = kWidth - 1, bottom = kHeight - 1;
        if (!m_started) {
            m_global = colors;
            EGifPutScreenDesc(m_gif, kWidth, kHeight, 8, 0, map);
            m_started = true;
        } else {
            ChangedBox const box = FindChangedBox(*m_canvas, m_held.colors());
            left = box.left, top = box.top, right = box.right, bottom = box.bottom;
            // An empty box means nothing visible changed; a single pixel at the top left is still
            // written, so that the picture's delay is kept.
            if (right < left)
                left = top = right = bottom = 0;
        }
        GraphicsControlBlock control {};
        // Each box is drawn over what earlier ones left, so the old picture must stay in place.
        control.DisposalMode = DISPOSE_DO_NOT;
        control.DelayTime = static_cast<int>(m_held.delay_cs());
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        // A graphics control block applies to the image that follows it, so it goes before the
        // image descriptor.
        EGifPutExtension(m_gif, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension);
        // The previous picture's local table may still hang on the file object; it is freed and
        // cleared so that none carries over to a picture using the global table.
        if (m_gif->Image.ColorMap) {
            GifFreeMapObject(m_gif->Image.ColorMap);
            m_gif->Image.ColorMap = nullptr;
        }
        EGifPutImageDesc(m_gif, left, top, right - left + 1, bottom - top + 1, false, colors != m_global ? map : nullptr);
        std::vector<GifPixelType> row(std::size_t(right - left + 1));
        for (int y = top; y <= bottom; ++y) {
            // EGifPutLine takes a writable pointer, so it gets a copy of the row and the held
            // screen stays untouched.
            std::copy_n(&m_held->screen[PixelOffset(left, y)], row.size(), row.begin());
            EGifPutLine(m_gif, row.data(), static_cast<int>(row.size()));
        }
        // giflib made its own copies of the table, so this one is freed on every flush.
        GifFreeMapObject(map);
        // Brings m_canvas up to the picture just written, against which the next flush measures
        // its box.
        m_held.written(m_canvas);
    }

private:
    GifFileType* m_gif;
    HeldPicture m_held;
    std::unique_ptr<VisibleColors> m_canvas = std::make_unique<VisibleColors>();
    // The first picture's colours, set once; later pictures with other colours carry a local
    // table.
    ColorTableRgb8 m_global {};
    bool m_started { false };
};

void RecordPlainly(std::string const& path)
{
    // Opened before the folder changes, so a relative path still refers to the caller's folder.
    PlainGif gif(path);
    GifTimeline timeline([&](Picture const& picture, std::int64_t delay_cs) { gif.add(picture, delay_cs); });
    int const back = ::open(".", O_RDONLY | O_DIRECTORY);
    if (::chdir(KESTOVA_DATA_DIR) != 0)
        return;
    {
        platform::HeadlessDisplay display;
        display.add_observer([&](platform::Frame const& frame) { timeline.add(Picture::Of(frame), FrameDuration(frame)); });
        platform::InstallDisplay(display);
        platform::RunProgram(showcase::RunShowcase);
        // The display above dies with this block; the static one outlives it, so the installed
        // display stays valid.
        static platform::HeadlessDisplay idle;
        platform::InstallDisplay(idle);
    }
    [[maybe_unused]] int const ignored = ::fchdir(back);
    ::close(back);
    // The timeline finishes first, as it may still pass a picture to the encoder; the flush then
    // writes the last one held.
    timeline.finish();
    gif.flush();
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The benchmark's own time covers both recordings together; the counters separate them. A ratio
// below 1 means the recorder was faster: 3 s against 6 s gives 0.5.
void BM_WholeRunGif(benchmark::State& state)
{
    auto const folder = std::filesystem::temp_directory_path();
    std::string const ours = (folder / "recorder-bench.gif").string();
    std::string const plain = (folder / "recorder-bench-plain.gif").string();
    double ours_seconds = 0, plain_seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        RecordOptions options;
        options.directory = KESTOVA_DATA_DIR;
        options.gif_path = ours;
        RecordResult result;
        std::string error;
        if (!Record(options, result, error))
            state.SkipWithError(error.c_str());
        ours_seconds += Seconds(start);
        start = std::chrono::steady_clock::now();
        RecordPlainly(plain);
        plain_seconds += Seconds(start);
    }
    state.counters["seconds"] = ours_seconds / double(state.iterations());
    state.counters["plain_seconds"] = plain_seconds / double(state.iterations());
    state.counters["ratio"] = ours_seconds / plain_seconds;
    // Both files are written anew in each iteration, so the sizes are those of the last one, read
    // before the files are removed.
    state.counters["bytes"] = double(std::filesystem::file_size(ours));
    state.counters["plain_bytes"] = double(std::filesystem::file_size(plain));
    std::filesystem::remove(ours);
    std::filesystem::remove(plain);
}
BENCHMARK(BM_WholeRunGif)->Iterations(2)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
