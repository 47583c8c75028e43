// showcase-record --exec: a program of one's own, run as a child process, recorded with its
// input script, markers and exit status; programs that die, break the stream or are not built
// on the library.
#include <gtest/gtest.h>

#include <utility>

#include "png_reading.h"
#include "recorder_process.h"

namespace kestova::recorder::testing {
namespace {

std::string const kProgram = Quote(RECORDED_PROGRAM_EXE);

bool StartsWith(std::string const& text, std::string const& start) { return text.rfind(start, 0) == 0; }

TEST(ExecutedProgram, PlaysItsScriptWithItsMarkersAndEndsWithItsExitStatus)
{
    TempDir scratch;
    WriteFile(scratch / "a.txt", "1 press a\n");
    WriteFile(scratch / "b.txt", "1 press b\n");
    auto const run_with = [&](std::string const& keys, std::string const& more, std::string const& program, std::string const& here) {
        return RunRecorder("--trace - --trace-markers --input " + Quote(scratch / keys) + " " + more + " --exec " + program + " -- play 3", here);
    };
    auto const a = run_with("a.txt", "--png " + Quote(scratch / "a.png") + " --gif " + Quote(scratch / "a.gif") + " --from Answer", kProgram, "");
    // A relative name is the program's from here, though it runs in the -C folder.
    auto const folder = std::filesystem::path(RECORDED_PROGRAM_EXE).parent_path();
    auto const b = run_with("b.txt", "-C " + Quote(scratch.path().string()), "./recorded_program", folder.string());
    // The program's status 3 is the run's end status, and the recorder's failure.
    EXPECT_EQ(a.exit_code, 1) << a.err;
    EXPECT_EQ(b.exit_code, 1) << b.err;
    auto const lines = SplitLines(a.out), other = SplitLines(b.out);
    // Title, its pause, Answer, the wait for the key up to 1 s, the key's picture, the end.
    ASSERT_EQ(lines.size(), 6u) << a.out << a.err;
    EXPECT_EQ(lines[0], "mark phase Title");
    EXPECT_TRUE(StartsWith(lines[1], "wait 250000 ")) << lines[1];
    EXPECT_EQ(lines[2], "mark phase Answer");
    EXPECT_TRUE(StartsWith(lines[3], "wait 750000 ")) << lines[3];
    EXPECT_TRUE(StartsWith(lines[5], "end 3 ")) << lines[5];
    // The key typed is the script's: the pictures agree up to it, then differ.
    ASSERT_EQ(other.size(), lines.size());
    EXPECT_EQ(other[3], lines[3]);
    EXPECT_NE(other[4], lines[4]);
    // What the program printed went to stderr, away from the trace; its status is told.
    EXPECT_EQ(a.err, "played\nshowcase-record: '" RECORDED_PROGRAM_EXE "' ended with status 3\n");
    EXPECT_EQ(b.err, "played\nshowcase-record: './recorded_program' ended with status 3\n");
    EXPECT_GT(ReadFile(scratch / "a.png").size(), 100u);
    EXPECT_GT(ReadFile(scratch / "a.gif").size(), 100u);
}

TEST(ExecutedProgram, AnExampleThatOpensItsOwnWindowRecordsAsTheBuiltInOne)
{
    std::string const input = Quote(std::string(EXAMPLES_INPUT_DIR) + "/hello.txt");
    auto const built_in = RunRecorder("--trace - --input " + input + " --program hello");
    auto const executed = RunRecorder("--trace - --input " + input + " --exec " + Quote(HELLO_EXAMPLE_EXE));
    ASSERT_EQ(built_in.exit_code, 0) << built_in.err;
    EXPECT_EQ(executed.exit_code, 0) << executed.err;
    EXPECT_GT(SplitLines(built_in.out).size(), 1u);
    EXPECT_EQ(executed.out, built_in.out);
}

// What the program says about its own pictures is said once, in its name.
TEST(ExecutedProgram, ItsHintIsSaidOnceInItsOwnName)
{
    auto const run = RunRecorder("--trace /dev/null --exec " + kProgram + " -- early");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, "recorded_program: pixels drawn before platform::SetDisplayMode(13) show black: every colour is black until the mode switch\n");
}

TEST(ExecutedProgram, FailuresAreOneLineAndLeaveNoOutputUnlessTheProgramRan)
{
    TempDir scratch;
    struct Case {
        std::string exec;
        int exit_code;
        std::string error_start;
        bool trace_written;
    };
    Case const cases[] = {
        { kProgram + " -- crash", 1, "showcase-record: '" RECORDED_PROGRAM_EXE "' was ended by signal 6 (Aborted) after 1 frames\n", true },
        { kProgram + " -- garbage", 1,
            "showcase-record: '" RECORDED_PROGRAM_EXE "' sent a broken frame stream: it does not begin as a frame stream of this version\n",
            false },
        { "/bin/true", 1, "showcase-record: '/bin/true' sent no frames: it is not a program built on kestova, or it never used the display\n",
            false },
        // A program that fails at its start (its arguments) is told by its status.
        { "/bin/false", 1,
            "showcase-record: '/bin/false' ended with status 1 and sent no frames: it failed before it used the display, or it is not a "
            "program built on kestova\n",
            false },
        { Quote(scratch / "missing"), 1, "showcase-record: cannot run '" + (scratch / "missing") + "': No such file or directory\n", false },
    };
    for (auto const& c : cases) {
        std::string const trace = scratch / "run.trace";
        std::filesystem::remove(trace);
        auto const run = RunRecorder("--trace " + Quote(trace) + " --exec " + c.exec);
        EXPECT_EQ(run.exit_code, c.exit_code) << c.exec;
        EXPECT_EQ(run.err, c.error_start) << c.exec;
        EXPECT_EQ(std::filesystem::exists(trace), c.trace_written) << c.exec;
        if (c.trace_written) {
            EXPECT_TRUE(StartsWith(SplitLines(ReadFile(trace)).back(), "end 134 ")) << ReadFile(trace);
        }
    }
    auto const stray = RunRecorder("--trace - -- play");
    EXPECT_EQ(stray.exit_code, 2);
    EXPECT_EQ(stray.err, "showcase-record: the words after -- are the arguments of an --exec program, and there is none (see --help)\n");
}

}
}

