// The GIF of the whole run on the shipped data: every frame, decoded and composed as a viewer
// does, is the picture the headless display presented at that time (its size against the
// standard optimiser is in gif_size_test.cpp).
#include <gtest/gtest.h>
#include <zlib.h>

#include "gif_reading.h"
#include "recorder_process.h"
#include "showcase_run.h"
#include "programs/showcase-record/gif_parts.h"
#include "programs/showcase-record/recording.h"

namespace kestova::recorder {
namespace {

using namespace testing;

struct ExpectedFrame {
    unsigned long canvas_crc;
    std::int64_t delay_cs;
};

unsigned long Crc(std::uint32_t const* pixels, std::size_t count)
{
    return crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<Bytef const*>(pixels), static_cast<uInt>(count * sizeof *pixels));
}

// The GIF's frames as the recorder makes them from the headless display's pictures: the
// timeline's pictures, with those that look the same as the one before merged into it.
std::vector<ExpectedFrame> ExpectedFrames()
{
    std::vector<ExpectedFrame> frames;
    auto colors = std::make_unique<VisibleColors>();
    GifTimeline timeline([&](Picture const& picture, std::int64_t delay_cs) {
        ComputeVisibleColors(picture, *colors);
        unsigned long const crc = Crc(colors->data(), colors->size());
        if (!frames.empty() && frames.back().canvas_crc == crc)
            frames.back().delay_cs += delay_cs;
        else
            frames.push_back({ crc, delay_cs });
    });
    PlayShowcase([&](platform::Frame const& frame, Ticks) {
        Picture const picture = Picture::Of(frame);
        if (frame.reason != platform::FrameReason::End)
            timeline.add(picture, FrameDuration(frame));
        else if (!timeline.pending() || !(*timeline.pending() == picture))
            timeline.add(picture, kEndHoldCs * kTicksPerCs);
    });
    timeline.finish();
    return frames;
}

class WholeRunGif : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<TempDir>();
        RecorderRun const run = RunRecorder("-C " + Quote(KESTOVA_DATA_DIR) + " --gif " + Quote(*s_dir / "run.gif"));
        ASSERT_EQ(run.exit_code, 0) << run.err;
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    static std::unique_ptr<TempDir> s_dir;
};
std::unique_ptr<TempDir> WholeRunGif::s_dir;

TEST_F(WholeRunGif, EveryFrameIsTheHeadlessPictureForItsTime)
{
    std::vector<ExpectedFrame> const expected = ExpectedFrames();
    ASSERT_GT(expected.size(), 1000u);
    std::size_t decoded = 0;
    int mismatches = 0;
    ASSERT_TRUE(ComposeGif(*s_dir / "run.gif", [&](int index, int delay_cs, std::vector<std::uint32_t> const& canvas) {
        ++decoded;
        auto const i = static_cast<std::size_t>(index);
        if (i >= expected.size() || mismatches > 5)
            return;
        ASSERT_EQ(canvas.size(), kPictureBytes);
        if (Crc(canvas.data(), canvas.size()) != expected[i].canvas_crc) {
            ADD_FAILURE() << "frame " << i << " shows another picture";
            ++mismatches;
        }
        if (delay_cs != expected[i].delay_cs) {
            ADD_FAILURE() << "frame " << i << " lasts " << delay_cs << " cs, not " << expected[i].delay_cs;
            ++mismatches;
        }
    }));
    EXPECT_EQ(decoded, expected.size());
}

}
}
