#include "kestova/platform/browser/browser_display.h"

#include <emscripten.h>

#include "kestova/platform/host.h"

namespace kestova::platform {

namespace {

using namespace std::chrono_literals;

// A step deadline further behind than this starts afresh from now rather than racing through
// the frames it missed.
constexpr auto kStepCatchUpLimit = 100ms;
constexpr auto kStepPeriod = std::chrono::ceil<PageClock::duration>(std::chrono::duration<double, std::micro>(kStepDurationUs));
// While the page is hidden, how often to look whether it is shown again.
constexpr unsigned kHiddenPollMs = 100;

// clang-format off
EM_JS(void, kestova_tell_mouse, (int x, int y, int buttons), {
    if (Module.onKestovaMouse)
        Module.onKestovaMouse({ x: x, y: y, buttons: buttons });
});
// clang-format on

}

BrowserDisplay::BrowserDisplay() { ListenToPage(); }

void BrowserDisplay::present()
{
    m_picture.put(*this);
    TellPageOfFrame(m_frames, *this);
    auto const& state = input();
    int const buttons = state.button_down(MouseButton::Left) | state.button_down(MouseButton::Middle) << 1 | state.button_down(MouseButton::Right) << 2;
    kestova_tell_mouse(state.mouse().x, state.mouse().y, buttons);
    ++m_frames;
}

void BrowserDisplay::poll_input()
{
    while (auto event = NextPageEvent()) {
        if (event->type == PageEvent::Type::Command)
            continue;
        if (event->input.type == InputEvent::Type::KeyDown && event->input.key == Key::None)
            continue;
        input().feed(event->input);
    }
    if (auto const status = pending_stop())
        EndProgramWithStatus(*status);
}

void BrowserDisplay::block_until(PageClock::time_point deadline)
{
    poll_input();
    for (;;) {
        if (PageHidden()) {
            // Hidden: the program stands still, and the time it stood is added to its deadlines.
            auto const hidden_at = PageClock::now();
            while (PageHidden())
                emscripten_sleep(kHiddenPollMs);
            auto const stood = PageClock::now() - hidden_at;
            deadline += stood;
            m_step_deadline += stood;
        }
        m_sleeper.sleep_until(deadline, true, [] { return PageHidden(); });
        poll_input();
        if (PageClock::now() >= deadline)
            return;
    }
}

void BrowserDisplay::set_mode_13h()
{
    Display::set_mode_13h();
    // The cleared screen is shown at once, but it is no frame of the run.
    m_picture.put(*this);
}

void BrowserDisplay::wait(std::uint32_t duration_us)
{
    auto const deadline = PageClock::now() + std::chrono::microseconds(duration_us);
    m_step_deadline_valid = false;
    present();
    block_until(deadline);
}

void BrowserDisplay::step()
{
    auto const now = PageClock::now();
    if (!m_step_deadline_valid || now - m_step_deadline > kStepCatchUpLimit) {
        m_step_deadline = now;
        m_step_deadline_valid = true;
    }
    m_step_deadline += kStepPeriod;
    present();
    block_until(m_step_deadline);
}

void BrowserDisplay::end(int /*status*/)
{
    present();
    TellPageOfEnd();
}

}
