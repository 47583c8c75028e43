// The recorder's outputs for the whole run on the shipped data files: the GIF as a viewer
// sees it, the PNG of the last frame, excerpts, frame pictures, and the errors it reports.
#include <gtest/gtest.h>
#include <png.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <thread>

#include "gif_reading.h"
#include "recorder_process.h"
#include "trace_reading.h"

namespace kestova::recorder {
namespace {

using namespace testing;

// Plays the recorder program once with the trace, GIF and PNG outputs together, then lets the
// tests compare those files with each other. The shared trace is the reference: its durations give
// the GIF's expected length and the excerpt's expected frame names, and its bytes are what links
// and FIFOs must receive. Tests that need other options start further runs of their own. The last
// tests use no shared files and check failing standard output, refused arguments and the help
// text.
class RecordedOutputs : public ::testing::Test {
protected:
    // An ASSERT that fails here only leaves this function, so the trace and the GIF then keep
    // their default values; the tests that use the GIF therefore assert its ok flag first.
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<TempDir>();
        RecorderRun const run = RunRecorder("-C " + Quote(KESTOVA_DATA_DIR) + " --trace " + Quote(*s_dir / "run.trace")
            + " --gif " + Quote(*s_dir / "run.gif") + " --png " + Quote(*s_dir / "last.png"));
        ASSERT_EQ(run.exit_code, 0) << run.err;
        s_trace = ParseTrace(SplitLines(ReadFile(*s_dir / "run.trace")));
        s_gif = DecodeGif(*s_dir / "run.gif", false);
    }
    // Destroys the directory object at the end of the suite instead of at program exit; the parsed
    // trace and GIF stay in memory.
    static void TearDownTestSuite() { s_dir.reset(); }

