// The shipped KESTOVA.KVX and shade.ary: the shapes and colours the showcase's scenes rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kestova/files/file_access.h"
#include "kestova/files/read_image.h"
#include "kestova/pages/color_substitution.h"
#include "kestova/pages/geometry.h"
#include "kestova/pages/location.h"

namespace kestova {
namespace {

std::string const kDataDir = KESTOVA_DATA_DIR;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    // Pixels lie row after row with no gap, so in a picture 50 wide (3, 2) is pixel 103. Nothing
    // is checked here: x must be below width, y below height, and pixels must be full.
    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

struct Rgb {
    int r, g, b;
};

// The squared distance, with no root taken, so limits are written as squares too: at least 15 * 15
// means 15 or more steps apart.
int distance2(Rgb a, Rgb b) { return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b); }
// The weights add up to 100, so with 6-bit components the result runs from 0 to 6300, and a
// difference of 2000 equals 20 grey levels out of 63.
int luma(Rgb c) { return 30 * c.r + 59 * c.g + 11 * c.b; }

class ShippedData : public ::testing::Test {
protected:
    // Runs once for the suite and fills the shared statics, which the tests then just read. If the
    // data file does not open, the assertion returns early and leaves pictures and palette empty,
    // so tests must check sizes before indexing.
    static void SetUpTestSuite()
    {
        std::string const path = kDataDir + "/KESTOVA.KVX";
        std::vector<std::uint8_t> name(path.begin(), path.end());
        name.push_back(0);
        std::uint16_t handle = 0;
        std::uint32_t size = 0;
        FileOpen(ConstByteLocation { name }, handle, size);
        ASSERT_NE(handle, 0) << path;
        for (std::uint16_t n = 1; n <= 6; ++n) {
            std::vector<std::uint16_t> array(2, 0);
            ReadImage(array, handle, n);
            auto const bytes = BytesOf(array);
            Picture p;
            if (bytes.size() >= 4) {
                // The header is little-endian and gives the width in bits: bytes 0 and 10 make
                // 2560, and 2560 >> 3 is 320 pixels.
                p.width = (bytes[0] | bytes[1] << 8) >> 3;
                p.height = bytes[2] | bytes[3] << 8;
                // Records come back in whole words, so bytes past width * height are padding and
                // are dropped. A record that is too short keeps the pixels it has, and the size
                // checks in the tests then catch it.
                auto const count = std::min(bytes.size() - 4, static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height));
                p.pixels.assign(bytes.begin() + 4, bytes.begin() + 4 + static_cast<std::ptrdiff_t>(count));
            }
            images()[n - 1] = std::move(p);
        }
        FileClose(handle);

        std::ifstream file(kDataDir + "/shade.ary", std::ios::binary);
        palette().assign(std::istreambuf_iterator<char>(file), {});
    }

    static std::array<Picture, 6>& images()
    {
        static std::array<Picture, 6> shared;
        return shared;
    }
    static std::vector<std::uint8_t>& palette()
    {
        static std::vector<std::uint8_t> shared;
        return shared;
    }

    static Picture const& image(int n) { return images()[static_cast<std::size_t>(n - 1)]; }
    // Three bytes per entry: entry 75 starts at byte 225. The palette must already be known to
    // hold 768 bytes, as there is no check here.
    static Rgb color(int index)
    {
        auto const i = static_cast<std::size_t>(index) * 3;
        return { palette()[i], palette()[i + 1], palette()[i + 2] };
    }
    static Page page(int n)
    {
        Page p {};
        std::copy(image(n).pixels.begin(), image(n).pixels.end(), p.begin());
        return p;
    }
};

TEST_F(ShippedData, FullScreenPicturesAreWholePages)
{
    for (int n : { 1, 6 }) {
        SCOPED_TRACE(n);
        EXPECT_EQ(image(n).width, 320);
        EXPECT_EQ(image(n).height, 200);
        EXPECT_EQ(image(n).pixels.size(), kPictureBytes);
    }
}

