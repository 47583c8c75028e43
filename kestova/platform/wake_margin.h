// How long before a deadline a sleep must end so that the spin after it lands on time. Sleeps
// and timers wake late by an amount that depends on the machine (and on a browser's timers), so
// the margin follows it: it jumps to one and a half times a lateness above it (plus some
// headroom) and shrinks slowly, between its bounds. The window and the web page sleep so.
#pragma once

#include "kestova/platform/language_standard.h"

#include <chrono>

namespace kestova::platform {

class WakeMargin {
public:
    using Clock = std::chrono::steady_clock;

    struct Bounds {
        Clock::duration least;
        Clock::duration most;
        Clock::duration start;
        Clock::duration headroom; // added to one and a half times the lateness
    };

    explicit WakeMargin(Bounds bounds)
        : m_bounds(bounds)
        , m_margin(bounds.start)
    {
    }

    Clock::duration margin() const { return m_margin; }
    // Learns from a sleep that was planned to end at `planned` and ended at `woke`.
    void note_wake(Clock::time_point planned, Clock::time_point woke);

private:
    Bounds m_bounds;
    Clock::duration m_margin;
};

}
