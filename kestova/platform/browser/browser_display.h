// A display on the <canvas> of a web page (WebAssembly, built with emscripten), for programs of
// one's own: the player on the page's face (player/face/page_player.h), as the window gives it
// (platform/window/window_display.h). The picture goes on the page's canvas at 320 x 200 with the
// window's 6 -> 8-bit widening, scaled by the page at 4:3, letterboxed; the page's keys and mouse
// reach the program through its input state, the mouse in picture coordinates; the page's own
// controls (its bar, its buttons) work the player. While the page is hidden the run is paused,
// and it goes on where it stood once the page is shown again. At the end the page hears of it
// (Module.onKestovaEnd), the last picture staying on view.
//
// Linked with kestova::browser, which brings -sASYNCIFY: waits sleep with emscripten_sleep, which
// lets the browser draw and answer events meanwhile.
#pragma once

#include <memory>
#include <string>

#include "kestova/platform/display.h"

namespace kestova::platform {

struct BrowserDisplay {
    BrowserDisplay() = delete;
    // The page's player, its title starting with `title`.
    static std::unique_ptr<Display> Open(std::string const& title);
};

}
