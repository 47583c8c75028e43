// --video: the file decoded again with FFmpeg's libraries. Its length is the run's (or the
// window's), it holds one frame per presented picture, each at its picture's time to the
// container's unit, and frames at known times show the headless display's picture of that time,
// within what yuv420p and the codec leave of colours.
#include <gtest/gtest.h>

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

#include "png_reading.h"
#include "recorder_process.h"
#include "showcase_run.h"
#include "programs/showcase-record/gif_parts.h"
#include "video_reading.h"

namespace kestova::recorder {
namespace {

using namespace testing;

struct DecodedVideo {
    std::string codec;
    int width = 0, height = 0;
    bool yuv420p = true;
    double container_seconds = 0;
    std::vector<double> frame_seconds;
    std::map<double, std::vector<std::uint8_t>> rgb_at; // 8-bit RGB of the frame on view at each time asked
};

DecodedVideo Decode(std::string const& path, std::vector<double> const& times)
{
    DecodedVideo video;
    VideoStream stream;
    AVFrame* previous = av_frame_alloc();
    bool have_previous = false;
    Bt709ToRgb to_rgb;
    // The frame before is on view at each asked time it reaches and this one does not.
    bool const read = DecodeFrames(path, stream, [&](AVFrame* f) {
        double const at = double(f->best_effort_timestamp) * stream.unit;
        video.frame_seconds.push_back(at);
        video.width = f->width, video.height = f->height;
        video.yuv420p = video.yuv420p && f->format == AV_PIX_FMT_YUV420P;
        for (double const t : times)
            if (have_previous && double(previous->best_effort_timestamp) * stream.unit <= t && at > t)
                video.rgb_at[t] = to_rgb(previous);
        av_frame_unref(previous);
        av_frame_ref(previous, f);
        have_previous = true;
    });
    video.codec = stream.codec;
    video.container_seconds = stream.container_seconds;
    for (double const t : times)
        if (read && !video.rgb_at.count(t) && have_previous && double(previous->best_effort_timestamp) * stream.unit <= t)
            video.rgb_at[t] = to_rgb(previous);
    av_frame_free(&previous);
    return video;
}

// What the headless run shows: its pictures, their times, and the run's length.
struct HeadlessRun {
    struct Shown {
        double start, seconds;
        Picture picture;
    };
    std::vector<Shown> pauses; // of a tenth of a second or more
    std::vector<double> starts; // of the pictures in the window, from its start
    std::vector<std::size_t> numbers; // of those pictures' frames in the run, as --frames names them
    double seconds = 0;
};

HeadlessRun Play(double from, double to)
{
    HeadlessRun run;
    Picture last;
    bool any = false;
    std::size_t number = 0;
    PlayShowcase([&](platform::Frame const& frame, Ticks start_ticks) {
        double const start = TicksToSeconds(start_ticks), seconds = TicksToSeconds(FrameDuration(frame));
        Picture const picture = Picture::Of(frame);
        bool const in_window = seconds > 0 ? start < to && start + seconds > from : start >= from && start <= to;
        if (in_window && (frame.reason != platform::FrameReason::End || !any || !(picture == last))) {
            run.starts.push_back(std::max(start, from) - from);
            run.numbers.push_back(number);
        }
        ++number;
        if (seconds >= 0.1 && start >= from && start + seconds <= to)
            run.pauses.push_back({ start - from, seconds, picture });
        run.seconds = std::min(start + seconds, to) - from;
        last = picture;
        any = true;
    });
    return run;
}

struct Difference {
    double mean = 0;          // per component
    double within_24 = 0;     // share of pixels with every component within 24
};

Difference Compare(std::vector<std::uint8_t> const& rgb, Picture const& picture, OutputShape const& shape)
{
    std::vector<std::uint8_t> indices(shape.pixels());
    shape.scale(picture.screen, indices);
    auto const table = WidenColorTable(picture.colors_vga6);
    Difference d;
    double total = 0;
    std::size_t close = 0;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        int worst = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            int const diff = std::abs(int(rgb[3 * i + c]) - int(table[3 * std::size_t(indices[i]) + c]));
            total += diff;
            worst = std::max(worst, diff);
        }
        close += worst <= 24;
    }
    d.mean = total / double(3 * indices.size());
    d.within_24 = double(close) / double(indices.size());
    return d;
}

struct VideoCase {
    char const* name;
    std::string file;
    std::string arguments;
    double from, to;
    int scale;
    char const* codec;
    double time_unit; // of the container, in seconds
};

[[maybe_unused]] void PrintTo(VideoCase const& c, std::ostream* os) { *os << c.name; }

class VideoRoundTrip : public ::testing::TestWithParam<VideoCase> { };

