#include "platform/browser_display.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

namespace kestova::platform {

namespace {

// A frame due further back than this (a slow page, a debugger stop) starts afresh from now
// rather than racing through the frames it missed.
constexpr double kCatchUpLimitMs = 100;
// While the page is hidden, how often to look whether it is shown again.
constexpr unsigned kHiddenPollMs = 100;

// The reason given to the page for a picture that is shown but is no frame of the run.
constexpr int kNotAFrame = -1;

constexpr double kStepDurationMs = kStepDurationUs / 1000.0;

// clang-format off
EM_JS(void, kestova_put_picture, (void const* rgba, int frame, int reason, double duration_us, void const* screen, void const* colors), {
    const canvas = Module.canvas;
    if (canvas) {
        if (!Module.kestovaContext || Module.kestovaContext.canvas !== canvas)
            Module.kestovaContext = canvas.getContext('2d');
        const image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, 320 * 200 * 4), 320, 200);
        Module.kestovaContext.putImageData(image, 0, 0);
    }
    if (reason >= 0 && Module.onKestovaFrame)
        Module.onKestovaFrame({ frame: frame, reason: ['wait', 'step', 'end'][reason], durationUs: duration_us,
            screen: HEAPU8.subarray(screen, screen + 64000), colors: HEAPU8.subarray(colors, colors + 768) });
});

EM_JS(int, kestova_page_hidden, (), {
    return typeof document !== 'undefined' && document.hidden ? 1 : 0;
});
// clang-format on

}

void BrowserDisplay::convert()
{
    if (!m_rgba_valid || m_rgba_version != colors_version()) {
        m_rgba = BuildRgbaTable(colors_vga6());
        m_rgba_version = colors_version();
        m_rgba_valid = true;
    }
    IndexedToArgb(screen(), m_rgba, m_pixels, kRowBytes * 4);
}

void BrowserDisplay::present(FrameReason reason, std::uint32_t duration_us)
{
    convert();
    ++m_frame_number;
    kestova_put_picture(m_pixels, static_cast<int>(m_frame_number), static_cast<int>(reason), duration_us, screen().data(), colors_vga6().data());
}

double BrowserDisplay::schedule(double duration_ms)
{
    double const now = emscripten_get_now();
    double const start = (m_due_valid && now - m_due_ms <= kCatchUpLimitMs) ? m_due_ms : now;
    m_due_ms = start + duration_ms;
    m_due_valid = true;
    return m_due_ms;
}

void BrowserDisplay::block_until(double deadline_ms)
{
    for (;;) {
        if (kestova_page_hidden()) {
            // Hidden: the show stands still, and the time it stood is added to every deadline.
            double const hidden_at = emscripten_get_now();
            while (kestova_page_hidden())
                emscripten_sleep(kHiddenPollMs);
            double const stood_ms = emscripten_get_now() - hidden_at;
            deadline_ms += stood_ms;
            m_due_ms += stood_ms;
        }
        double const remaining_ms = deadline_ms - emscripten_get_now();
        if (remaining_ms <= 0)
            return;
        // Timers never fire early; a wake a fraction before the deadline sleeps once more.
        emscripten_sleep(static_cast<unsigned>(std::max(1.0, std::ceil(remaining_ms))));
    }
}

void BrowserDisplay::set_mode_13h()
{
    Display::set_mode_13h();
    // The cleared screen is shown at once, but it is no frame of the run.
    convert();
    kestova_put_picture(m_pixels, static_cast<int>(m_frame_number), kNotAFrame, 0, screen().data(), colors_vga6().data());
}

void BrowserDisplay::wait(std::uint32_t duration_us)
{
    double const deadline_ms = schedule(duration_us / 1000.0);
    present(FrameReason::Wait, duration_us);
    block_until(deadline_ms);
}

void BrowserDisplay::step()
{
    double const deadline_ms = schedule(kStepDurationMs);
    present(FrameReason::Step, 0);
    block_until(deadline_ms);
}

void BrowserDisplay::end(int /*status*/)
{
    present(FrameReason::End, 0);
    m_due_valid = false;
}

}
