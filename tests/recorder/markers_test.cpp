// Markers through the recorder: the marker lines of the trace sit between the very frames of
// the golden trace, where --list and --markers place them; a GIF cut by marker names is the
// one cut by their times.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>

#include "kestova/transitions/catalogue.h"

#include "recorder_process.h"
#include "trace_reading.h"

namespace kestova::recorder {
namespace {

using namespace testing;

struct Listed {
    double seconds = 0;
    std::uint64_t frame = 0;
    std::string kind, name;
};

std::vector<Listed> ListOf(std::string const& directory)
{
    RecorderRun const run = RunRecorder("-C " + Quote(directory) + " --list");
    EXPECT_EQ(run.exit_code, 0) << run.err;
    std::vector<Listed> listed;
    auto lines = SplitLines(run.out);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::istringstream fields(lines[i]);
        Listed entry;
        fields >> entry.seconds >> entry.frame >> entry.kind >> entry.name;
        listed.push_back(entry);
    }
    return listed;
}

TEST(RecorderMarkers, TraceMarkLinesListAndMarkersAgreeWithTheGoldenFrames)
{
    RecorderRun const marked = RunRecorder("-C " + Quote(KESTOVA_DATA_DIR) + " --trace - --trace-markers");
    ASSERT_EQ(marked.exit_code, 0) << marked.err;
    RecorderRun const plain = RunRecorder("-C " + Quote(KESTOVA_DATA_DIR) + " --markers");
    ASSERT_EQ(plain.exit_code, 0) << plain.err;
    auto const listed = ListOf(KESTOVA_DATA_DIR);
    auto const marker_lines = SplitLines(plain.out);
    ASSERT_GE(listed.size(), 60u);
    ASSERT_EQ(marker_lines.size(), listed.size());

    // Without its mark lines the trace is the golden one; each mark line comes after as many
    // frames, and as much run time, as --list and --markers say.
    std::vector<std::string> frames;
    std::vector<TraceEntry> entries;
    double clock_s = 0;
    std::size_t marker = 0;
    for (auto const& line : SplitLines(marked.out)) {
        if (line.rfind("mark ", 0) != 0) {
            frames.push_back(line);
            entries = ParseTrace({ line });
            clock_s += DurationSeconds(entries.front());
            continue;
        }
        ASSERT_LT(marker, listed.size()) << line;
        EXPECT_EQ(line, "mark " + listed[marker].kind + " " + listed[marker].name);
        EXPECT_EQ(listed[marker].frame, frames.size()) << line;
        EXPECT_NEAR(listed[marker].seconds, clock_s, 0.0005) << line;
        EXPECT_EQ(marker_lines[marker], std::to_string(std::llround(clock_s * 1e6)) + " " + listed[marker].name);
        ++marker;
    }
    EXPECT_EQ(marker, listed.size());
    EXPECT_EQ(frames, SplitLines(ReadFile(GOLDEN_TRACE)));
    EXPECT_EQ(RunRecorder("-C " + Quote(KESTOVA_DATA_DIR) + " --trace -").out, ReadFile(GOLDEN_TRACE)) << "marker lines by default";
}

// A cut by marker names holds exactly the frames from the first marker's frame up to the one
// before the second's: one transition, here the second tour's two-band row wipe.
TEST(RecorderMarkers, FramesCutByMarkerNamesAreThoseBetweenTheMarkers)
{
    auto const listed = ListOf(KESTOVA_DATA_DIR);
    auto frame_of = [&](std::string const& name, int occurrence) {
        for (auto const& entry : listed)
            if (entry.name == name && --occurrence == 0)
                return entry.frame;
        return std::uint64_t { 0 };
    };
    std::uint64_t const first = frame_of("WipeRowsInward2", 2), next = frame_of("WipeRowsOutward2", 2);
    ASSERT_GT(next, first + 10);
    TempDir dir;
    RecorderRun const run = RunRecorder("-C " + Quote(KESTOVA_DATA_DIR) + " --from WipeRowsInward2:2 --to WipeRowsOutward2:2 --frames " + Quote(dir / "cut"));
    ASSERT_EQ(run.exit_code, 0) << run.err;
    std::vector<std::string> written, expected;
    for (auto const& file : std::filesystem::directory_iterator(dir / "cut"))
        written.push_back(file.path().filename().string());
    std::sort(written.begin(), written.end());
    for (std::uint64_t frame = first; frame < next; ++frame) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%05llu.png", static_cast<unsigned long long>(frame));
        expected.push_back(name);
    }
    EXPECT_EQ(written, expected);
}

// A marker may be given as --list prints it, in words and small letters, or in any case: the
// run is the one its name gives.
TEST(RecorderMarkers, NamesAndLabelsInAnyCaseMeanTheirMarker)
{
    struct Case {
        char const* given;
        char const* meant;
    };
    for (auto const& c : { Case { "finale", "Finale" }, Case { "FINALE", "Finale" }, Case { "'wipe tour 2'", "WipeTour2" },
             Case { "boxshrink:2", "BoxShrink:2" } }) {
        auto trace = [&](std::string const& from) {
            RecorderRun const run = RunRecorder("-C " + Quote(KESTOVA_DATA_DIR) + " --from " + from + " --to 104 --trace -");
            EXPECT_EQ(run.exit_code, 0) << from << ": " << run.err;
            return run.out;
        };
        std::string const meant = trace(c.meant);
        EXPECT_GT(meant.size(), 100u);
        EXPECT_EQ(trace(c.given), meant) << c.given;
    }
}

// The script plays its transitions from the one table: each entry is played under its own name,
// and nothing else is announced as a transition.
TEST(RecorderMarkers, TheRunPlaysEveryTransitionOfTheTableAndNoOther)
{
    std::set<std::string> played;
    for (auto const& entry : ListOf(KESTOVA_DATA_DIR))
        if (entry.kind == "transition") played.insert(entry.name);
    std::set<std::string> table;
    for (auto const& entry : AllTransitions()) table.insert(std::string(entry.name));
    EXPECT_EQ(table.size(), AllTransitions().size()) << "two entries share a name";
    EXPECT_EQ(played, table);
}

// In a folder without the data files the listing has nothing to list: the run's failure is the
// recorder's, with the reason and no table.
TEST(RecorderMarkers, AListingOfARunThatCannotStartFails)
{
    TempDir empty;
    for (char const* option : { "--list", "--markers" }) {
        RecorderRun const run = RunRecorder(std::string("-C ") + Quote(empty.path().string()) + " " + option);
        EXPECT_EQ(run.exit_code, 1) << option;
        EXPECT_EQ(run.out, "") << option;
        EXPECT_NE(run.err.find("KESTOVA.KVX"), std::string::npos) << run.err;
    }
}

}
}
