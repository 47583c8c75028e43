// The GIF encoder on made-up pictures, in memory: changed rectangles, merging, local colour
// tables after a change of the colour table, long delays; read back with giflib and composed
// as a viewer.
#include <gtest/gtest.h>

#include <functional>

#include "gif_reading.h"
#include "recorder_process.h"
#include "programs/common/output_file.h"
#include "programs/showcase-record/gif_parts.h"

namespace kestova::recorder {
namespace {

using testing::DecodedGif;
using testing::DecodeGif;

Picture Start()
{
    Picture picture;
    for (std::size_t i = 0; i < 256; ++i) {
        picture.colors_vga6[3 * i] = static_cast<std::uint8_t>(i & 63);
        picture.colors_vga6[3 * i + 1] = static_cast<std::uint8_t>((i * 2) & 63);
        picture.colors_vga6[3 * i + 2] = static_cast<std::uint8_t>((i * 3) & 63);
    }
    return picture;
}

void Fill(Picture& picture, int left, int top, int width, int height, std::uint8_t color)
{
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            picture.screen[PixelOffset(x, y)] = color;
}

void SetEntry(Picture& picture, int index, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    picture.colors_vga6[3 * index] = red;
    picture.colors_vga6[3 * index + 1] = green;
    picture.colors_vga6[3 * index + 2] = blue;
}

struct Step {
    char const* what;
    std::function<void(Picture&)> change; // applied to the picture before
    int delay_cs;
};

struct ExpectedFrame {
    int left, top, width, height;
    bool local_colors;
    int delay_cs;
};

std::vector<std::uint32_t> Visible(Picture const& picture)
{
    VisibleColors colors;
    ComputeVisibleColors(picture, colors);
    return { colors.begin(), colors.end() };
}

TEST(GifEncoder, StoresChangedRectanglesAndLocalColorTables)
{
    std::vector<Step> const steps {
        { "first picture, all colour 0", [](Picture&) {}, 10 },
        { "one pixel", [](Picture& p) { p.screen[PixelOffset(10, 20)] = 7; }, 10 },
        { "the same again: merged", [](Picture&) {}, 5 },
        { "a block of colour 9", [](Picture& p) { Fill(p, 100, 50, 10, 10, 9); }, 4 },
        { "entry 9 changes: the block changes colour", [](Picture& p) { SetEntry(p, 9, 63, 0, 0); }, 4 },
        { "one pixel under the changed table", [](Picture& p) { p.screen[0] = 1; }, 4 },
        { "entry 9 back: the global table again", [](Picture& p) { SetEntry(p, 9, 9, 18, 27); }, 4 },
        { "an entry no pixel uses: merged", [](Picture& p) { SetEntry(p, 200, 1, 2, 3); }, 3 },
    };
    std::vector<ExpectedFrame> const expected {
        { 0, 0, 320, 200, false, 10 },
        { 10, 20, 1, 1, false, 15 },
        { 100, 50, 10, 10, false, 4 },
        { 100, 50, 10, 10, true, 4 },
        { 0, 0, 1, 1, false, 4 }, // its colour is in the global table
        { 100, 50, 10, 10, false, 7 },
    };
    // Pictures that end each output frame, for the composed canvases.
    std::vector<std::size_t> const last_step_of_frame { 0, 2, 3, 4, 5, 7 };

    std::string error;
    MemorySink out;
    auto encoder = GifEncoder::Open(out);
    ASSERT_TRUE(encoder) << error;
    Picture picture = Start();
    std::vector<Picture> pictures;
    for (auto const& step : steps) {
        step.change(picture);
        pictures.push_back(picture);
        encoder->add(picture, step.delay_cs);
    }
    ASSERT_TRUE(encoder->finish(error)) << error;
    ASSERT_TRUE(out.error().empty()) << out.error();
    EXPECT_EQ(encoder->frames_written(), 6);
    EXPECT_EQ(encoder->total_delay_cs(), 10 + 15 + 4 + 4 + 4 + 7);

    DecodedGif const gif = DecodeGif(out.bytes(), true);
    ASSERT_TRUE(gif.ok);
    EXPECT_EQ(gif.width, 320);
    EXPECT_EQ(gif.height, 200);
    EXPECT_TRUE(gif.loops_forever);
    EXPECT_EQ(gif.aspect_byte, 38);
    ASSERT_EQ(gif.frames.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i) + ": " + steps[last_step_of_frame[i]].what);
        auto const& frame = gif.frames[i];
        EXPECT_EQ(frame.left, expected[i].left);
        EXPECT_EQ(frame.top, expected[i].top);
        EXPECT_EQ(frame.width, expected[i].width);
        EXPECT_EQ(frame.height, expected[i].height);
        EXPECT_EQ(frame.has_local_colors, expected[i].local_colors);
        EXPECT_EQ(frame.delay_cs, expected[i].delay_cs);
        EXPECT_TRUE(frame.canvas == Visible(pictures[last_step_of_frame[i]])) << "composed picture differs";
    }
    // The local table holds the block's new colour, widened: (63, 0, 0) -> (255, 0, 0), first
    // as the colour most changed pixels show.
    EXPECT_EQ(gif.frames[3].local_colors[0], 255);
    EXPECT_EQ(gif.frames[3].local_colors[1], 0);
}