TEST_F(ShippedData, FiguresAreDrawnOnColorZeroAndFitTheirRow)
{
    for (int n : { 2, 3, 4, 5 }) {
        SCOPED_TRACE(n);
        Picture const& f = image(n);
        EXPECT_GE(f.width, 40);
        EXPECT_LE(f.width, 80);
        EXPECT_LE(40 + f.height, kHeight); // put at row 40, whole on the screen
        ASSERT_EQ(f.pixels.size(), static_cast<std::size_t>(f.width * f.height));
        // Both limits together keep a sprite between blob and speck: of 2000 pixels more than 400
        // must be drawn and more than 500 must be colour 0.
        auto const opaque = std::count_if(f.pixels.begin(), f.pixels.end(), [](std::uint8_t p) { return p != 0; });
        EXPECT_GT(opaque, static_cast<long>(f.pixels.size() / 5)) << "a figure, not a speck";
        EXPECT_GT(static_cast<long>(f.pixels.size()) - opaque, static_cast<long>(f.pixels.size() / 4)) << "on colour 0";
        for (auto [x, y] : { std::pair { 0, 0 }, { f.width - 1, 0 }, { 0, f.height - 1 } })
            EXPECT_EQ(f.at(x, y), 0) << "corner " << x << "," << y;
    }
    EXPECT_GT(image(5).width, 20); // the finale puts it at column -20
}

TEST_F(ShippedData, FlyingFramesShareTheirShapeAndDiffer)
{
    for (int n : { 3, 4 }) {
        EXPECT_EQ(image(n).width, image(5).width);
        EXPECT_EQ(image(n).height, image(5).height);
    }
    EXPECT_NE(image(5).pixels, image(3).pixels);
    EXPECT_NE(image(3).pixels, image(4).pixels);
    EXPECT_NE(image(4).pixels, image(5).pixels);
}

// Image2 is put at (115, 40) on Image6: its feet stand on something in the backdrop.
TEST_F(ShippedData, LandedFigureStandsOnTheBackdrop)
{
    Picture const& rest = image(2);
    Picture const& backdrop = image(6);
    // The figure covers rows 40 to 40 + height - 1, so this is the row directly under its feet. It
    // must still be on the screen, or the lookup in the backdrop would run past its pixels.
    int const ground = 40 + rest.height;
    ASSERT_LT(ground, kHeight);
    int feet = 0;
    for (int x = 0; x < rest.width; ++x)
        if (rest.at(x, rest.height - 1) != 0) {
            ++feet;
            std::uint8_t const below = backdrop.at(115 + x, ground);
            // Not the sky (128-143) nor a cloud (144-151).
            EXPECT_FALSE(below >= 128 && below <= 151) << "column " << x << " stands on colour " << int(below);
        }
    // Without this an empty bottom row would pass, since the loop would have had no column to
    // check.
    EXPECT_GT(feet, 3);
}

TEST_F(ShippedData, PaletteIsSixBitWithBlackBackground)
{
    // The size has to be settled first: all_of is true for an empty palette, and color() does not
    // check its index.
    ASSERT_EQ(palette().size(), 768u);
    EXPECT_TRUE(std::all_of(palette().begin(), palette().end(), [](std::uint8_t v) { return v <= 63; }));
    EXPECT_EQ(distance2(color(0), { 0, 0, 0 }), 0);
}

// The six bands the tour moves Image1's sky between, each with the entry its sun takes there.
struct TourStage {
    int band;
    int sun;
};
// A band is named by the first of its 16 entries. A sun may lie inside another stage's band, as 38
// does in 32 to 47, but not inside its own, where it would melt into the sky.
constexpr TourStage kStages[] = { { 32, 95 }, { 96, 38 }, { 192, 75 }, { 240, 23 }, { 224, 120 }, { 64, 200 } };

