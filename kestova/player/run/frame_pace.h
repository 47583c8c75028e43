// How long the frame on view stays in real time: its length in run time at the viewer's speed,
// or until played on when paused. A step is one 70.086 Hz refresh paced by the steps before it,
// a wait is timed from the end of the frame before it when that ended a moment earlier, so
// late wakes do not add up.
#pragma once

#include "kestova/platform/language_standard.h"
#include "kestova/player/platform_names.h"

#include <cstdint>

#include "kestova/player/run/player_output.h"

namespace kestova::player {

class FramePace {
public:
    using Clock = PlayerOutput::Clock;

    FramePace(bool paused, double speed) : m_paused(paused), m_speed(speed) { }

    bool paused() const { return m_paused; }
    void set_paused(bool paused) { m_paused = paused; }
    double speed() const { return m_speed; }
    void set_speed(double speed) { m_speed = speed; }

    // A frame is on view (between begin() and end()).
    bool holding() const { return m_holding; }
    std::uint64_t length_us() const { return m_length_us; }
    Clock::time_point deadline() const { return m_deadline; }
    // Run time left of the frame on view, and run time of it shown, at `now`.
    std::uint64_t remaining_us(Clock::time_point now) const;
    std::uint64_t shown_us(Clock::time_point now) const { return m_holding ? m_length_us - remaining_us(now) : 0; }
    Clock::duration real_duration(double run_us) const;

    // Where a wait called at `now` starts: the end of the frame before, when that was a moment ago.
    Clock::time_point wait_start(Clock::time_point now) const;
    // The frame on view from `start`, of `length_us`, `entered_us` of it skipped by a seek.
    void begin(Clock::time_point start, std::uint64_t length_us, std::uint64_t entered_us, bool step);
    // Whether the frame has had its time at `now` (it then ended at its deadline).
    bool ran_out(Clock::time_point now);
    // Commands at `now` paused or played on, or changed the speed, with `left_us` of the frame left.
    void retime(Clock::time_point now, std::uint64_t left_us, bool was_paused, double was_speed, bool step);
    // A seek within the frame on view: only the time left of it changes.
    void leave_in_frame(Clock::time_point now, std::uint64_t left_us);
    void end() { m_holding = false; }
    // The next frame does not follow on from this one (not presented, or sought).
    void break_off() { m_frame_end_valid = false; }
    // A wait does not follow on from steps.
    void break_steps() { m_step_deadline_valid = false; }
    // The run is played again from its start.
    void start_pass();

private:
    bool m_paused;
    double m_speed;
    // The frame on view: its length, when it ends (playing) or how much of it is left (paused),
    // in whole microseconds of run time.
    std::uint64_t m_length_us = 0;
    Clock::time_point m_deadline {};
    std::uint64_t m_paused_remaining_us = 0;
    bool m_holding = false;

    Clock::time_point m_step_deadline {};
    bool m_step_deadline_valid = false;
    // Where the frame on view before this one ended, when it ran its time out.
    Clock::time_point m_frame_end {};
    bool m_frame_end_valid = false;
};

}
