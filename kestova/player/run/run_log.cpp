/*
 * Keeps two kinds of record: lists of markers and transition ends that outlive replays, and a
 * position with counters that start_pass() clears. A counter equal to its list's size means new
 * ground, so the item is appended; a smaller one means a replay, and the item is only counted.
 * This relies on each replay meeting the same markers in the same order.
 */
#include "kestova/player/run/run_log.h"

#include <string>

#include "kestova/player/study/pixel_history.h"

namespace kestova::player {

void RunLog::start_pass()
{
    m_position = {};
    m_markers_this_pass = 0;
    m_transitions_this_pass = 0;
    m_transition_ends_this_pass = 0;
}

void RunLog::advance(std::uint32_t waited_us, std::uint64_t steps)
{
    ++m_position.frame;
    m_position.waited_us += waited_us;
    m_position.steps += steps;
}

std::uint32_t RunLog::mark(Marker const& marker)
{
    // Stored at the current position, the frame not yet advanced past, so a marker met before any
    // frame is at frame 0.
    if (m_markers_this_pass == m_markers.size())
        m_markers.push_back({ marker.kind, std::string(marker.name), std::string(marker.label), m_position });
    ++m_markers_this_pass;
    if (marker.kind == MarkerKind::Transition) {
        // A transition that never said it was done (the program announces only its starts)
        // ends where the next one starts.
        if (m_transition_ends_this_pass < m_transitions_this_pass) {
            // With transitions marked at frames 10 and 25 and no end told between, the second mark
            // records 25 as the first one's end.
            if (m_transition_ends_this_pass == m_transition_ends.size())
                m_transition_ends.push_back(m_position.frame);
            ++m_transition_ends_this_pass;
        }
        ++m_transitions_this_pass;
    }
    return static_cast<std::uint32_t>(m_markers_this_pass - 1);
}

bool RunLog::end_transition()
{
    // Once for each transition marker: a transition within another's (none in practice) is
    // not one more.
    if (m_transition_ends_this_pass >= m_transitions_this_pass)
        return false;
    if (m_transition_ends_this_pass == m_transition_ends.size())
        m_transition_ends.push_back(m_position.frame);
    ++m_transition_ends_this_pass;
    // True on a replay too, though nothing new is recorded then.
    return true;
}

void RunLog::reach_end()
{
    // The first end reached stands; replays leave it alone.
    if (m_end_frame)
        return;
    m_end_frame = m_position.frame;
    m_end_position = m_position;
    // An end at frame 120 gives an end position of frame 121, with the time unchanged.
    ++m_end_position.frame;
}

unsigned long RunLog::times_met(std::string_view name) const
{
    unsigned long times = 0;
    for (std::size_t i = 0; i < m_markers_this_pass; ++i)
        times += m_markers[i].name == name;
    return times;
}

std::uint32_t RunLog::phase_writer() const
{
    // Bounded by this pass, since the list may hold later markers from an earlier one.
    for (std::size_t i = m_markers_this_pass; i-- > 0;)
        if (i < m_markers.size() && m_markers[i].kind == MarkerKind::Phase)
            return static_cast<std::uint32_t>(i);
    return PixelHistory::kNoWriter;
}

std::optional<PlayedSpan> RunLog::span_in_progress() const { return SpanInProgress(m_markers, m_transition_ends, m_position.frame); }

std::optional<std::uint64_t> RunLog::span_end(PlayedSpan const& span) const { return SpanEnd(span, m_markers, m_transition_ends, m_end_frame); }

void RunLog::name_on_view(PlayerView& view) const
{
    std::size_t transitions = 0;
    for (auto const& m : m_markers) {
        // After a seek backwards the list runs on beyond the position.
        if (m.at.frame > m_position.frame)
            break;
        if (m.kind == MarkerKind::Phase) {
            view.phase = m.label;
            view.transition = {};
        } else {
            // Named while it plays: from its marker up to the frame after its last.
            bool const done = transitions < m_transition_ends.size() && m_transition_ends[transitions] <= m_position.frame;
            view.transition = done ? std::string_view {} : std::string_view { m.label };
            ++transitions;
        }
    }
}

}