    static std::unique_ptr<TempDir> s_dir;
    static std::vector<TraceEntry> s_trace;
    static DecodedGif s_gif;
};
std::unique_ptr<TempDir> RecordedOutputs::s_dir;
std::vector<TraceEntry> RecordedOutputs::s_trace;
DecodedGif RecordedOutputs::s_gif;

TEST_F(RecordedOutputs, TraceFileEqualsTheTraceOnStandardOutput)
{
    // This second run has standard output as its only output, so the check also shows that asking
    // for a GIF and a PNG beside the trace leaves the trace unchanged.
    EXPECT_EQ(ReadFile(*s_dir / "run.trace"), RunRecorder("-C " + Quote(KESTOVA_DATA_DIR) + " --trace -").out);
}

TEST_F(RecordedOutputs, GifLastsAsLongAsTheRunWithNoShortFrames)
{
    ASSERT_TRUE(s_gif.ok);
    EXPECT_TRUE(s_gif.loops_forever);
    for (std::size_t i = 0; i < s_gif.frames.size(); ++i)
        ASSERT_GE(s_gif.frames[i].delay_cs, 2) << "frame " << i;
    // GIF delays are whole centiseconds, so the sum may drift from the trace's microsecond pauses.
    // One percent is allowed: a run of 80 s gives 8000 cs, give or take 80.
    double const run_cs = RunSeconds(s_trace) * 100;
    EXPECT_NEAR(s_gif.total_cs(), run_cs, run_cs * 0.01);
}

// The finale copies entry 75 onto entry 0 for its last pause (3 s): the frames of that pause
// show few colours, so a table of their own, if any, holds only those.
TEST_F(RecordedOutputs, FramesAfterTheEntryZeroChangeCarryNoWholeColorTable)
{
    ASSERT_TRUE(s_gif.ok);
    int tail_cs = 0;
    // Walks back from the last frame until 300 cs are covered. The decrement inside the condition
    // makes i a valid index in the body and stops the unsigned counter at the first frame.
    for (std::size_t i = s_gif.frames.size(); i-- > 0 && tail_cs < 300;) {
        EXPECT_LT(s_gif.frames[i].local_entries, 16) << "frame " << i;
        tail_cs += s_gif.frames[i].delay_cs;
    }
    // The sum must land exactly on 300, so a frame has to begin exactly 3 s before the end. Tail
    // frames of 200 and 150 cs would give 350 and fail, because the pause would share a frame with
    // what came before.
    EXPECT_EQ(tail_cs, 300);
}

// The PNG: indexed, 5:6 pixels, and the same picture as the end of the GIF.
TEST_F(RecordedOutputs, PngOfTheLastFrameMatchesTheEndOfTheGif)
{
    std::string const bytes = ReadFile(*s_dir / "last.png");
    // Finds the chunk by its four type letters; its data follows them directly, hence the offsets
    // 4 and 8 below.
    auto const phys = bytes.find("pHYs");
    ASSERT_NE(phys, std::string::npos);
    auto be32 = [&](std::size_t at) {
        // PNG integers are big-endian. Each char goes through uint8_t first, since a signed char
        // of 0x80 or more would otherwise spread its sign over the higher bits. The bytes 0, 0, 0,
        // 6 give 6.
        return std::uint32_t { static_cast<std::uint8_t>(bytes[at]) } << 24 | std::uint32_t { static_cast<std::uint8_t>(bytes[at + 1]) } << 16
            | std::uint32_t { static_cast<std::uint8_t>(bytes[at + 2]) } << 8 | static_cast<std::uint8_t>(bytes[at + 3]);
    };
    EXPECT_EQ(be32(phys + 4), 6u); // pixels per unit across
    EXPECT_EQ(be32(phys + 8), 5u); // and down: each pixel 5 wide, 6 high
    png_image image {};
    // libpng's simplified reader refuses an image whose version field is not set before the first
    // call.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()));
    // The format still describes the file here; it must be checked before the line below replaces
    // it with the wanted output format.
    EXPECT_TRUE(image.format & PNG_FORMAT_FLAG_COLORMAP);
    ASSERT_EQ(image.width, 320u);
    ASSERT_EQ(image.height, 200u);
    image.format = PNG_FORMAT_RGB;
    // The size macro reads the format, so RGB has to be set first: 320 * 200 * 3 = 192000 bytes.
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    ASSERT_TRUE(s_gif.ok);
    for (std::size_t i = 0; i < 64000; ++i) {
        // Packs the pixel as 0xRRGGBB, the form the canvas must hold for this comparison: red 1,
        // green 2, blue 3 become 0x010203.
        std::uint32_t const png_color = std::uint32_t { rgb[3 * i] } << 16 | std::uint32_t { rgb[3 * i + 1] } << 8 | rgb[3 * i + 2];
        ASSERT_EQ(png_color, s_gif.final_canvas[i]) << "pixel (" << i % 320 << ", " << i / 320 << ")";
    }
}

TEST_F(RecordedOutputs, ExcerptCoversItsWindowAndFramesAreNumberedAsTheTrace)
{
    TempDir dir;
    // The same bounds as in the command below, so both must change together. Their distance of 0.5
    // s is the 50 cs expected of the GIF.
    double const from = 4.9, to = 5.4;
    RecorderRun const run = RunRecorder("-C " + Quote(KESTOVA_DATA_DIR) + " --from 4.9 --to 5.4 --gif " + Quote(dir / "part.gif")
        + " --frames " + Quote(dir / "frames"));
    ASSERT_EQ(run.exit_code, 0) << run.err;
    DecodedGif const part = DecodeGif(dir / "part.gif", false);
    ASSERT_TRUE(part.ok);
    EXPECT_EQ(part.total_cs(), 50);

    std::vector<std::string> expected_names;
    double start = 0;
    for (std::size_t i = 0; i < s_trace.size(); ++i) {
        double const end = start + DurationSeconds(s_trace[i]);
        // A frame belongs to the excerpt if any part of it lies inside the window. One lasting
        // from 4.89 to 4.91 counts although it starts early; one from 4.87 to 4.89 does not.
        if (start < to && end > from) {
            char name[32];
            // The number is the entry's index in the whole trace, counted from 0, and not its
            // place in the excerpt: entry 7 is frame-00007.png.
            std::snprintf(name, sizeof name, "frame-%05zu.png", i);
            expected_names.push_back(name);
        }
        start = end;
    }
    std::vector<std::string> names;
    for (auto const& file : std::filesystem::directory_iterator(dir.path() / "frames"))
        names.push_back(file.path().filename().string());
    // Directory iteration has no fixed order. The zero-padded names sort as text in the order of
    // their numbers, which is how the expected list was built.
    std::sort(names.begin(), names.end());
    // Without this, two empty lists would compare equal and the test would prove nothing.
    EXPECT_FALSE(expected_names.empty());
    EXPECT_EQ(names, expected_names);
}

// Outputs are written through links, and in place when they are no regular file: a link, a
// FIFO or a device is never replaced by a file.
TEST_F(RecordedOutputs, OutputsFollowLinksAndWriteFifosInPlace)
{
    TempDir dir;
    // Relative targets resolve against the directory of the link. The chain leads from chain.trace
    // over link.trace to run.trace, which does not exist until it is written below.
    std::filesystem::create_symlink("run.trace", dir / "link.trace");
    std::filesystem::create_symlink("link.trace", dir / "chain.trace");
    std::string const fifo = dir / "pipe.trace";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string piped;
    // Opening a FIFO for reading blocks until a writer opens it, and the writer blocks likewise,
    // so the reader needs a thread of its own, started before the recorder.
    std::thread reader([&] { piped = ReadFile(fifo); });
    RecorderRun const run = RunRecorder("-C " + Quote(KESTOVA_DATA_DIR) + " --trace " + Quote(dir / "pipe.trace"));
    // Lets the reader end even if the recorder never opened the FIFO.
    if (int const fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0)
        ::close(fd);
    // The thread writes to piped, so it may be compared only after the join.
    reader.join();
    EXPECT_EQ(run.exit_code, 0) << run.err;
    std::string const expected = ReadFile(*s_dir / "run.trace");
    EXPECT_EQ(piped, expected);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));

    WriteFile(dir / "run.trace", "old");
    RecorderRun const linked = RunRecorder("-C " + Quote(KESTOVA_DATA_DIR) + " --trace " + Quote(dir / "link.trace"));
    EXPECT_EQ(linked.exit_code, 0) << linked.err;
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.trace"));
    EXPECT_TRUE(ReadFile(dir / "run.trace") == expected);
    // Puts the old text back; otherwise the result of the previous run would satisfy the check
    // even if this run wrote nothing.
    WriteFile(dir / "run.trace", "old");
    RecorderRun const chained = RunRecorder("-C " + Quote(KESTOVA_DATA_DIR) + " --trace " + Quote(dir / "chain.trace"));
    EXPECT_EQ(chained.exit_code, 0) << chained.err;
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "chain.trace"));
    EXPECT_TRUE(ReadFile(dir / "run.trace") == expected);
    // A link to nothing is refused, not followed.
    std::filesystem::remove(dir / "run.trace");
    RecorderRun const dangling = RunRecorder("-C " + Quote(KESTOVA_DATA_DIR) + " --trace " + Quote(dir / "chain.trace"));
    EXPECT_EQ(dangling.exit_code, 1);
    // The message names the option's path first and then the end of the chain, run.trace, not the
    // link in between.
    EXPECT_EQ(dangling.err, "showcase-record: cannot write '" + (dir / "chain.trace") + "': a symbolic link to a missing file ("
            + (dir / "run.trace") + ")\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "run.trace"));
    for (auto const& file : std::filesystem::directory_iterator(dir.path()))
        EXPECT_NE(file.path().filename().string().front(), '.') << "temporary file left: " << file.path();
}

