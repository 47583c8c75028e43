#include "kestova/player/run/frame_pace.h"

#include <algorithm>

#include "kestova/platform/run_position.h"

namespace kestova::player {

namespace {

using namespace std::chrono_literals;

// A step deadline (or the end of the frame before a wait) further behind than this restarts
// from now instead of catching up; short hiccups (a slow present, a late wake) are caught up by
// the frames after them.
constexpr auto kStepCatchUpLimit = 100ms;

}

FramePace::Clock::duration FramePace::real_duration(double run_us) const
{
    return std::chrono::ceil<Clock::duration>(std::chrono::duration<double, std::micro>(std::max(0.0, run_us) / m_speed));
}

std::uint64_t FramePace::remaining_us(Clock::time_point now) const
{
    if (m_paused)
        return std::min(m_paused_remaining_us, m_length_us);
    if (now >= m_deadline)
        return 0;
    double const left_us = std::chrono::duration<double, std::micro>(m_deadline - now).count() * m_speed;
    return std::min(m_length_us, static_cast<std::uint64_t>(left_us));
}

FramePace::Clock::time_point FramePace::wait_start(Clock::time_point now) const
{
    // A wake that comes late (a browser's timers, a busy machine) shortens the next frame
    // instead of adding up over the run.
    if (m_frame_end_valid && now >= m_frame_end && now - m_frame_end <= kStepCatchUpLimit)
        return m_frame_end;
    return now;
}

void FramePace::begin(Clock::time_point start, std::uint64_t length_us, std::uint64_t entered_us, bool step)
{
    m_length_us = length_us;
    entered_us = std::min(entered_us, length_us);
    if (step) {
        if (!m_step_deadline_valid || start - m_step_deadline > kStepCatchUpLimit) {
            m_step_deadline = start;
            m_step_deadline_valid = true;
        }
        m_step_deadline += real_duration(kStepDurationUs);
        m_deadline = m_step_deadline;
    } else {
        m_deadline = start + real_duration(static_cast<double>(length_us - entered_us));
    }
    m_paused_remaining_us = length_us - entered_us;
    m_holding = true;
}

bool FramePace::ran_out(Clock::time_point now)
{
    if (m_paused || now < m_deadline)
        return false;
    m_frame_end = m_deadline;
    m_frame_end_valid = true;
    return true;
}

void FramePace::retime(Clock::time_point now, std::uint64_t left_us, bool was_paused, double was_speed, bool step)
{
    if (m_paused && !was_paused) {
        m_paused_remaining_us = left_us;
    } else if (!m_paused && (was_paused || m_speed != was_speed)) {
        m_deadline = now + real_duration(static_cast<double>(left_us));
        m_step_deadline = m_deadline;
        m_step_deadline_valid = step;
    }
}

void FramePace::leave_in_frame(Clock::time_point now, std::uint64_t left_us)
{
    m_paused_remaining_us = left_us;
    m_deadline = now + real_duration(static_cast<double>(left_us));
}

void FramePace::start_pass()
{
    m_step_deadline_valid = false;
    m_frame_end_valid = false;
    m_holding = false;
}

}
