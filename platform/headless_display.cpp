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
}

void HeadlessDisplay::step()
{
    notify({ FrameReason::Step, 0, 0, screen(), colors_vga6() });
    ++m_steps;
}

void HeadlessDisplay::end(int status)
{
    notify({ FrameReason::End, 0, status, screen(), colors_vga6() });
    m_ended = true;
    m_end_status = status;
}

}