namespace kestova::recorder::testing {
namespace {

// Width and height from a PNG's header.
std::pair<unsigned, unsigned> PngSize(std::string const& bytes)
{
    if (bytes.size() < 24)
        return {};
    auto const at = [&](std::size_t i) {
        return unsigned(std::uint8_t(bytes[i])) << 24 | unsigned(std::uint8_t(bytes[i + 1])) << 16 | unsigned(std::uint8_t(bytes[i + 2])) << 8
            | unsigned(std::uint8_t(bytes[i + 3]));
    };
    return { at(16), at(20) };
}

// The stored and the run picture of a frame that differs in its text alone ("typed a", "typed b"):
// on both sides the same pixels are bright (every component 128 or more) and all others dimmed
// (63 or less), the blue box that both show among them.
void ExpectTheDifferenceMarked(RgbPicture const& picture)
{
    ASSERT_EQ(picture.width, 644);
    auto const at = [&](int side, int x, int y) { return picture.pixels[std::size_t(y) * 644 + std::size_t(side * 324 + x)]; };
    auto const bright = [](std::uint32_t c) { return (c >> 16) >= 128 && ((c >> 8) & 0xFF) >= 128 && (c & 0xFF) >= 128; };
    auto const dimmed = [](std::uint32_t c) { return (c >> 16) <= 63 && ((c >> 8) & 0xFF) <= 63 && (c & 0xFF) <= 63; };
    int marked = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            ASSERT_TRUE(bright(at(0, x, y)) || dimmed(at(0, x, y))) << x << ", " << y;
            ASSERT_EQ(bright(at(0, x, y)), bright(at(1, x, y))) << x << ", " << y;
            marked += bright(at(0, x, y));
        }
    EXPECT_GT(marked, 0);
    EXPECT_LT(marked, 200); // a glyph's worth
    EXPECT_TRUE(dimmed(at(0, 50, 30)) && (at(0, 50, 30) & 0xFF) > 0) << std::hex << at(0, 50, 30);
}

TEST(GoldenCompare, NamesTheFirstFrameThatDiffersAndShowsItStoredAndRun)
{
    TempDir scratch;
    WriteFile(scratch / "a.txt", "1 press a\n");
    WriteFile(scratch / "b.txt", "1 press b\n");
    std::string const stored = scratch / "stored.trace", pictures = scratch / "stored.pictures", diff = scratch / "diff.png";
    auto const written = RunRecorder("--input " + Quote(scratch / "a.txt") + " --trace " + Quote(stored) + " --pictures " + Quote(pictures)
        + " --exec " + kProgram + " -- play 3");
    ASSERT_EQ(written.exit_code, 1) << written.err; // the program's own status 3
    auto const lines = SplitLines(ReadFile(stored));
    ASSERT_EQ(lines.size(), 4u);
    WriteFile(scratch / "short.trace", lines[0] + "\n" + lines[1] + "\n");
    WriteFile(scratch / "damaged.pictures", ReadFile(pictures).substr(0, 40));

    struct Case {
        std::string keys, trace, pictures;
        int exit_code;
        std::string error; // after "showcase-record: "; "" when the traces agree
    };
    std::string const in_diff = "; stored and run side by side in '" + diff + "'";
    Case const cases[] = {
        { "a.txt", stored, pictures, 0, "" }, // the same run, status 3 and all
        { "b.txt", stored, pictures, 1, "frame 2 differs from '" + stored + "': expected '" + lines[2] + "', got 'wait 250000 " },
        { "a.txt", scratch / "short.trace", pictures, 1, "frame 2 is not in '" + scratch / "short.trace" + "', which ends after 2 frames: got '" },
        { "b.txt", stored, "", 1, in_diff + "; no pictures of the stored trace to show\n" },
        { "b.txt", stored, scratch / "damaged.pictures", 1, in_diff + "; pictures '" + scratch / "damaged.pictures" + "' are damaged\n" },
    };
    for (auto const& c : cases) {
        std::filesystem::remove(diff);
        auto const run = RunRecorder("--input " + Quote(scratch / c.keys) + " --compare " + Quote(c.trace)
            + (c.pictures.empty() ? "" : " --compare-pictures " + Quote(c.pictures)) + " --diff-png " + Quote(diff) + " --exec " + kProgram
            + " -- play 3");
        SCOPED_TRACE(c.keys + " " + c.trace + " " + c.pictures);
        EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
        if (c.error.empty()) {
            EXPECT_EQ(run.err, "");
            EXPECT_FALSE(std::filesystem::exists(diff));
            continue;
        }
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        EXPECT_EQ(PngSize(ReadFile(diff)), std::make_pair(644u, 200u));
        if (c.keys == "b.txt" && c.pictures == pictures)
            ExpectTheDifferenceMarked(ReadPng(diff));
    }
}

// What a golden run reads and writes is checked before the run: a stored trace that cannot be
// read or is some other file, and a --pictures or --diff-png that cannot be written or names
// another file of the run, fail at once and leave the trace unwritten and the stored one as it was.
TEST(GoldenCompare, BadNamesFailBeforeTheRunAndWriteNothing)
{
    TempDir scratch;
    std::string const stored = scratch / "stored.trace", trace = scratch / "run.trace";
    std::string const stored_text = "wait 15000 41fdfb3e 213c6c31\nend 0 41fdfb3e 213c6c31\n";
    WriteFile(stored, stored_text);
    WriteFile(scratch / "notes.txt", "wait for it\n");
    struct Case {
        std::string arguments;
        int exit_code;
        std::string error; // after "showcase-record: "
    };
    Case const cases[] = {
        { "--compare " + Quote(scratch / "missing.trace"), 1,
            "cannot read the trace '" + scratch / "missing.trace" + "' to compare with: No such file or directory" },
        { "--compare " + Quote(scratch.path().string()), 1,
            "cannot read the trace '" + scratch.path().string() + "' to compare with: not a regular file (a folder)" },
        { "--compare " + Quote(scratch / "notes.txt"), 1,
            "'" + scratch / "notes.txt" + "' is not a trace of the recorder: line 1 is not a frame (wait, step or end, and two CRCs) or a mark line" },
        { "--pictures " + Quote(scratch / "no/run.pictures"), 1, "cannot write '" + scratch / "no/run.pictures" + "': No such file or directory" },
        { "--compare " + Quote(stored) + " --diff-png " + Quote(scratch / "no/diff.png"), 1,
            "cannot write '" + scratch / "no/diff.png" + "': No such file or directory" },
        { "--pictures " + Quote(trace), 2, "--trace and --pictures name one file, '" + trace + "'; each output needs its own (see --help)" },
        { "--compare " + Quote(stored) + " --diff-png " + Quote(stored), 1,
            "--diff-png '" + stored + "' is the same file as the --compare trace '" + stored + "' that the run reads; nothing was written" },
    };
    for (auto const& c : cases) {
        std::filesystem::remove(trace);
        auto const run = RunRecorder("-C " + Quote(KESTOVA_DATA_DIR) + " --trace " + Quote(trace) + " " + c.arguments);
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(run.exit_code, c.exit_code);
        EXPECT_EQ(run.err, "showcase-record: " + c.error + "\n");
        EXPECT_FALSE(std::filesystem::exists(trace));
        EXPECT_EQ(ReadFile(stored), stored_text);
    }
    // The stored trace named as --trace too is refused before it is replaced.
    auto const same = RunRecorder("-C " + Quote(KESTOVA_DATA_DIR) + " --compare " + Quote(stored) + " --trace " + Quote(stored));
    EXPECT_EQ(same.exit_code, 1);
    EXPECT_EQ(ReadFile(stored), stored_text);
}

}
}
