#include "kestova/platform/wake_margin.h"

#include <gtest/gtest.h>

namespace kestova::platform {
namespace {

using namespace std::chrono_literals;

TEST(WakeMargin, FollowsTheLatenessWithinItsBounds)
{
    WakeMargin margin({ 1ms, 8ms, 2ms, 200us });
    WakeMargin::Clock::time_point const planned {};
    EXPECT_EQ(margin.margin(), 2ms);
    // A wake 4 ms late: one and a half times that, plus the headroom.
    margin.note_wake(planned, planned + 4ms);
    EXPECT_EQ(margin.margin(), 6200us);
    // Far later: no more than the most.
    margin.note_wake(planned, planned + 50ms);
    EXPECT_EQ(margin.margin(), 8ms);
    // On time: shrinks by a 64th at a time, never below the least.
    margin.note_wake(planned, planned);
    EXPECT_EQ(margin.margin(), 7875us);
    for (int i = 0; i < 1000; ++i)
        margin.note_wake(planned, planned);
    EXPECT_EQ(margin.margin(), 1ms);
}

}
}
