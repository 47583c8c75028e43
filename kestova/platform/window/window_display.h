// A display in an SDL2 window, for people: the 320 x 200 picture scaled with nearest-neighbour
// sampling at the 4:3 shape of a CRT (pixels 5:6), letterboxed, in a resizable window.
// F11 or Alt+Enter toggles fullscreen. Keys, text, the mouse (in picture coordinates, the
// letterbox taken out) and the close button feed the display's input. Closing the window,
// SIGINT or SIGTERM end a program that reads no input at once (platform::EndProgramWithStatus),
// with the display given back; a program that reads input gets a quit request instead.
// The window (platform/window/window_face.h) hosts the player (player/face/face_player.h), so its
// pace is the scripted one and a program that reads input can be played again; a program that
// wants the player's controls opens it with player/face/window_player.h.
#pragma once

#include "kestova/platform/language_standard.h"

#include <memory>
#include <string>

#include "kestova/platform/display.h"

namespace kestova::platform {

struct WindowDisplay {
    WindowDisplay() = delete;
    // Opens the video system; nullptr with `error` set when no display is available.
    // The window, titled `title`, appears with the first picture and goes at the end.
    static std::unique_ptr<Display> Open(std::string const& title, std::string& error);
};

}
