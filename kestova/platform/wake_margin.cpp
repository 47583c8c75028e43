/*
 * Adapts a sleep's safety margin to how late wakes come.
 */
#include "kestova/platform/wake_margin.h"

#include <algorithm>

namespace kestova::platform {

void WakeMargin::note_wake(Clock::time_point planned, Clock::time_point woke)
{
    auto const late = woke - planned;
    // A wake 400 us late with 100 us headroom wants 700 us.
    auto const wanted = late + late / 2 + m_bounds.headroom;
    if (wanted > m_margin)
        m_margin = std::min<Clock::duration>(wanted, m_bounds.most);
    else
        m_margin = std::max<Clock::duration>(m_margin - m_margin / 64, m_bounds.least);
}

}
