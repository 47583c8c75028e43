// A display without a window, for tests and recording. Its clock is virtual: a wait advances
// it at once and never sleeps, a step advances it by one 70.086 Hz refresh. Every presented
// frame is handed to the observers; markers are kept with the position where they came.
// Input comes from a script of timed events (platform/input_script.h), each delivered once
// the clock has reached its time: at a wait or a step, or when the program polls.
#pragma once

#include <functional>
#include <vector>

#include "platform/display.h"
#include "platform/input_script.h"
#include "platform/run_position.h"

namespace kestova::platform {

class HeadlessDisplay final : public Display {
public:
    using Observer = std::function<void(Frame const&)>;

    using MarkerObserver = std::function<void(PlayedMarker const&)>;

    void add_observer(Observer observer) { m_observers.push_back(std::move(observer)); }
    void add_marker_observer(MarkerObserver observer) { m_marker_observers.push_back(std::move(observer)); }

    void wait(std::uint32_t duration_us) override;
    void step() override;
    void end(int status) override;
    void mark(Marker const& marker) override;

    // Events still to come, in time order; those of the past are delivered at the next poll.
    void set_input_script(InputScript script);
    void poll_input() override;
    // Waits (one Wait frame) up to the next scripted event; with none left, presents one
    // step and asks the program to quit, since no input can come any more.
    void wait_for_input() override;
    // The clock in microseconds: every wait, and every step as one refresh.
    double now_us() const { return static_cast<double>(m_waited_us) + static_cast<double>(m_steps) * kStepDurationUs; }

    // Virtual time: the sum of all waits, and the number of step frames.
    std::uint64_t waited_us() const { return m_waited_us; }
    std::uint64_t step_count() const { return m_steps; }
    double elapsed_seconds() const { return (static_cast<double>(m_waited_us) + static_cast<double>(m_steps) * kStepDurationUs) / 1e6; }
    bool ended() const { return m_ended; }
    int end_status() const { return m_end_status; }
    // Frames presented so far and the virtual time they took.
    RunPosition position() const { return { m_frames, m_waited_us, m_steps }; }
    std::vector<PlayedMarker> const& markers() const { return m_markers; }

private:
    void notify(Frame const& frame);
    // Delivers what is due, then ends the program if a stop applies to it.
    void after_frame();

    std::vector<Observer> m_observers;
    std::vector<MarkerObserver> m_marker_observers;
    std::vector<PlayedMarker> m_markers;
    std::uint64_t m_frames { 0 };
    std::uint64_t m_waited_us { 0 };
    std::uint64_t m_steps { 0 };
    InputScript m_script;
    std::size_t m_next_event { 0 };
    bool m_ended { false };
    int m_end_status { 0 };
};

}
