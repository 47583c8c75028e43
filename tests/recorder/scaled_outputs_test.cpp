// --scale: the GIF, the PNG and the frame pictures at 4:3 by nearest neighbour, each output
// pixel the native pixel it stands for: at N = 1, rows 0, 5, 10, ... shown twice.
#include <gtest/gtest.h>

#include <filesystem>

#include "gif_reading.h"
#include "png_reading.h"
#include "recorder_process.h"

namespace kestova::recorder {
namespace {

using namespace testing;

// Records the same stretch of the run once without scaling and once per scale factor, then
// compares the GIF, the last PNG and one frame picture pixel by pixel. The unscaled recording is
// made once for the suite and shared by every factor, while each test writes its scaled files to
// its own directory. The comparison returns an empty string when all pixels match, otherwise the
// sizes or the first wrong pixel.
std::string FirstMisplaced(std::vector<std::uint32_t> const& scaled, std::vector<std::uint32_t> const& native, int factor)
{
    int const width = 320 * factor, height = 240 * factor;
    // Both sizes are checked before any indexing; 64000 is 320 x 200.
    if (scaled.size() != std::size_t(width) * std::size_t(height) || native.size() != 64000)
        return "sizes " + std::to_string(scaled.size()) + " and " + std::to_string(native.size());
    // The division comes before the multiplication by 320, so it rounds down to a whole native
    // row. At factor 1, y = 6 and y = 7 give 1200 / 240 and 1400 / 240, both row 5; at factor 3,
    // the last y = 719 gives row 199 and x = 959 column 319.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (scaled[std::size_t(y * width + x)] != native[std::size_t(y * 200 / height * 320 + x / factor)])
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return {};
}

class ScaledOutputs : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite()
    {
        s_native = std::make_unique<TempDir>();
        Record(*s_native, "");
    }
    static void TearDownTestSuite() { s_native.reset(); }

    static void Record(TempDir const& dir, std::string const& scale)
    {
        RecorderRun const run = RunRecorder("-C " + Quote(KESTOVA_DATA_DIR) + " --from 4.9 --to 5.4 " + scale + " --gif "
            + Quote(dir / "part.gif") + " --png " + Quote(dir / "last.png") + " --frames " + Quote(dir / "frames"));
        ASSERT_EQ(run.exit_code, 0) << run.err;
    }

    static std::unique_ptr<TempDir> s_native;
};
std::unique_ptr<TempDir> ScaledOutputs::s_native;

TEST_P(ScaledOutputs, ShowTheNativePixelsAt4To3)
{
    int const factor = GetParam();
    TempDir dir;
    Record(dir, "--scale " + std::to_string(factor));

    std::vector<std::vector<std::uint32_t>> native_frames;
    std::vector<int> native_delays;
    ComposeGif(*s_native / "part.gif", [&](int, int delay_cs, std::vector<std::uint32_t> const& canvas) {
        native_frames.push_back(canvas);
        native_delays.push_back(delay_cs);
    });
    ASSERT_GT(native_frames.size(), 2u);
    std::size_t frames = 0;
    ComposeGif(dir / "part.gif", [&](int index, int delay_cs, std::vector<std::uint32_t> const& canvas) {
        // Counted before the assertions, which leave only this callback and not the test, so the
        // total still tells whether frames are missing.
        ++frames;
        auto const i = std::size_t(index);
        ASSERT_LT(i, native_frames.size());
        EXPECT_EQ(delay_cs, native_delays[i]) << "frame " << i;
        std::string const misplaced = FirstMisplaced(canvas, native_frames[i], factor);
        ASSERT_TRUE(misplaced.empty()) << "GIF frame " << i << ": " << misplaced;
    });
    EXPECT_EQ(frames, native_frames.size());
    DecodedGif const gif = DecodeGif(dir / "part.gif", false);
    EXPECT_EQ(gif.width, 320 * factor);
    EXPECT_EQ(gif.height, 240 * factor);
    EXPECT_EQ(gif.aspect_byte, 0) << "square pixels";

    RgbPicture const png = ReadPng(dir / "last.png");
    RgbPicture const native_png = ReadPng(*s_native / "last.png");
    // Scaled pixels are square and need no aspect chunk; the native 320 x 200 picture needs one to
    // be shown at 4:3.
    EXPECT_FALSE(png.has_aspect_chunk);
    EXPECT_TRUE(native_png.has_aspect_chunk);
    EXPECT_EQ(FirstMisplaced(png.pixels, native_png.pixels, factor), "") << "the PNG";

    std::vector<std::string> names;
    for (auto const& file : std::filesystem::directory_iterator(dir.path() / "frames"))
        names.push_back(file.path().filename().string());
    ASSERT_FALSE(names.empty());
    // Directory iteration has no fixed order. After sorting, the last name is the same choice on
    // each run, and the native recording must hold a picture of that name too.
    std::sort(names.begin(), names.end());
    RgbPicture const frame = ReadPng((dir.path() / "frames" / names.back()).string());
    RgbPicture const native_frame = ReadPng((s_native->path() / "frames" / names.back()).string());
    EXPECT_EQ(FirstMisplaced(frame.pixels, native_frame.pixels, factor), "") << names.back();
}

INSTANTIATE_TEST_SUITE_P(Factors, ScaledOutputs, ::testing::Values(1, 3), [](auto const& test) { return "Scale" + std::to_string(test.param); });

}
}
