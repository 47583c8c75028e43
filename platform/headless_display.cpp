#include "platform/headless_display.h"

namespace kestova::platform {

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
}

void HeadlessDisplay::step()
{
    notify({ FrameReason::Step, 0, 0, screen(), colors_vga6() });
    ++m_steps;
    ++m_frames;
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
