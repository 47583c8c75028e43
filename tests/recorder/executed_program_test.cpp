// showcase-record --exec: a program of one's own, run as a child process, recorded with its
// input script, markers and exit status; programs that die, break the stream or are not built
// on the library.
#include <gtest/gtest.h>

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
    auto const run_with = [&](std::string const& keys, std::string const& more) {
        return RunRecorder("--trace - --trace-markers --input " + Quote(scratch / keys) + " " + more + " --exec " + kProgram + " -- play 3");
    };
    auto const a = run_with("a.txt", "--png " + Quote(scratch / "a.png") + " --gif " + Quote(scratch / "a.gif") + " --from Answer");
    auto const b = run_with("b.txt", "");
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
    // What the program printed went to stderr, away from the trace.
    EXPECT_NE(a.err.find("played"), std::string::npos) << a.err;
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