TEST_P(VideoRoundTrip, LastsAsLongAsTheRunWithEveryPictureInItsPlace)
{
    VideoCase const& c = GetParam();
    TempDir dir;
    RecorderRun const recorded = RunRecorder("-C " + Quote(KESTOVA_DATA_DIR) + " " + c.arguments + " --video " + Quote(dir / c.file));
    ASSERT_EQ(recorded.exit_code, 0) << recorded.err;
    EXPECT_EQ(recorded.err, "");

    HeadlessRun const run = Play(c.from, c.to);
    ASSERT_GE(run.pauses.size(), 2u);
    std::vector<HeadlessRun::Shown> checked;
    for (std::size_t k = 0; k < 5; ++k)
        checked.push_back(run.pauses[k * (run.pauses.size() - 1) / 4]);
    std::vector<double> times;
    for (auto const& shown : checked)
        times.push_back(shown.start + shown.seconds / 2);
    DecodedVideo const video = Decode(dir / c.file, times);

    OutputShape const shape = OutputShape::Scaled(c.scale);
    EXPECT_EQ(video.codec, c.codec);
    EXPECT_EQ(video.width, shape.width());
    EXPECT_EQ(video.height, shape.height());
    EXPECT_TRUE(video.yuv420p);
    EXPECT_NEAR(video.container_seconds, run.seconds, run.seconds * 0.001);
    ASSERT_EQ(video.frame_seconds.size(), run.starts.size());
    for (std::size_t i = 0; i < run.starts.size(); ++i)
        ASSERT_NEAR(video.frame_seconds[i], run.starts[i], c.time_unit / 2 + 1e-9) << "frame " << i;
    for (std::size_t i = 0; i < checked.size(); ++i) {
        auto const found = video.rgb_at.find(times[i]);
        ASSERT_NE(found, video.rgb_at.end()) << "no frame at " << times[i] << " s";
        Difference const d = Compare(found->second, checked[i].picture, shape);
        EXPECT_LT(d.mean, 6.0) << "at " << times[i] << " s";
        EXPECT_GT(d.within_24, 0.88) << "at " << times[i] << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, VideoRoundTrip,
    ::testing::Values(VideoCase { "WholeRunMp4", "run.mp4", "--scale 1", 0, 1e9, 1, "h264", 1 / 70'086'000.0 },
        VideoCase { "ExcerptWebm", "part.WebM", "--scale 1 --from 3.4 --to 9.3", 3.4, 9.3, 1, "vp9", 0.001 }),
    [](auto const& test) { return std::string(test.param.name); });

// Where the lengths are kept: the file's, the stream's (MP4's track; WebM's track tag), and
// where the last frame ends: its time plus its block's length (WebM; an MP4 sample's length is
// a step in decoding order, so there the track's length is what holds the last picture).
struct Lengths {
    double file = -1, stream = -1, last_frame_end = -1;
};

Lengths ReadLengths(std::string const& path)
{
    Lengths lengths;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0 || avformat_find_stream_info(format, nullptr) < 0) {
        ADD_FAILURE() << "cannot open " << path;
        avformat_close_input(&format);
        return lengths;
    }
    lengths.file = double(format->duration) / AV_TIME_BASE;
    AVStream const* stream = format->streams[0];
    if (stream->duration != AV_NOPTS_VALUE) {
        lengths.stream = double(stream->duration) * av_q2d(stream->time_base);
    } else if (AVDictionaryEntry const* tag = av_dict_get(stream->metadata, "DURATION", nullptr, 0)) {
        int hours = 0, minutes = 0;
        double seconds = 0;
        if (std::sscanf(tag->value, "%d:%d:%lf", &hours, &minutes, &seconds) == 3)
            lengths.stream = 3600.0 * hours + 60.0 * minutes + seconds;
    }
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == stream->index && packet->pts != AV_NOPTS_VALUE)
            lengths.last_frame_end = std::max(lengths.last_frame_end, double(packet->pts + packet->duration) * av_q2d(stream->time_base));
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&format);
    return lengths;
}

// The last picture is held until the end in the stream too, not only in the file, and in the
// WebM its block lasts until then: here the run's last 9 s, ending in two long pauses, and a
// window that ends inside a pause.
TEST(VideoLength, StreamAndFileLastUntilTheEnd)
{
    struct Case {
        char const* file;
        double from, to;
        bool block_lengths;
    } const cases[] = { { "end.mp4", 95, 1e9, false }, { "end.webm", 95, 1e9, true }, { "part.mp4", 3.4, 9.3, false },
        { "part.webm", 3.4, 9.3, true } };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        std::string const window = "--from " + std::to_string(c.from) + (c.to < 1e9 ? " --to " + std::to_string(c.to) : "");
        RecorderRun const recorded = RunRecorder("-C " + Quote(KESTOVA_DATA_DIR) + " --scale 1 " + window + " --video " + Quote(dir / c.file));
        ASSERT_EQ(recorded.exit_code, 0) << recorded.err;
        double const seconds = Play(c.from, c.to).seconds;
        Lengths const lengths = ReadLengths(dir / c.file);
        EXPECT_NEAR(lengths.file, seconds, 0.001);
        EXPECT_NEAR(lengths.stream, seconds, 0.001);
        if (c.block_lengths) {
            EXPECT_NEAR(lengths.last_frame_end, seconds, 0.001);
        }
    }
}

