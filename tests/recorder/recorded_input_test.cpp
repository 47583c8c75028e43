// The recorder's --input and --program: a scripted quit ends the showcase where it comes, keys
// leave it as it is (it reads none), the examples play their scripts, and bad scripts or
// program names are refused in one line.
#include <gtest/gtest.h>

#include "recorder_process.h"

namespace kestova::recorder::testing {
namespace {

std::vector<std::string> GoldenLines() { return SplitLines(ReadFile(GOLDEN_TRACE)); }

TEST(RecordedInput, AScriptedQuitEndsTheShowcaseThereAndKeysChangeNothing)
{
    TempDir scratch;
    WriteFile(scratch / "quit.txt", "# the viewer leaves after ten seconds\n10 quit\n");
    WriteFile(scratch / "keys.txt", "1 press escape\n2 press q\n3 click left 5 5\n4 down space\n");
    auto const golden = GoldenLines();

    auto const quit = RunRecorder("-C " KESTOVA_DATA_DIR " --trace - --input " + Quote(scratch / "quit.txt"));
    ASSERT_EQ(quit.exit_code, 0) << quit.err;
    auto const lines = SplitLines(quit.out);
    ASSERT_GT(lines.size(), 10u);
    ASSERT_LT(lines.size(), golden.size());
    // The frames up to the quit are the run's own; then the program ends with status 0.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        ASSERT_EQ(lines[i], golden[i]) << "line " << i + 1;
    EXPECT_EQ(lines.back().rfind("end 0 ", 0), 0u) << lines.back();

    auto const keys = RunRecorder("-C " KESTOVA_DATA_DIR " --trace - --input " + Quote(scratch / "keys.txt"));
    ASSERT_EQ(keys.exit_code, 0) << keys.err;
    EXPECT_EQ(SplitLines(keys.out), golden);
}

TEST(RecordedInput, TheExamplesPlayTheirScriptsToTheirLastPicture)
{
    TempDir scratch;
    for (char const* program : { "hello", "plasma", "figures" }) {
        auto const png = scratch / (std::string(program) + ".png");
        auto const run = RunRecorder(std::string("-C ") + KESTOVA_DATA_DIR + " -v --program " + program + " --input "
            + Quote(std::string(EXAMPLES_INPUT_DIR) + "/" + program + ".txt") + " --png " + Quote(png));
        EXPECT_EQ(run.exit_code, 0) << program << ": " << run.err;
        EXPECT_NE(run.err.find("end status 0"), std::string::npos) << program << ": " << run.err;
        EXPECT_GT(ReadFile(png).size(), 1000u) << program;
    }
}

TEST(RecordedInput, BadScriptsAndUnknownProgramsAreRefusedInOneLine)
{
    TempDir scratch;
    WriteFile(scratch / "bad.txt", "0 press a\n1 wiggle\n");
    struct Case {
        std::string arguments;
        int exit_code;
        std::string error;
    };
    Case const cases[] = {
        { "--program tetris", 2, "showcase-record: unknown program 'tetris' (showcase, hello, plasma, figures)\n" },
        { "--input " + Quote(scratch / "bad.txt"), 1,
            "showcase-record: input script '" + (scratch / "bad.txt")
                + "', line 2: unknown event 'wiggle' (down, up, press, move, mousedown, mouseup, click, quit)\n" },
        { "--input " + Quote(scratch / "missing.txt"), 1, "showcase-record: cannot read input script '" + (scratch / "missing.txt") + "': No such file or directory\n" },
    };
    for (auto const& c : cases) {
        auto const run = RunRecorder("-C " KESTOVA_DATA_DIR " --trace - " + c.arguments);
        EXPECT_EQ(run.exit_code, c.exit_code) << c.arguments;
        EXPECT_EQ(run.err, c.error) << c.arguments;
        EXPECT_EQ(run.out, "") << c.arguments;
    }
}

// The input script is an input like the data files: no output replaces it, under any name.
TEST(RecordedInput, TheScriptIsNeverOverwrittenByAnOutput)
{
    TempDir scratch;
    std::string const script = "1 quit\n";
    WriteFile(scratch / "keys.txt", script);
    std::filesystem::create_hard_link(scratch / "keys.txt", scratch / "keys.gif");
    struct Case {
        std::string output; // the option and its name
        std::string shown;  // the name the message gives the script
    };
    Case const cases[] = {
        { "--trace keys.txt", "keys.txt" },
        { "--gif keys.gif", "keys.txt" },
        { "--png ./keys.txt", "keys.txt" },
    };
    for (auto const& c : cases) {
        auto const run = RunRecorder("-C " KESTOVA_DATA_DIR " --input keys.txt " + c.output, scratch.path().string());
        EXPECT_EQ(run.exit_code, 1) << c.output;
        EXPECT_EQ(run.err, "showcase-record: " + c.output + " is the same file as the input script " + c.shown
                + " that the run reads; nothing was written\n")
            << c.output;
        EXPECT_EQ(ReadFile(scratch / "keys.txt"), script) << c.output;
    }
}

}
}
