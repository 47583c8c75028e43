// A display without a window, for tests and recording. Its clock is virtual: a wait advances
// it at once and never sleeps, a step advances it by one 70.086 Hz refresh. Every presented
// frame is handed to the observers; markers are kept with the position where they came.
// Input comes from a script of timed events (platform/input_script.h), each delivered once
// the clock has reached its time: at a wait or a step, or when the program polls.
//
// Polling takes time here too, so that a program that polls in a loop of its own meets its
// scripted input: each poll counts a microsecond, and polls with no frame between them add up
// to a refresh, presented as a step frame (14269 polls). A program that presents a frame at
// least that often (WaitRetrace once a frame, and any number of polls between) gets no frame
// it did not ask for.
//
// No run is endless. Once the input has run out (every scripted event delivered and a frame
// presented after the last, or at once without a script), QuitRequested() is true; and a
// program that goes on polling is ended, with status kIdleStatus and one line on stderr, once
// the frames in which it polled add up to the idle limit (default 60 s of the clock). A
// program that reads no input is never ended so.
#pragma once

#include "kestova/platform/language_standard.h"

#include <functional>
#include <optional>
#include <vector>

#include "kestova/platform/display.h"
#include "kestova/platform/input_script.h"
#include "kestova/platform/run_position.h"

namespace kestova::platform {

// The exit status of a headless program ended for waiting on input that cannot come.
inline constexpr int kIdleStatus = 124;
inline constexpr std::uint64_t kDefaultIdleLimitUs = 60'000'000;
// Polls with no frame between them that make up one refresh.
inline constexpr std::uint32_t kPollsPerRefresh = 14269;

// The idle limit of every headless display, in microseconds of its clock. KESTOVA_IDLE_LIMIT
// (seconds, as "60" or "2.5") in the environment, when set, wins over it.
void SetIdleLimitUs(std::uint64_t limit_us);
std::uint64_t IdleLimitUs();

class HeadlessDisplay final : public Display {
public:
    using Observer = std::function<void(Frame const&)>;

    using MarkerObserver = std::function<void(PlayedMarker const&)>;

    // Reads KESTOVA_IDLE_LIMIT, so that a malformed one is told at once.
    HeadlessDisplay();

    void add_observer(Observer observer) { m_observers.push_back(std::move(observer)); }
    void add_marker_observer(MarkerObserver observer) { m_marker_observers.push_back(std::move(observer)); }

    void wait(std::uint32_t duration_us) override;
    void step() override;
    void end(int status) override;
    void mark(Marker const& marker) override;

    // Events still to come, in time order; those of the past are delivered at the next poll.
    void set_input_script(InputScript script);
    // The program polls: what is due is delivered, a refresh of polls presents a step.
    void poll_input() override;
    // Waits (one Wait frame) up to the next scripted event; with none left, presents one
    // step and asks the program to quit, since no input can come any more.
    void wait_for_input() override;
    // Every scripted event delivered, and a frame presented since the last one.
    bool input_run_out() const;
    // The clock in microseconds: every wait, and every step as one refresh.
    double now_us() const { return static_cast<double>(m_waited_us) + static_cast<double>(m_steps) * kStepDurationUs; }
    std::uint64_t time_us() const override { return static_cast<std::uint64_t>(now_us()); }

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
    void deliver_due();
    // After a frame of `duration_us`: delivers what is due, then ends the program if a stop
    // applies to it or it has polled past the idle limit.
    void after_frame(double duration_us);
    void end_if_stopped();

    std::vector<Observer> m_observers;
    std::vector<MarkerObserver> m_marker_observers;
    std::vector<PlayedMarker> m_markers;
    std::uint64_t m_frames { 0 };
    std::uint64_t m_waited_us { 0 };
    std::uint64_t m_steps { 0 };
    InputScript m_script;
    std::size_t m_next_event { 0 };
    // The frame count when the last scripted event was delivered.
    std::optional<std::uint64_t> m_last_event_frame;
    std::uint32_t m_polls_since_frame { 0 };
    bool m_polled { false };
    double m_idle_us { 0 };
    bool m_ended { false };
    int m_end_status { 0 };
};

}
