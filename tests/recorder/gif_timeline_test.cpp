// The GIF timeline: centisecond delays with the rounding carried forward, and no delay under
// 2 cs, on made-up runs. Pictures are told apart by their first pixel.
#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "programs/showcase-record/gif_parts.h"

namespace kestova::recorder {
namespace {

using Emitted = std::vector<std::pair<int, std::int64_t>>; // (picture id, delay in cs)

Picture PictureNumber(int id)
{
    Picture picture;
    picture.screen[0] = static_cast<std::uint8_t>(id);
    return picture;
}

Ticks Us(std::int64_t us) { return us * kTicksPerUs; }

Emitted Play(std::vector<Ticks> const& durations)
{
    Emitted emitted;
    GifTimeline timeline([&](Picture const& picture, std::int64_t delay_cs) { emitted.emplace_back(picture.screen[0], delay_cs); });
    for (std::size_t i = 0; i < durations.size(); ++i)
        timeline.add(PictureNumber(static_cast<int>(i)), durations[i]);
    timeline.finish();
    return emitted;
}

struct TimelineCase {
    char const* name;
    std::vector<Ticks> durations;
    Emitted expected;
};

// Test listings name a case by its name, not its bytes.
[[maybe_unused]] void PrintTo(TimelineCase const& c, std::ostream* os) { *os << c.name; }


class GifTimelineCases : public ::testing::TestWithParam<TimelineCase> { };

TEST_P(GifTimelineCases, EmitsTheExpectedDelays) { EXPECT_EQ(Play(GetParam().durations), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Worked, GifTimelineCases,
    ::testing::Values(
        TimelineCase { "LongPausesKeepTheirLength", { Us(1'000'000), Us(500'000), Us(3'000'000) }, { { 0, 100 }, { 1, 50 }, { 2, 300 } } },
        // 1.5 cs each: boundaries at 0, 2 (1.5 rounds up), 3, 5 (4.5 rounds up); picture 1
        // would get 1 cs, so picture 2 takes its place from 2 cs.
        TimelineCase { "RoundingIsCarriedForward", { Us(15'000), Us(15'000), Us(15'000) }, { { 0, 2 }, { 2, 3 } } },
        // Box steps, 1.2 cs each: the pictures on view at 2, 4 and 6 cs are kept.
        TimelineCase { "ShortFramesGiveWayToLaterOnes", { Us(12'000), Us(12'000), Us(12'000), Us(12'000), Us(12'000) }, { { 1, 2 }, { 2, 2 }, { 4, 2 } } },
        TimelineCase { "StepFramesOfOneRefresh", { kTicksPerStep, kTicksPerStep, kTicksPerStep, kTicksPerStep }, { { 1, 3 }, { 3, 3 } } },
        TimelineCase { "ALastShortPictureGetsTheMinimum", { Us(1'000'000), Us(0) }, { { 0, 100 }, { 1, 2 } } },
        TimelineCase { "NothingAddedNothingEmitted", {}, {} }),
    [](auto const& test) { return std::string(test.param.name); });

// Random runs of waits and steps: every delay is at least 2 cs, the delays add up to the
// rounded length of the run (or just over it when the last picture needs its minimum), and
// the pictures come out in their order.
TEST(GifTimeline, RandomRunsKeepTheirLength)
{
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> kind(0, 3);
    std::uniform_int_distribution<std::int64_t> wait_us(0, 120'000);
    for (int run = 0; run < 200; ++run) {
        std::vector<Ticks> durations(40);
        Ticks total = 0;
        for (auto& duration : durations) {
            duration = kind(random) == 0 ? kTicksPerStep : Us(wait_us(random));
            total += duration;
        }
        Emitted const emitted = Play(durations);
        ASSERT_FALSE(emitted.empty());
        std::int64_t sum = 0;
        int previous_id = -1;
        for (auto const& [id, delay] : emitted) {
            EXPECT_GE(delay, kMinDelayCs);
            EXPECT_GT(id, previous_id);
            previous_id = id;
            sum += delay;
        }
        EXPECT_EQ(emitted.back().first, 39);
        EXPECT_GE(sum, RoundToCs(total));
        EXPECT_LE(sum, std::max(RoundToCs(total), kMinDelayCs) + kMinDelayCs);
    }
}

}
}
