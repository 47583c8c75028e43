// The recorder's GIF against the standard optimiser (gifsicle -O3) of the same file: smaller on
// the shipped data, on archives of other kinds of pictures run through the same script, and on
// the examples, at every output shape. Scaled shapes take a stretch of the script (slides,
// reveals and pushes) to keep the optimiser's time down. Each case prints its ratio
// (bench/gif_sizes.sh collects them).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <ostream>

#include "kestova/files/archive_writer.h"
#include "recorder_process.h"

namespace kestova::recorder {
namespace {

using namespace testing;

// Draws test pictures from small pixel functions, packs them with a palette into a temporary data
// directory, runs the recorder on it and compares the size of the GIF with what gifsicle makes of
// that GIF. A case without a prepare step reads the shipped data directory instead. The
// pseudo-random sets start from fixed seeds, so a case gets the same pictures on each run and a
// changed ratio comes from the encoder or the optimiser, not from the input.
class Random {
public:
    explicit Random(std::uint32_t seed)
        : m_state(seed)
    {
    }
    // Advances the state and returns 0 to n - 1; n must be positive. The shift drops the low eight
    // bits, which repeat after short periods in a generator of this kind and would show as
    // patterns under a small n.
    int below(int n) { return static_cast<int>(((m_state = m_state * 1664525u + 1013904223u) >> 8) % static_cast<std::uint32_t>(n)); }

private:
    std::uint32_t m_state;
};

using Pixel = std::function<std::uint8_t(int x, int y)>;

// Four header bytes, then the pixels row by row. The header holds width times 8 and height, low
// byte first: 320 x 200 gives 0, 10, 200, 0. `pixel` is called once per pixel in that order, which
// generators with state depend on.
std::vector<std::uint8_t> Block(int width, int height, Pixel const& pixel)
{
    std::vector<std::uint8_t> block { static_cast<std::uint8_t>((width * 8) & 0xFF), static_cast<std::uint8_t>((width * 8) >> 8),
        static_cast<std::uint8_t>(height & 0xFF), static_cast<std::uint8_t>(height >> 8) };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            block.push_back(pixel(x, y));
    return block;
}

// The script's six pictures: two backdrops and four figures (on colour 0, which is clear).
struct PictureSet {
    Pixel backdrop, scene, figure;
    std::function<std::vector<std::uint8_t>()> palette; // empty: the shipped one
};

// Returns void because ASSERT_TRUE can only leave a void function.
void WriteSet(TempDir const& dir, PictureSet const& set)
{
    constexpr int kFigureWidth = 96, kFigureHeight = 64;
    std::vector<ArchiveImage> images { { "one", Block(320, 200, set.backdrop) } };
    for (int pose = 0; pose < 4; ++pose)
        images.push_back({ "figure", Block(kFigureWidth, kFigureHeight, [&](int x, int y) {
            // An ellipse about 30 pixels to each side and 20 up and down, since dy is stretched by
            // 3/2. Each pose adds 2 to dy, so the shape moves up: in pose 3 its widest row is 28
            // instead of 32.
            int const dx = x - kFigureWidth / 2, dy = (y - kFigureHeight / 2) * 3 / 2 + pose * 2;
            return dx * dx + dy * dy < 900 ? set.figure(x, y) : std::uint8_t { 0 };
        }) });
    images.push_back({ "six", Block(320, 200, set.scene) });
    auto const archive = BuildArchive(images);
    ASSERT_TRUE(archive);
    WriteFile(dir / "KESTOVA.KVX", std::string(archive->begin(), archive->end()));
    if (set.palette) {
        auto const palette = set.palette();
        WriteFile(dir / "shade.ary", std::string(palette.begin(), palette.end()));
    } else {
        std::filesystem::copy_file(std::string(KESTOVA_DATA_DIR) + "/shade.ary", dir / "shade.ary");
    }
}

std::vector<std::uint8_t> RandomPalette(std::uint32_t seed)
{
    Random random(seed);
    std::vector<std::uint8_t> palette(768);
    for (auto& component : palette)
        component = static_cast<std::uint8_t>(random.below(64));
    return palette;
}

std::vector<std::uint8_t> RampPalette()
{
    std::vector<std::uint8_t> palette(768);
    for (int i = 0; i < 256; ++i) {
        palette[std::size_t(3 * i)] = static_cast<std::uint8_t>(i / 4);
        palette[std::size_t(3 * i + 1)] = static_cast<std::uint8_t>((i * 2) & 63);
        palette[std::size_t(3 * i + 2)] = static_cast<std::uint8_t>(63 - i / 4);
    }
    return palette;
}

// The three pixel functions share one generator through the pointer. With a copy in each, backdrop
// and scene would start from the same state and come out identical. Figures draw from 1 to 255,
// keeping clear 0 out of them.
PictureSet Noise()
{
    auto random = std::make_shared<Random>(7);
    Pixel const noise = [random](int, int) { return static_cast<std::uint8_t>(random->below(256)); };
    return { noise, noise, [random](int, int) { return static_cast<std::uint8_t>(1 + random->below(255)); }, [] { return RandomPalette(11); } };
}

// The divisors keep the results within a byte: x + 2y reaches 717, giving 254, and 3x + y reaches
// 1156, giving 255 - 254 = 1.
PictureSet Gradients()
{
    return { [](int x, int y) { return static_cast<std::uint8_t>((x + 2 * y) * 255 / 719); },
        [](int x, int y) { return static_cast<std::uint8_t>(255 - (3 * x + y) * 255 / 1159); },
        [](int x, int) { return static_cast<std::uint8_t>(1 + x * 2); }, RampPalette };
}

PictureSet FlatAreas()
{
    auto flat = [](std::uint32_t seed) {
        struct Rect {
            int left, top, width, height;
            std::uint8_t color;
        };
        Random random(seed);
        std::vector<Rect> rects;
        // Braces evaluate their members left to right, so the order of the draws, and with it the
        // picture, is fixed. A rectangle may reach past the screen edge; only its visible part is
        // ever asked for.
        for (int i = 0; i < 12; ++i)
            rects.push_back({ random.below(300), random.below(180), 20 + random.below(140), 10 + random.below(90), static_cast<std::uint8_t>(random.below(8) * 31) });
        return [rects](int x, int y) {
            std::uint8_t color = 200;
            // No early exit: where rectangles overlap, the last one wins.
            for (auto const& r : rects)
                if (x >= r.left && x < r.left + r.width && y >= r.top && y < r.top + r.height)
                    color = r.color;
            return color;
        };
    };
    return { flat(3), flat(5), [](int x, int y) { return static_cast<std::uint8_t>((x / 24 + y / 16) % 2 ? 9 : 17); }, [] { return RandomPalette(13); } };
}

PictureSet PixelArt()
{
    // 16 x 16 tiles of a few colours, a tile of its own every few places.
    auto tiles = [](int shift) {
        return [shift](int x, int y) {
            int const tile = ((x / 16) * 7 + (y / 16) * 3 + shift) % 5;
            int const u = x % 16, v = y % 16;
            // Every shade stays below 6, so the five tile kinds keep separate colours. At (36, 5)
            // with shift 0 the tile is 14 % 5 = 4, u = 4 and v = 5, the shade 20 % 3 = 2, and the
            // colour 100 + 24 + 2 = 126.
            int const shade = tile == 0 ? (u ^ v) & 4 : tile == 1 ? (u + v) % 6 : tile == 2 ? (u / 4 + v / 4) % 2 : tile == 3 ? (v < 8) : (u * v) % 3;
            return static_cast<std::uint8_t>(100 + tile * 6 + shade);
        };
    };
    return { tiles(0), tiles(2), [](int x, int y) { return static_cast<std::uint8_t>(1 + ((x / 4) ^ (y / 4)) % 4); }, [] { return RandomPalette(17); } };
}

PictureSet ColorCycling()
{
    // Stripes across the bands the transition tour recolours, under the shipped ramps.
    constexpr int kBands[] = { 32, 96, 192, 240, 224, 64 };
    auto stripes = [kBands](int turn) {
        // At (100, 50) with turn 0 the band is number 2 + 1 = 3, starting at 240, and the offset
        // (20 + 16) % 16 = 4, giving 244. Offsets stop at 15, so the highest band ends at 255.
        return [kBands, turn](int x, int y) { return static_cast<std::uint8_t>(kBands[(y / 25 + x / 80 + turn) % 6] + (x / 5 + y / 3) % 16); };
    };
    return { stripes(0), stripes(3), [](int x, int y) { return static_cast<std::uint8_t>(95 + (x + y) % 3); }, {} };
}

struct Case {
    char const* name;
    std::function<void(TempDir const&)> prepare; // empty: the shipped data
    char const* program;                         // nullptr: the showcase
    int scale;                                   // 0: native
};

// Only showcase runs at scale 2 or more are shortened; example programs run whole at every scale.
// Scale 0 leaves the option out, which is a different case from an explicit `--scale 1`.
std::string ArgumentsFor(Case const& c, TempDir const& data)
{
    std::string arguments = "-C " + Quote(c.prepare ? data.path().string() : std::string(KESTOVA_DATA_DIR));
    if (c.program)
        arguments += std::string(" --program ") + c.program + " --input " + Quote(std::string(EXAMPLES_INPUT_DIR) + "/" + c.program + ".txt");
    else if (c.scale >= 2)
        arguments += " --from SlideLeft --to PushRight";
    if (c.scale > 0)
        arguments += " --scale " + std::to_string(c.scale);
    return arguments;
}

// Found by googletest through the namespace of Case; without it a failing case would be listed as
// raw bytes.
void PrintTo(Case const& c, std::ostream* out) { *out << c.name << " at scale " << c.scale; }

class GifSize : public ::testing::TestWithParam<Case> { };

TEST_P(GifSize, IsNoLargerThanGifsicleO3MakesIt)
{
    Case const& c = GetParam();
    TempDir data, out;
    if (c.prepare)
        c.prepare(data);
    RecorderRun const run = RunRecorder(ArgumentsFor(c, data) + " --gif " + Quote(out / "run.gif"));
    ASSERT_EQ(run.exit_code, 0) << run.err;
    std::string const command = "gifsicle -O3 " + Quote(out / "run.gif") + " -o " + Quote(out / "run-O3.gif") + " 2>/dev/null";
    // A missing gifsicle fails the case rather than skipping it.
    ASSERT_EQ(std::system(command.c_str()), 0) << "cannot run gifsicle (tools/install-deps.sh installs it)";
    auto const ours = std::filesystem::file_size(out / "run.gif");
    auto const theirs = std::filesystem::file_size(out / "run-O3.gif");
    // Printed before the check, so a case that fails still reports its ratio; below 1 the
    // recorder's file is the smaller.
    std::printf("gif-size %s scale %d: recorder %llu bytes, gifsicle -O3 %llu bytes, ratio %.4f\n", c.name, c.scale,
        static_cast<unsigned long long>(ours), static_cast<unsigned long long>(theirs), static_cast<double>(ours) / static_cast<double>(theirs));
    EXPECT_LE(ours, theirs);
}

// Nine sets at four scales make 36 cases. The lambdas build their pictures only when a case runs,
// so each scale starts with fresh generators and sees the same set.
std::vector<Case> Cases()
{
    struct Set {
        char const* name;
        std::function<void(TempDir const&)> prepare;
        char const* program;
    };
    std::vector<Set> const sets {
        { "shipped", {}, nullptr },
        { "noise", [](TempDir const& d) { WriteSet(d, Noise()); }, nullptr },
        { "gradients", [](TempDir const& d) { WriteSet(d, Gradients()); }, nullptr },
        { "flat", [](TempDir const& d) { WriteSet(d, FlatAreas()); }, nullptr },
        { "pixelart", [](TempDir const& d) { WriteSet(d, PixelArt()); }, nullptr },
        { "cycling", [](TempDir const& d) { WriteSet(d, ColorCycling()); }, nullptr },
        { "hello", {}, "hello" },
        { "plasma", {}, "plasma" },
        { "figures", {}, "figures" },
    };
    std::vector<Case> cases;
    for (auto const& set : sets)
        for (int scale : { 0, 1, 2, 3 })
            cases.push_back({ set.name, set.prepare, set.program, scale });
    return cases;
}

// Names must be unique and hold only letters, digits and underscores, as in `noise_Native` or
// `noise_Scale2`.
INSTANTIATE_TEST_SUITE_P(Pictures, GifSize, ::testing::ValuesIn(Cases()), [](auto const& test) {
    return std::string(test.param.name) + "_" + (test.param.scale ? "Scale" + std::to_string(test.param.scale) : std::string("Native"));
});

}
}
