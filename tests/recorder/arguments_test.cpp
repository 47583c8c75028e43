// The recorder's arguments: every usage error is one line in words and exit status 2; values
// past the end of the run are refused (--from) or fitted to it (--to), never overflowed.
#include <gtest/gtest.h>

#include <algorithm>

#include "gif_reading.h"
#include "recorder_process.h"

namespace kestova::recorder {
namespace {

using namespace testing;

struct UsageCase {
    char const* name;
    std::string arguments;
    std::string message; // the whole line
};

// Test listings name a case by its name, not its bytes.
[[maybe_unused]] void PrintTo(UsageCase const& c, std::ostream* os) { *os << c.name; }

class RecorderUsage : public ::testing::TestWithParam<UsageCase> { };

TEST_P(RecorderUsage, IsOneLineInWordsAndStatusTwo)
{
    TempDir dir;
    RecorderRun const run = RunRecorder("-C " + Quote(KESTOVA_DATA_DIR) + " " + GetParam().arguments, dir.path().string());
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err, "showcase-record: " + GetParam().message + "\n");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "an output was written";
}

// Moments are read as the player reads them (player/moment/run_moment.h), in its words.
std::string const kNotAMoment = ": not a time, frame or marker: 61.4 (seconds), #2311 (a frame) or a marker (WipeTour1, BoxGrow:2) (see --help)";

INSTANTIATE_TEST_SUITE_P(Arguments, RecorderUsage,
    ::testing::Values(
        UsageCase { "FromNotANumber", "--from nan --gif x.gif", "--from nan: no marker of that name in the run (see --help)" },
        UsageCase { "FromInfinite", "--from inf --gif x.gif", "--from inf: no marker of that name in the run (see --help)" },
        UsageCase { "FromNegative", "--from -1 --gif x.gif", "--from -1" + kNotAMoment },
        UsageCase { "FromBeyondDouble", "--from 1" + std::string(400, '0') + " --gif x.gif", "--from 1" + std::string(400, '0') + kNotAMoment },
        UsageCase { "FromWithAnotherUnit", "--from 3m --gif x.gif", "--from 3m" + kNotAMoment },
        UsageCase { "FromAFrame", "--from '#5' --gif x.gif", "--from #5: a recording starts and stops at a time or a marker, not a frame (see --help)" },
        UsageCase { "FromAMarkerTooOften", "--from Finale:2 --gif x.gif", "--from Finale:2: the marker comes once only (see --help)" },
        UsageCase { "ToNotANumber", "--to x --gif x.gif", "--to x: no marker of that name in the run (see --help)" },
        UsageCase { "FromPastTheEnd", "--from 1e9 --gif x.gif", "--from 1e+09 is past the end of the run (104.194 s) (see --help)" },
        UsageCase { "ToBeforeFrom", "--from 3 --to 2 --gif x.gif", "--to (2) must be later than --from (3) (see --help)" },
        UsageCase { "EmptyTrace", "--trace ''", "--trace needs a name (see --help)" },
        UsageCase { "EmptyGif", "--gif ''", "--gif needs a name (see --help)" },
        UsageCase { "EmptyProgram", "--program '' --gif x.gif", "--program needs a name (see --help)" },
        UsageCase { "UnknownOption", "--colour", "The following argument was not expected: --colour (see --help)" },
        UsageCase { "MissingValue", "--gif", "--gif: 1 required TEXT missing (see --help)" }),
    [](auto const& test) { return std::string(test.param.name); });

// A window that reaches past the end of the run is cut there, and says so.
TEST(RecorderWindow, ToPastTheEndRecordsToTheEndWithANote)
{
    TempDir dir;
    RecorderRun const run = RunRecorder("-C " + Quote(KESTOVA_DATA_DIR) + " --from 100 --to 1e12 --gif " + Quote(dir / "end.gif"));
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "showcase-record: --to 1e+12 is past the end of the run (104.194 s): recording to its end\n");
    DecodedGif const gif = DecodeGif(dir / "end.gif", false);
    ASSERT_TRUE(gif.ok);
    EXPECT_NEAR(gif.total_cs(), 419, 2); // the last 4.194 s
}


// Without an archive the run's length is not known beforehand: a --to far past any run still
// records the run (its one black frame), rather than overflowing into an empty window.
TEST(RecorderWindow, ToFarPastAnyRunRecordsARunWithoutItsArchive)
{
    TempDir dir;
    RecorderRun const run = RunRecorder("--to 1e12 --gif x.gif", dir.path().string());
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "showcase-record: cannot open the archive KESTOVA.KVX in " + dir.path().string() + ": it is missing\n");
    DecodedGif const gif = DecodeGif(dir / "x.gif", false);
    EXPECT_TRUE(gif.ok);
}

// --shipped before anything is installed: the recorder in its build tree plays the build's data.
TEST(RecorderData, ShippedFromTheBuildTreeIsTheBuildsDataFolder)
{
    TempDir dir;
    RecorderRun const run = RunRecorder("--shipped --list", dir.path().string());
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.out.find("Finale"), std::string::npos) << run.out;
}

// Only a name ending in .webm makes a WebM: one that asks for another container gets an MP4, and
// is told so; .mp4 and a name without an ending are not.
TEST(RecorderVideo, ANameOfAnotherContainerIsToldItHoldsMp4)
{
    TempDir dir;
    for (std::string const name : { "clip.mkv", "clip.MP4", "clip" }) {
        RecorderRun const run = RunRecorder("-C " + Quote(KESTOVA_DATA_DIR) + " --to 0.2 --threads 2 --video " + Quote(dir / name));
        ASSERT_EQ(run.exit_code, 0) << name << ": " << run.err;
        std::string const note = name == "clip.mkv"
            ? "showcase-record: note: '" + dir / name + "' is written as MP4 (H.264); a name ending in .mp4 or .webm says what it holds\n"
            : "";
        EXPECT_EQ(run.err, note) << name;
        EXPECT_EQ(ReadFile(dir / name).substr(4, 4), "ftyp") << name << " is no MP4";
    }
}

}
}
