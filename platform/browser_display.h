// A display on the <canvas> of a web page (WebAssembly, built with emscripten). Each presented
// picture is converted through the colour table with the window's 6 -> 8-bit widening into RGBA
// and put on the page's canvas (Module.canvas) at 320 x 200; the page scales it at 4:3 with
// nearest-neighbour sampling, letterboxed.
//
// Pacing is on the page's clock (performance.now) to absolute deadlines: a frame is due where
// the one before it ended, so the few milliseconds a browser adds to every timer never add up
// over the run. A deadline more than a moment behind starts afresh from now. While the page is
// hidden the show stands still, and it goes on where it stood once the page is shown again.
//
// Blocking waits need the program linked with -sASYNCIFY: they sleep with emscripten_sleep,
// which lets the browser draw and answer events meanwhile.
#pragma once

#include <cstdint>

#include "platform/display.h"
#include "platform/indexed_to_argb.h"

namespace kestova::platform {

class BrowserDisplay final : public Display {
public:
    void set_mode_13h() override;
    void wait(std::uint32_t duration_us) override;
    void step() override;
    void end(int status) override;

    // Frames presented by wait, step and end so far: the number of the frame on view, as the
    // lines of a trace count them (the first is 1; 0 before any).
    std::uint64_t frame_number() const { return m_frame_number; }

private:
    void convert();
    // Converts the picture into RGBA and puts it on the canvas; tells the page which frame it
    // is (Module.onKestovaFrame, when the page has one).
    void present(FrameReason reason, std::uint32_t duration_us);
    // The page-clock time (ms) at which a frame of `duration_ms` that starts now is over.
    double schedule(double duration_ms);
    void block_until(double deadline_ms);

    ArgbTable m_rgba {};
    std::uint64_t m_rgba_version { 0 };
    bool m_rgba_valid { false };
    alignas(16) std::uint32_t m_pixels[kPictureBytes] {};

    double m_due_ms { 0 };
    bool m_due_valid { false };
    std::uint64_t m_frame_number { 0 };
};

}
