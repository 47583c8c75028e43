/*
 * Plays a run on a clock made of counters. A wait or step first shows its frame to the observers,
 * then advances the counters, then delivers the scripted events now due, and may not return if a
 * stop is pending. The end frame delivers no input.
 */
#include "platform/headless_display.h"

#include <algorithm>
#include <cmath>

#include "platform/host.h"

namespace kestova::platform {

void HeadlessDisplay::set_input_script(InputScript script)
{
    m_script = std::move(script);
    m_next_event = 0;
}

void HeadlessDisplay::poll_input()
{
    double const now = now_us();
    // Stops at the first event not yet due, so the script must be in time order.
    while (m_next_event < m_script.size() && static_cast<double>(m_script[m_next_event].at_us) <= now) {
        auto const& scripted = m_script[m_next_event++];
        InputEvent event = scripted.event;
        if (event.type == InputEvent::Type::Quit) {
            request_stop(0);
            continue;
        }
        // Shift counts as held only through events fed earlier, so its key-down must precede the
        // letter's.
        if (event.type == InputEvent::Type::KeyDown && scripted.derive_character)
            event.character = KeyCharacter(event.key, input().shift_down());
        input().feed(event);
    }
}

void HeadlessDisplay::after_frame()
{
    poll_input();
    if (auto const status = pending_stop(); status && !m_ended)
        EndProgramWithStatus(*status);
}

void HeadlessDisplay::wait_for_input()
{
    if (m_next_event >= m_script.size()) {
        step();
        request_stop(0);
        after_frame();
        return;
    }
    double const gap = static_cast<double>(m_script[m_next_event].at_us) - now_us();
    // Rounding up lets the clock reach the event: a gap of 0.4 waits 1 microsecond. The 4e9 cap
    // fits 32 bits; a longer gap takes further calls.
    if (gap > 0)
        wait(static_cast<std::uint32_t>(std::min(std::ceil(gap), 4e9)));
    else
        poll_input();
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
    after_frame();
}

void HeadlessDisplay::step()
{
    notify({ FrameReason::Step, 0, 0, screen(), colors_vga6() });
    ++m_steps;
    ++m_frames;
    after_frame();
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