TEST(GifEncoder, SpreadsALongDelayOverRepeatFrames)
{
    std::string error;
    MemorySink out;
    auto encoder = GifEncoder::Open(out);
    ASSERT_TRUE(encoder) << error;
    Picture picture = Start();
    Fill(picture, 0, 0, 320, 200, 5);
    encoder->add(picture, 70'000);
    ASSERT_TRUE(encoder->finish(error)) << error;
    ASSERT_TRUE(out.error().empty()) << out.error();

    DecodedGif const gif = DecodeGif(out.bytes(), false);
    ASSERT_EQ(gif.frames.size(), 2u);
    EXPECT_EQ(gif.frames[0].delay_cs, 65'535);
    EXPECT_EQ(gif.frames[1].delay_cs, 70'000 - 65'535);
    EXPECT_TRUE(gif.final_canvas == Visible(picture));
}

// The candidates coded on any number of threads, fewer than them among those, give the file of
// coding them one after another: frames large enough to go to the threads, of noise, flat
// areas and a changed colour table.
TEST(GifEncoder, TheFileIsTheSameOnAnyNumberOfThreads)
{
    std::vector<Picture> pictures;
    Picture picture = Start();
    std::uint32_t seed = 12345;
    for (int frame = 0; frame < 6; ++frame) {
        for (int y = 0; y < kHeight; ++y)
            for (int x = (frame % 2) * 40; x < kWidth - 60 * (frame % 3); ++x) {
                seed = seed * 1'103'515'245u + 12'345u;
                picture.screen[PixelOffset(x, y)] = static_cast<std::uint8_t>(y < 100 ? (seed >> 16) % (8 + 40 * frame) : x / 8 + frame);
            }
        if (frame == 3)
            SetEntry(picture, 3, 63, 0, 0);
        pictures.push_back(picture);
    }
    auto encode = [&](int threads) {
        MemorySink out;
        std::string error;
        auto encoder = GifEncoder::Open(out, OutputShape::Scaled(2), IdentityOrder(), 256, threads);
        for (Picture const& p : pictures)
            encoder->add(p, 7);
        EXPECT_TRUE(encoder->finish(error)) << error;
        return out.bytes();
    };
    auto const alone = encode(1);
    EXPECT_EQ(DecodeGif(alone, false).frames.size(), pictures.size());
    for (int threads : { 2, 3, 0 })
        EXPECT_TRUE(encode(threads) == alone) << threads << " threads";
}

// A full device: the encoder stops at the first failed write and says why; the file is one
// sink like any other.
TEST(GifEncoder, ReportsAFailedWrite)
{
    programs::OutputFile out;
    if (!out.open("/dev/full"))
        GTEST_SKIP() << "no /dev/full: " << out.error();
    EXPECT_TRUE(out.in_place());
    std::string error;
    auto encoder = GifEncoder::Open(out);
    ASSERT_TRUE(encoder) << error;
    Picture picture = Start();
    std::uint32_t noise = 1;
    for (int i = 0; i < 4; ++i) {
        // Noise: each frame takes some 64000 bytes, so the buffer fills and writes fail early.
        for (auto& pixel : picture.screen)
            pixel = static_cast<std::uint8_t>((noise = noise * 1664525u + 1013904223u) >> 24);
        encoder->add(picture, 10);
    }
    EXPECT_FALSE(encoder->finish(error));
    EXPECT_EQ(error, "No space left on device");
    EXPECT_LT(encoder->frames_written(), 4);
    EXPECT_FALSE(out.commit());
}

}
}