// Standard output that cannot be written fails the run, as a trace file does.
TEST(RecorderStandardOutput, FullDeviceIsReported)
{
    if (!std::filesystem::is_character_file("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    TempDir scratch;
    // The command is built by hand because standard output itself must go to the full device,
    // while the message is kept in a file.
    std::string const command = Quote(SHOWCASE_RECORD_EXE) + " -C " + Quote(KESTOVA_DATA_DIR) + " --trace - >/dev/full 2>" + Quote(scratch / "err");
    int const status = std::system(command.c_str());
    // The value is a wait status, not an exit code: on Linux an exit with 1 appears as 256, so it
    // must be decoded.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(ReadFile(scratch / "err"), "showcase-record: cannot write standard output: No space left on device\n");
}

struct ErrorCase {
    char const* name;
    std::string arguments;
    std::string named; // what the message must name
};

// Test listings name a case by its name, not its bytes.
[[maybe_unused]] void PrintTo(ErrorCase const& c, std::ostream* os) { *os << c.name; }


class RecorderErrors : public ::testing::TestWithParam<ErrorCase> { };

// Each case must fail with exactly one newline on standard error, so a second message or a usage
// text after the first would fail it. The exit code may be any but 0.
TEST_P(RecorderErrors, FailWithOneLineNamingTheCulprit)
{
    if (GetParam().arguments.find("/dev/full") != std::string::npos && !std::filesystem::is_character_file("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    RecorderRun const run = RunRecorder(GetParam().arguments);
    EXPECT_NE(run.exit_code, 0);
    EXPECT_NE(run.err.find(GetParam().named), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // Notices a recorder that finishes by renaming a temporary file over its target, which would
    // turn the device into an ordinary file.
    EXPECT_FALSE(std::filesystem::is_regular_file("/dev/full")) << "the device was replaced";
}

// The lambda turns the case's name into the test's suffix, as in
// FailWithOneLineNamingTheCulprit/UnknownOption. GoogleTest requires these names to be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(Arguments, RecorderErrors,
    ::testing::Values(
        ErrorCase { "GifInAMissingDirectory", "--gif /nonexistent-dir/run.gif -C " KESTOVA_DATA_DIR, "/nonexistent-dir/run.gif" },
        ErrorCase { "TraceInAMissingDirectory", "--trace /nonexistent-dir/run.trace -C " KESTOVA_DATA_DIR, "/nonexistent-dir/run.trace" },
        ErrorCase { "PngInAMissingDirectory", "--png /nonexistent-dir/last.png -C " KESTOVA_DATA_DIR, "/nonexistent-dir/last.png" },
        ErrorCase { "TraceToAFullDevice", "--trace /dev/full -C " KESTOVA_DATA_DIR, "'/dev/full': No space left on device" },
        ErrorCase { "GifToAFullDevice", "--gif /dev/full -C " KESTOVA_DATA_DIR, "'/dev/full': No space left on device" },
        ErrorCase { "PngToAFullDevice", "--png /dev/full -C " KESTOVA_DATA_DIR, "'/dev/full': No space left on device" },
        ErrorCase { "FramesUnderAFile", "--frames /dev/null/frames -C " KESTOVA_DATA_DIR, "/dev/null/frames" },
        ErrorCase { "MissingDataDirectory", "-C /nonexistent-dir --trace -", "/nonexistent-dir" },
        ErrorCase { "WindowEndsBeforeItStarts", "--from 3 --to 2 --gif x.gif", "--to" },
        ErrorCase { "WindowByMarkersEndsBeforeItStarts", "--from Finale --to WipeTour1 --gif x.gif -C " KESTOVA_DATA_DIR, "--to" },
        ErrorCase { "UnknownMarker", "--from WipeTour3 --gif x.gif -C " KESTOVA_DATA_DIR, "WipeTour3" },
        ErrorCase { "MarkerCountedPastItsLast", "--to BoxShrink:9 --gif x.gif -C " KESTOVA_DATA_DIR, "BoxShrink" },
        ErrorCase { "UnknownOption", "--colour", "--colour" }),
    [](auto const& test) { return std::string(test.param.name); });

TEST(RecorderHelp, ListsTheOptions)
{
    // Neither a data directory nor an output is given, so help must work without them.
    RecorderRun const run = RunRecorder("--help");
    EXPECT_EQ(run.exit_code, 0);
    for (char const* option : { "--trace", "--gif", "--png", "--frames", "--from", "--to", "-C", "--markers", "--list", "--trace-markers" })
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

}
}
