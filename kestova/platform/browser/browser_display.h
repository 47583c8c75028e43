// A display on the <canvas> of a web page (WebAssembly, built with emscripten), for programs of
// one's own: each presented picture is converted with the window's 6 -> 8-bit widening and put
// on the page's canvas at 320 x 200 (platform/browser/browser_page.h); the page scales it at 4:3 with
// nearest-neighbour sampling, letterboxed. The page's keys and mouse come in through the same
// input state as the window's, the mouse in picture coordinates.
//
// Paced on the page's clock as the window is on its own: a wait keeps its picture `us` from the
// call, step frames follow one another at 70.086 Hz. While the page is hidden the program
// stands still, and it goes on where it stood once the page is shown again. At the end the page
// hears of it (Module.onKestovaEnd), the last picture staying on view.
//
// Blocking waits need the program linked with -sASYNCIFY: they sleep with emscripten_sleep,
// which lets the browser draw and answer events meanwhile.
#pragma once

#include <cstdint>

#include "kestova/platform/browser/browser_page.h"
#include "kestova/platform/display.h"

namespace kestova::platform {

class BrowserDisplay final : public Display {
public:
    BrowserDisplay();

    void set_mode_13h() override;
    void wait(std::uint32_t duration_us) override;
    void step() override;
    void end(int status) override;
    void poll_input() override;

    // Frames presented by wait, step and end so far.
    std::uint64_t frame_count() const { return m_frames; }

private:
    // Puts the picture on the canvas and tells the page which frame it is, and where the
    // program sees the mouse (Module.onKestovaMouse).
    void present();
    void block_until(PageClock::time_point deadline);

    CanvasPicture m_picture;
    PageSleeper m_sleeper;
    PageClock::time_point m_step_deadline {};
    bool m_step_deadline_valid { false };
    std::uint64_t m_frames { 0 };
};

}
