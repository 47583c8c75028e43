// A face on the <canvas> of a web page (platform/face.h, platform/browser/browser_page.h): the
// picture put on the canvas at 320 x 200 (the page scales it at 4:3 with nearest-neighbour
// sampling, letterboxed), or with the CRT look at the size the canvas takes on the page. The page
// draws its own controls: it is told what they show (Module.onKestovaView, one JSON object), the
// title (document.title, Module.onKestovaTitle), the answer to its go-to field
// (Module.onKestovaGoTo), each frame (Module.onKestovaFrame) and the end (Module.onKestovaEnd).
// Its buttons' commands (Module.kestovaCommand(name, value)) come as requests by name; keys with
// Ctrl or Alt held stay the page's and the browser's. While the page is hidden the face waits in
// slow slices, as a hidden page's timers run.
//
// Waits sleep with emscripten_sleep: the program is linked with -sASYNCIFY.
#pragma once

#include <cstdint>
#include <deque>

#include "kestova/platform/browser/browser_page.h"
#include "kestova/platform/browser/crt_canvas.h"
#include "kestova/platform/face.h"

namespace kestova::platform {

class BrowserFace final : public Face {
public:
    BrowserFace();

    Clock::time_point now() override { return PageClock::now(); }
    OutputRect output() const override { return { 0, 0, kWidth, kHeight }; }
    void set_picture(Display const& display, bool crt) override;
    void set_picture_argb(Display const& display, std::span<std::uint32_t const> argb) override;
    bool picture_outgrown() const override { return m_crt_on && m_crt.resized(); }
    void tell_frame(std::uint64_t frame, Display const& display) override { TellPageOfFrame(frame, display); }
    // The page draws the controls itself.
    void set_layer(int, OutputRect const&, std::span<std::uint32_t const>) override { }
    void fade_layer(int, double) override { }
    void drop_layer(int) override { }
    void present() override { }
    bool draws_own_controls() const override { return true; }
    void describe(std::string const& json) override;
    void answer(std::string const& message) override;
    void set_title(std::string const& title) override;
    std::optional<FaceEvent> next_event() override;
    void wait_until(Clock::time_point deadline, bool precise, std::function<bool(bool)> const& woken) override;
    // The last picture stays on view.
    void close() override { TellPageOfEnd(); }

private:
    CanvasPicture m_picture;
    CrtCanvas m_crt;
    bool m_crt_on = false;
    PageSleeper m_sleeper;
    bool m_hidden = false;
};

}
