// What the trace of the whole run must show because of the script alone, whatever the data
// files hold: the pauses of every scene in order, their counts by duration and their sum, the
// step frames of the unpaced transitions, and the colour table's one change at the end.
#include <gtest/gtest.h>

#include <map>

#include "recorder_process.h"
#include "trace_reading.h"

namespace kestova::recorder {
namespace {

using namespace testing;

// A run of equal frames: `count` waits of `us`, or `count` step frames (us = 0).
struct Segment {
    std::string kind;
    std::uint32_t us;
    int count;
    bool operator==(Segment const&) const = default;
};

std::ostream& operator<<(std::ostream& out, Segment const& s) { return out << s.kind << ' ' << s.us << " x" << s.count; }

void Append(std::vector<Segment>& segments, Segment const& segment)
{
    if (!segments.empty() && segments.back().kind == segment.kind && segments.back().us == segment.us)
        segments.back().count += segment.count;
    else
        segments.push_back(segment);
}

// The script, call by call, with each transition's pauses (steps - 1 of them) or step frames.
// A push or reveal shows 99 or 159 steps and then its final whole-page copy, a slide 100 or
// 160 steps, a shake of 15 cycles 30 phases and then the page in place: each a frame.
std::vector<Segment> ExpectedScript()
{
    std::vector<Segment> s;
    auto wait = [&](std::uint32_t us, int count) { Append(s, { "wait", us, count }); };
    auto steps = [&](int count) { Append(s, { "step", 0, count }); };
    auto box = [&] { wait(12'000, 99); };

    // Fly-by: Image1 wiped in, held, stripes, the backdrop, 28 animation frames.
    wait(15'000, 79);
    wait(1'000'000, 1);
    wait(20'000, 79);
    wait(15'000, 79);
    wait(100'000, 28);
    // Transition tour: BoxGrow, BoxShrink, BoxGrow, then slides, reveals and pushes.
    box(), box(), box();
    steps(100), steps(100), steps(100);   // SlideDown, RevealUp, SlideUp
    steps(100), steps(160), steps(160);   // RevealDown, SlideLeft, RevealRight
    steps(160), steps(160), steps(100);   // SlideRight, RevealLeft, PushDown
    steps(100), steps(160), steps(160);   // PushUp, PushLeft, PushRight
    // Wipe tour, twice.
    for (int repetition = 0; repetition < 2; ++repetition) {
        wait(20'000, 99), wait(20'000, 99); // rows, 1 band
        wait(35'000, 49), wait(35'000, 49);
        wait(50'000, 24), wait(50'000, 24);
        wait(65'000, 12), wait(65'000, 12);
        wait(20'000, 79), wait(15'000, 79); // columns, 1 panel
        wait(35'000, 39), wait(30'000, 39);
        wait(50'000, 19), wait(45'000, 19);
        wait(65'000, 9), wait(60'000, 9);
        steps(31), steps(31); // the two shakes
    }
    // Finale.
    box(), wait(3'000'000, 1);
    for (int repetition = 0; repetition < 2; ++repetition)
        box(), wait(2'000'000, 1), box(), wait(2'000'000, 1);
    box(), wait(2'000'000, 1);
    box(), box(), box(), wait(3'000'000, 1);
    wait(3'000'000, 1);
    Append(s, { "end", 0, 1 });
    return s;
}

class ScriptCounts : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_trace = ParseTrace(TraceOf(KESTOVA_DATA_DIR)); }
    static std::vector<TraceEntry> s_trace;
};
std::vector<TraceEntry> ScriptCounts::s_trace;

TEST_F(ScriptCounts, ScenesComeInTheScriptsOrder)
{
    std::vector<Segment> actual;
    for (auto const& entry : s_trace)
        Append(actual, { entry.kind, entry.us, 1 });
    std::vector<Segment> const expected = ExpectedScript();
    for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i)
        ASSERT_EQ(actual[i], expected[i]) << "at run " << i << " of equal frames";
    EXPECT_EQ(actual.size(), expected.size());
}

TEST_F(ScriptCounts, PausesByDurationAndInAll)
{
    std::map<std::uint32_t, int> const expected {
        { 12'000, 1188 }, { 15'000, 316 }, { 20'000, 633 }, { 30'000, 78 }, { 35'000, 274 }, { 45'000, 38 },
        { 50'000, 134 }, { 60'000, 18 }, { 65'000, 66 }, { 100'000, 28 }, { 1'000'000, 1 }, { 2'000'000, 5 },
        { 3'000'000, 3 },
    };
    std::map<std::uint32_t, int> actual;
    std::uint64_t total_us = 0;
    int waits = 0, steps = 0;
    for (auto const& entry : s_trace) {
        if (entry.kind == "wait") {
            ++actual[entry.us];
            total_us += entry.us;
            ++waits;
        }
        steps += entry.kind == "step";
    }
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(waits, 2782);
    EXPECT_EQ(total_us, 80'166'000u);
    // 1552 steps of the slides, pushes and reveals and 120 shake phases, plus the final
    // whole-page copies of the 8 pushes and reveals and the 4 shakes, shown as frames.
    EXPECT_EQ(steps, 1552 + 120 + 8 + 4);
    EXPECT_EQ(s_trace.back().kind, "end");
    EXPECT_EQ(s_trace.back().status, 0);
}

TEST_F(ScriptCounts, ColourTableChangesOnceAtTheLastPause)
{
    ASSERT_GE(s_trace.size(), 3u);
    std::size_t const last_wait = s_trace.size() - 2;
    for (std::size_t i = 1; i < last_wait; ++i)
        ASSERT_EQ(s_trace[i].palette, s_trace[0].palette) << "colour table changed at line " << i + 1;
    // Entry 0 takes entry 75's color between the last two pauses; the picture stays.
    EXPECT_NE(s_trace[last_wait].palette, s_trace[0].palette);
    EXPECT_EQ(s_trace[last_wait].screen, s_trace[last_wait - 1].screen);
    EXPECT_EQ(s_trace.back().palette, s_trace[last_wait].palette);
    EXPECT_EQ(s_trace.back().screen, s_trace[last_wait].screen);
}

}
}
