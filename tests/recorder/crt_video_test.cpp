// --video --crt: the video's pictures are the CRT look's kernel output at the video's size, the
// same as the window draws: exactly so in a lossless file, within the codec's loss otherwise
// (and then much nearer the look than the plain picture). --crt alone is a usage error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "kestova/platform/presenting/crt_look.h"
#include "recorder_process.h"
#include "showcase_run.h"
#include "programs/showcase-record/gif_parts.h"
#include "video_reading.h"

namespace kestova::recorder {
namespace {

using namespace testing;

struct Rgb {
    int width = 0, height = 0;
    std::vector<std::uint8_t> bytes; // red, green, blue
};

// Every frame of the video as 8-bit RGB: planar RGB as it is, anything else as the recorder
// wrote it.
std::vector<Rgb> DecodeRgbFrames(std::string const& path)
{
    std::vector<Rgb> frames;
    VideoStream stream;
    Bt709ToRgb to_rgb;
    DecodeFrames(path, stream, [&](AVFrame* frame) {
        Rgb rgb { frame->width, frame->height, {} };
        if (frame->format == AV_PIX_FMT_GBRP) {
            rgb.bytes.resize(std::size_t(3 * frame->width * frame->height));
            for (int y = 0; y < frame->height; ++y)
                for (int x = 0; x < frame->width; ++x) {
                    auto const pixel = GbrpPixel(*frame, x, y);
                    std::copy(pixel.begin(), pixel.end(), &rgb.bytes[std::size_t(3 * (y * frame->width + x))]);
                }
        } else {
            rgb.bytes = to_rgb(frame);
        }
        frames.push_back(std::move(rgb));
    });
    return frames;
}

// The look of `picture` at `shape`'s size, as RGB bytes.
std::vector<std::uint8_t> LookOf(Picture const& picture, OutputShape const& shape)
{
    platform::CrtLook look(shape.width(), shape.height());
    std::vector<std::uint32_t> argb(shape.pixels());
    look.draw(picture.screen, platform::BuildArgbTable(picture.colors_vga6), argb.data(), std::size_t(shape.width()) * 4);
    std::vector<std::uint8_t> rgb;
    for (std::uint32_t const word : argb)
        rgb.insert(rgb.end(), { std::uint8_t(word >> 16), std::uint8_t(word >> 8), std::uint8_t(word) });
    return rgb;
}

// The plain picture at `shape`, as the video shows it without the look.
std::vector<std::uint8_t> PlainOf(Picture const& picture, OutputShape const& shape)
{
    std::vector<std::uint8_t> indices(shape.pixels());
    shape.scale(picture.screen, indices);
    auto const table = WidenColorTable(picture.colors_vga6);
    std::vector<std::uint8_t> rgb;
    for (std::uint8_t const index : indices)
        rgb.insert(rgb.end(), &table[3 * std::size_t(index)], &table[3 * std::size_t(index)] + 3);
    return rgb;
}

// The mean difference of the pixels' lightness (BT.709 luma): what 4:2:0 keeps at every pixel,
// where the mask's colours are shared between pixels.
double MeanLumaDifference(std::vector<std::uint8_t> const& a, std::vector<std::uint8_t> const& b)
{
    auto const luma = [](std::uint8_t const* p) { return 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]; };
    double total = 0;
    for (std::size_t i = 0; i + 2 < a.size(); i += 3)
        total += std::abs(luma(&a[i]) - luma(&b[i]));
    return total / double(a.size() / 3);
}

// A picture held for half a second or more, a second or more into the run, and when it starts.
struct Held {
    Picture picture;
    double start = -1;
};

Held FirstLongPause()
{
    Held held;
    PlayShowcase([&](platform::Frame const& frame, Ticks start) {
        if (held.start < 0 && frame.reason == platform::FrameReason::Wait && frame.duration_us >= 500'000 && TicksToSeconds(start) >= 1)
            held = { Picture::Of(frame), TicksToSeconds(start) };
    });
    return held;
}

TEST(CrtVideo, FramesAreTheLooksKernelOutput)
{
    Held const held = FirstLongPause();
    ASSERT_GE(held.start, 1);
    char window[96];
    std::snprintf(window, sizeof window, " --from %.6f --to %.6f", held.start + 0.1, held.start + 0.3);
    struct Case {
        char const* file;
        char const* arguments;
        bool exact;
    };
    for (auto const& c : { Case { "look.webm", "--lossless --scale 1", true }, Case { "look.mp4", "--lossless", true }, Case { "look.mp4", "", false } }) {
        SCOPED_TRACE(std::string(c.file) + " " + c.arguments);
        TempDir dir;
        RecorderRun const recorded = RunRecorder("-C " + Quote(KESTOVA_DATA_DIR) + window + " --crt " + c.arguments + " --video " + Quote(dir / c.file));
        ASSERT_EQ(recorded.exit_code, 0) << recorded.err;
        auto const frames = DecodeRgbFrames(dir / c.file);
        ASSERT_EQ(frames.size(), 1u);
        OutputShape const shape = OutputShape::Scaled(std::string(c.arguments).find("--scale 1") != std::string::npos ? 1 : 3);
        ASSERT_EQ(frames[0].width, shape.width());
        ASSERT_EQ(frames[0].height, shape.height());
        auto const look = LookOf(held.picture, shape);
        if (c.exact) {
            auto const differs = std::mismatch(look.begin(), look.end(), frames[0].bytes.begin());
            EXPECT_TRUE(differs.first == look.end()) << "byte " << (differs.first - look.begin()) << " is " << int(*differs.second) << ", not "
                                                     << int(*differs.first);
        } else {
            double const to_look = MeanLumaDifference(frames[0].bytes, look);
            double const to_plain = MeanLumaDifference(frames[0].bytes, PlainOf(held.picture, shape));
            EXPECT_LT(to_look, 4.0);
            EXPECT_LT(to_look * 3, to_plain) << "nearer the look than the plain picture";
        }
    }
}

TEST(CrtVideo, TheLookNeedsAVideo)
{
    TempDir dir;
    RecorderRun const recorded = RunRecorder("-C " + Quote(KESTOVA_DATA_DIR) + " --crt --gif " + Quote(dir / "a.gif"));
    EXPECT_EQ(recorded.exit_code, 2);
    EXPECT_NE(recorded.err.find("--video"), std::string::npos) << recorded.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "a.gif"));
}

}
}