// Every frame of the lossless video, decoded, as 0xRRGGBB pixels, in order.
std::vector<std::vector<std::uint32_t>> DecodeRgbFrames(std::string const& path, std::string& pixel_format)
{
    std::vector<std::vector<std::uint32_t>> frames;
    VideoStream stream;
    DecodeFrames(path, stream, [&](AVFrame* frame) {
        pixel_format = av_get_pix_fmt_name(AVPixelFormat(frame->format));
        std::vector<std::uint32_t> pixels;
        if (frame->format == AV_PIX_FMT_GBRP) {
            for (int y = 0; y < frame->height; ++y)
                for (int x = 0; x < frame->width; ++x) {
                    auto const rgb = GbrpPixel(*frame, x, y);
                    pixels.push_back(std::uint32_t { rgb[0] } << 16 | std::uint32_t { rgb[1] } << 8 | rgb[2]);
                }
        }
        frames.push_back(std::move(pixels));
    });
    return frames;
}

// --lossless: each decoded frame shows exactly the colours of the frame picture of its number,
// in both kinds of file, over a stretch with fades (palette changes) and steps.
TEST(LosslessVideo, EveryFrameEqualsItsFramePicture)
{
    double const from = 3.4, to = 4.6;
    HeadlessRun const run = Play(from, to);
    for (char const* name : { "lossless.mp4", "lossless.webm" }) {
        SCOPED_TRACE(name);
        TempDir dir;
        RecorderRun const recorded = RunRecorder("-C " + Quote(KESTOVA_DATA_DIR) + " --scale 1 --from 3.4 --to 4.6 --lossless --video "
            + Quote(dir / name) + " --frames " + Quote(dir / "frames"));
        ASSERT_EQ(recorded.exit_code, 0) << recorded.err;
        std::string pixel_format;
        auto const frames = DecodeRgbFrames(dir / name, pixel_format);
        EXPECT_EQ(pixel_format, "gbrp");
        ASSERT_EQ(frames.size(), run.numbers.size());
        for (std::size_t i = 0; i < frames.size(); ++i) {
            char png[32];
            std::snprintf(png, sizeof png, "frame-%05zu.png", run.numbers[i]);
            RgbPicture const picture = ReadPng((dir.path() / "frames" / png).string());
            ASSERT_EQ(frames[i].size(), picture.pixels.size()) << png;
            auto const differs = std::mismatch(frames[i].begin(), frames[i].end(), picture.pixels.begin());
            ASSERT_TRUE(differs.first == frames[i].end())
                << png << ": pixel " << (differs.first - frames[i].begin()) << " is " << std::hex << *differs.first << " against " << *differs.second;
        }
    }
}

// The MP4 starts with its index, so that a browser plays it while it downloads.
TEST(VideoFile, Mp4StartsWithItsIndex)
{
    TempDir dir;
    RecorderRun const recorded = RunRecorder("-C " + Quote(KESTOVA_DATA_DIR) + " --from 3.4 --to 4.4 --scale 1 --video " + Quote(dir / "a.mp4"));
    ASSERT_EQ(recorded.exit_code, 0) << recorded.err;
    std::string const bytes = ReadFile(dir / "a.mp4");
    auto const moov = bytes.find("moov"), mdat = bytes.find("mdat");
    ASSERT_NE(moov, std::string::npos);
    ASSERT_NE(mdat, std::string::npos);
    EXPECT_LT(moov, mdat);
}

// A run that fails after the video was started (here at writing the trace) leaves what was
// there before, and no temporary file.
TEST(VideoFile, AFailedRunLeavesNoHalfWrittenFile)
{
    if (!std::filesystem::is_character_file("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    TempDir dir;
    WriteFile(dir / "run.mp4", "before");
    RecorderRun const recorded = RunRecorder("-C " + Quote(KESTOVA_DATA_DIR) + " --scale 1 --to 2 --video " + Quote(dir / "run.mp4") + " --trace /dev/full");
    EXPECT_EQ(recorded.exit_code, 1);
    EXPECT_TRUE(ReadFile(dir / "run.mp4") == "before") << "the file before was replaced";
    for (auto const& file : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(file.path().filename().string(), "run.mp4") << "left behind";

    RecorderRun const full = RunRecorder("-C " + Quote(KESTOVA_DATA_DIR) + " --scale 1 --to 2 --video /dev/full");
    EXPECT_EQ(full.exit_code, 1);
    EXPECT_NE(full.err.find("'/dev/full'"), std::string::npos) << full.err;
    EXPECT_EQ(std::count(full.err.begin(), full.err.end(), '\n'), 1) << full.err;
}

}
}
