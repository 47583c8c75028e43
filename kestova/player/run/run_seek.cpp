/*
 * Holds one target at a time and is asked about each frame as it comes due. A frame or time target
 * is settled in arrive(), which leaves an entry offset to be taken once. A marker target is first
 * turned into a frame target by marker_met().
 */
#include "kestova/player/run/run_seek.h"

#include <cmath>

namespace kestova::player {

std::uint64_t WholeMicroseconds(double seconds)
{
    // Written as a negation so that NaN gives 0 too, as negative times do.
    if (!(seconds > 0))
        return 0;
    // Capped at 10^18, which still fits the signed result of llround.
    if (seconds >= 1e12)
        return 1'000'000'000'000'000'000;
    return static_cast<std::uint64_t>(std::llround(seconds * 1e6));
}

bool RunSeek::arrive(RunPosition const& position, std::uint64_t length_us)
{
    if (!m_target)
        return true;
    bool reached = false;
    switch (m_target->kind) {
    case SeekTarget::Kind::Frame:
        reached = position.frame >= m_target->frame;
        // The offset belongs to the sought frame alone; a later one is entered at its start.
        if (reached)
            m_entry_offset_us = position.frame == m_target->frame ? m_target->time_us : 0;
        break;
    case SeekTarget::Kind::Time: {
        std::uint64_t const start_us = position.whole_us();
        // A frame starting at 1,000,000 and lasting 70,000 holds 1,030,000 (offset 30,000), but
        // 1,070,000 falls to the next.
        reached = start_us + length_us > m_target->time_us;
        if (reached)
            m_entry_offset_us = m_target->time_us > start_us ? m_target->time_us - start_us : 0;
        break;
    }
    case SeekTarget::Kind::Marker:
    case SeekTarget::Kind::Gather:
        break;
    }
    if (reached)
        m_target.reset();
    return reached;
}

std::uint64_t RunSeek::take_entry_offset_us()
{
    std::uint64_t const offset_us = m_entry_offset_us;
    m_entry_offset_us = 0;
    return offset_us;
}

void RunSeek::marker_met(RunLog const& log, Marker const& marker)
{
    if (!m_target || m_target->kind != SeekTarget::Kind::Marker)
        return;
    bool found = !m_target->marker;
    // The N-th time from the run's start: the markers met are kept in run order.
    if (m_target->marker && NamesMarker(*m_target->marker, marker))
        found = log.times_met(marker.name) == m_target->marker->occurrence;
    if (found)
        m_target = SeekTarget::Frame(log.position().frame);
}

std::optional<bool> RunSeek::Backwards(SeekTarget const& target, RunPosition const& position)
{
    switch (target.kind) {
    case SeekTarget::Kind::Frame:
        if (target.frame == position.frame)
            return std::nullopt;
        return target.frame < position.frame;
    case SeekTarget::Kind::Time:
        return target.time_us < position.whole_us();
    case SeekTarget::Kind::Marker:
        return false;
    case SeekTarget::Kind::Gather:
        // Gathering starts from the run's first frame, so it needs a replay wherever the run is.
        return true;
    }
    return std::nullopt;
}

}
