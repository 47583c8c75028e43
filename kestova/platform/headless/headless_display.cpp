/*
 * Runs a program against a virtual clock made up of its waits and steps. Each wait or step first
 * shows its frame to the observers, then moves the counters, and last calls after_frame, which
 * feeds the script events now due and may end the program. Polls between frames are counted too,
 * and enough of them present a step, so a bare polling loop still moves the clock. The script
 * position and the frame count decide when input has run out.
 */
#include "kestova/platform/headless/headless_display.h"

#include <cerrno>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "kestova/platform/host.h"
#include "kestova/platform/program_name.h"
#include "kestova/platform/seconds_text.h"

namespace kestova::platform {

namespace {

constinit std::uint64_t g_idle_limit_us = kDefaultIdleLimitUs;

// KESTOVA_IDLE_LIMIT in microseconds, read once; a value that is no number of seconds ends
// the program with status 2.
constinit bool g_environment_read = false;
constinit std::optional<std::uint64_t> g_environment_limit_us;

std::optional<std::uint64_t> IdleLimitFromEnvironment()
{
    if (g_environment_read)
        return g_environment_limit_us;
    // Set before the variable is looked at, so an unset or empty value is remembered as "no limit
    // given" as well.
    g_environment_read = true;
    char const* const value = std::getenv("KESTOVA_IDLE_LIMIT");
    if (!value || !*value)
        return std::nullopt;
    auto const seconds = ParseSeconds(value);
    // The upper bound keeps the conversion below in range: 1e12 s is 1e18 us, which still fits a
    // signed 64-bit integer. A value of 2.5 becomes 2500000.
    if (!seconds || *seconds > 1e12) {
        std::fprintf(stderr, "%s: KESTOVA_IDLE_LIMIT is '%s': it takes a number of seconds\n", ProgramName(), value);
        std::exit(2);
    }
    g_environment_limit_us = static_cast<std::uint64_t>(std::llround(*seconds * 1e6));
    return g_environment_limit_us;
}

}

void SetIdleLimitUs(std::uint64_t limit_us) { g_idle_limit_us = limit_us; }

std::uint64_t IdleLimitUs() { return IdleLimitFromEnvironment().value_or(g_idle_limit_us); }

HeadlessDisplay::HeadlessDisplay() { IdleLimitFromEnvironment(); }

void HeadlessDisplay::set_input_script(InputScript script)
{
    m_script = std::move(script);
    m_next_event = 0;
    m_last_event_frame.reset();
}

void HeadlessDisplay::deliver_due()
{
    double const now = now_us();
    while (m_next_event < m_script.size() && static_cast<double>(m_script[m_next_event].at_us) <= now) {
        auto const& scripted = m_script[m_next_event++];
        m_last_event_frame = m_frames;
        // A copy, because the derived character is written into it while the script stays as it
        // was given.
        InputEvent event = scripted.event;
        if (event.type == InputEvent::Type::Quit) {
            request_stop(0);
            continue;
        }
        if (event.type == InputEvent::Type::KeyDown && scripted.derive_character)
            event.character = KeyCharacter(event.key, input().shift_down());
        input().feed(event);
    }
}

bool HeadlessDisplay::input_run_out() const
{
    // If the last event was delivered when m_frames was 5, input has run out from 6 on, which
    // leaves the program a frame to react in.
    return m_next_event >= m_script.size() && (!m_last_event_frame || m_frames > *m_last_event_frame);
}

void HeadlessDisplay::poll_input()
{
    m_polled = true;
    if (++m_polls_since_frame >= kPollsPerRefresh) {
        begin_frame();
        step();
    } else {
        deliver_due();
    }
    if (input_run_out())
        input().request_quit();
}

void HeadlessDisplay::end_if_stopped()
{
    if (auto const status = pending_stop(); status && !m_ended)
        EndProgramWithStatus(*status);
}

void HeadlessDisplay::after_frame(double duration_us)
{
    m_polls_since_frame = 0;
    bool const polled = std::exchange(m_polled, false);
    bool const run_out = input_run_out();
    deliver_due();
    end_if_stopped();
    if (!polled || !run_out || m_ended)
        return;
    // Adds up over separate stretches of polling; frames without a poll add nothing and reset
    // nothing. With the 60 s default, about 4205 polled steps reach the limit.
    m_idle_us += duration_us;
    if (m_idle_us >= static_cast<double>(IdleLimitUs())) {
        std::fprintf(stderr,
            "%s: ended with status %d after %g s of waiting for input that cannot come: the headless display's input has "
            "run out (KESTOVA_IDLE_LIMIT=SECONDS sets the limit)\n",
            ProgramName(), kIdleStatus, static_cast<double>(IdleLimitUs()) / 1e6);
        EndProgramWithStatus(kIdleStatus);
    }
}

void HeadlessDisplay::wait_for_input()
{
    if (m_next_event >= m_script.size()) {
        step();
        request_stop(0);
        end_if_stopped();
        return;
    }
    double const gap = static_cast<double>(m_script[m_next_event].at_us) - now_us();
    // Rounded up so that the clock does not stop just short of the event: a gap of 5731.8 us waits
    // 5732. The cap keeps the value within 32 bits; after a longer gap the event is still pending.
    if (gap > 0)
        wait(static_cast<std::uint32_t>(std::min(std::ceil(gap), 4e9)));
    else
        deliver_due();
}

void HeadlessDisplay::notify(Frame const& frame)
{
    for (auto& observer : m_observers)
        observer(frame);
}

void HeadlessDisplay::wait(std::uint32_t duration_us)
{
    notify({ FrameReason::Wait, duration_us, 0, screen(), colors_vga6() });
    m_waited_us += duration_us;
    ++m_frames;
    // Comes last because it may not return: ending the program throws or exits, and the counters
    // must already include this frame.
    after_frame(duration_us);
}

void HeadlessDisplay::step()
{
    notify({ FrameReason::Step, 0, 0, screen(), colors_vga6() });
    ++m_steps;
    ++m_frames;
    after_frame(kStepDurationUs);
}

void HeadlessDisplay::end(int status)
{
    notify({ FrameReason::End, 0, status, screen(), colors_vga6() });
    m_ended = true;
    m_end_status = status;
    ++m_frames;
}

void HeadlessDisplay::mark(Marker const& marker)
{
    m_markers.push_back({ marker.kind, std::string(marker.name), std::string(marker.label), position() });
    for (auto& observer : m_marker_observers)
        observer(m_markers.back());
}

}