TEST_F(ShippedData, TourBandsAreDistinctRampsAndSunsStandOut)
{
    ASSERT_EQ(palette().size(), 768u);
    for (auto const& stage : kStages) {
        SCOPED_TRACE(stage.band);
        // A ramp: brightness never falls along the band, and it spans a real range.
        for (int i = 1; i < 16; ++i)
            EXPECT_GE(luma(color(stage.band + i)), luma(color(stage.band + i - 1))) << "entry " << stage.band + i;
        EXPECT_GT(luma(color(stage.band + 15)) - luma(color(stage.band)), 2000);
        // The sun differs clearly from every colour of the sky it stands in.
        for (int i = 0; i < 16; ++i)
            EXPECT_GE(distance2(color(stage.sun), color(stage.band + i)), 15 * 15) << "sun " << stage.sun << " vs " << stage.band + i;
    }
    for (auto const& a : kStages)
        for (auto const& b : kStages) {
            // Takes each pair of stages once and skips a stage against itself, whose distance of 0
            // would fail.
            if (a.band >= b.band)
                continue;
            int total = 0;
            for (int i = 0; i < 16; ++i)
                total += distance2(color(a.band + i), color(b.band + i));
            // The mean over the 16 entries is what counts, so two bands may come close at one
            // entry if they differ enough at the others.
            EXPECT_GE(total / 16, 12 * 12) << "bands " << a.band << " and " << b.band;
            EXPECT_GE(distance2(color(a.sun), color(b.sun)), 12 * 12) << "entries " << a.sun << " and " << b.sun;
        }
}

// Entry 75 becomes the background at the very end: a deep blue.
TEST_F(ShippedData, FinaleBackgroundIsNightBlue)
{
    ASSERT_EQ(palette().size(), 768u);
    Rgb const c = color(75);
    EXPECT_GT(c.b, c.r + 8);
    EXPECT_GT(c.b, c.g + 8);
    EXPECT_LT(luma(c), 1500);
}

// The tour's seven shift-and-replace pairs bring Image1 back, and each shows a plainly
// different picture on the way.
TEST_F(ShippedData, TourRecolorsImage1VisiblyAndBringsItBack)
{
    struct Pair {
        std::uint16_t low, high;
        std::int16_t amount;
        std::uint16_t from, to;
    };
    // Followed through the pairs, a sky pixel of 40 becomes 104, 200, 40, 248, 232, 72 and 40
    // again, while the sun goes 95, 38, 75, 95, 23, 120, 200, 95. Each pair's range and from
    // colour must be what the pair before it produced.
    constexpr Pair pairs[] = {
        { 32, 47, 64, 95, 38 }, { 96, 111, 96, 38, 75 }, { 192, 207, -160, 75, 95 }, { 32, 47, 208, 95, 23 },
        { 240, 255, -16, 23, 120 }, { 224, 239, -160, 120, 200 }, { 64, 79, -32, 200, 95 },
    };
    Page const original = page(1);
    auto const sky = std::count_if(original.begin(), original.end(), [](std::uint8_t p) { return p >= 32 && p <= 47; });
    auto const sun = std::count(original.begin(), original.end(), std::uint8_t { 95 });
    EXPECT_GT(sky, static_cast<long>(kPictureBytes * 2 / 5));
    EXPECT_GT(sun, 600);

    Page work = original;
    for (std::size_t i = 0; i < std::size(pairs); ++i) {
        // The shift has to come first. In the first pair the sun becomes 38, which lies in the
        // range 32 to 47 being shifted, so replacing first would carry the sun along to 102.
        ShiftColorRange(work, pairs[i].low, pairs[i].high, pairs[i].amount);
        ReplaceColor(work, pairs[i].from, pairs[i].to);
        if (i + 1 < std::size(pairs)) {
            long changed = 0;
            for (std::size_t p = 0; p < kPictureBytes; ++p)
                changed += work[p] != original[p];
            // The third pair lands the sky and the sun where they started.
            long const expected = i == 2 ? 0 : sky + sun;
            // A larger count means the picture used one of the borrowed colours itself: a pixel of
            // 100 would be caught by the second pair, join the sky and end as 36.
            EXPECT_EQ(changed, expected) << "recolouring " << i + 1 << " moves exactly the sky and the sun";
        }
    }
    for (std::size_t p = 0; p < kPictureBytes; ++p)
        ASSERT_EQ(work[p], original[p]) << "pixel " << p % kRowBytes << "," << p / kRowBytes;
}

}
}
