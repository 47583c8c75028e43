// A display in an SDL2 window, for people: the 320 x 200 picture scaled with nearest-neighbour
// sampling at the 4:3 shape of a CRT (pixels 5:6), letterboxed, in a resizable window.
// F11 or Alt+Enter toggles fullscreen. Keys, text, the mouse (in picture coordinates, the
// letterbox taken out) and the close button feed the display's input. Closing the window,
// SIGINT or SIGTERM end a program that reads no input at once (platform::EndProgramWithStatus),
// with the display given back; a program that reads input gets a quit request instead.
// Its pace and the player controls (pause, steps, seeks, speed, the title) are those of
// SeekableDisplay; the window supplies the clock, the picture and the waiting.
#pragma once

#include "kestova/platform/language_standard.h"

#include <memory>
#include <string>

#include "kestova/player/run/seekable_display.h"

namespace kestova::platform {

class WindowDisplay final : public SeekableDisplay {
public:
    // Opens the video system; nullptr with `error` set when no display is available.
    // The window, titled `title`, appears with the first picture and goes at the end.
    static std::unique_ptr<WindowDisplay> Open(std::string const& title, std::string& error, PlayerSettings settings = {});
    ~WindowDisplay() override;

    // Takes in the window's events; when the program has polled for a refresh without a
    // frame, presents a changed picture first (a busy-wait on a key shows what it drew).
    void poll_input() override;

    struct Impl;

private:
    WindowDisplay(std::unique_ptr<Impl> impl, PlayerSettings settings);
    std::unique_ptr<Impl> m_impl;
};

}
