#include "kestova/images/gif/run_time.h"

#include <cmath>

namespace kestova::images::gif {

Ticks FrameDuration(platform::Frame const& frame)
{
    switch (frame.reason) {
    case platform::FrameReason::Wait:
        return Ticks { frame.duration_us } * kTicksPerUs;
    case platform::FrameReason::Step:
        return kTicksPerStep;
    case platform::FrameReason::End:
        break;
    }
    return 0;
}

std::int64_t RoundToCs(Ticks ticks) { return (ticks + kTicksPerCs / 2) / kTicksPerCs; }

Ticks SecondsToTicks(double seconds)
{
    // Beyond about two years the ticks would not fit: such a time is as good as never.
    double const ticks = seconds * static_cast<double>(kTicksPerSecond);
    if (!(ticks < 0x1p62))
        return Ticks { 1 } << 62;
    return static_cast<Ticks>(std::llround(ticks));
}

double TicksToSeconds(Ticks ticks) { return static_cast<double>(ticks) / static_cast<double>(kTicksPerSecond); }

}
