/*
 * A picture's end is known only when the next arrives, so add() settles the pending one first.
 */
#include "kestova/images/gif/gif_timeline.h"

#include <algorithm>

namespace kestova::images::gif {

void GifTimeline::add(Picture const& picture, Ticks duration)
{
    if (m_pending) {
        std::int64_t const end_cs = RoundToCs(m_now);
        // Steps of 1.43 cs end at 1, 3, 4: the first is replaced, the second emitted with 3.
        if (end_cs - m_pending_start_cs >= kMinDelayCs) {
            m_emit(*m_pending, end_cs - m_pending_start_cs);
            m_pending_start_cs = end_cs;
        }
    }
    m_pending = picture;
    m_now += duration;
}

void GifTimeline::finish()
{
    if (!m_pending)
        return;
    std::int64_t const end_cs = RoundToCs(m_now);
    m_emit(*m_pending, std::max(end_cs - m_pending_start_cs, kMinDelayCs));
    m_pending.reset();
}

}
