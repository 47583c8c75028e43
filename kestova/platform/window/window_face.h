// A face in an SDL2 window (platform/face.h): the 320 x 200 picture scaled with nearest-neighbour
// sampling at the 4:3 shape of a CRT (pixels 5:6), letterboxed, in a resizable window, its
// layers blended over it at the output's resolution. Every key comes as an event: which keys ask
// for fullscreen (toggle_fullscreen) is for its host to say. The close button, SIGINT and SIGTERM
// come as Close events; a window taken away by another program ends the program at once, with
// status 1 (platform::EndProgramWithStatus).
#pragma once

#include "kestova/platform/language_standard.h"

#include <memory>
#include <string>

#include "kestova/platform/face.h"

namespace kestova::platform {

// Opens the video system; nullptr with `error` set when no display is available. The window,
// titled `title`, appears with the first picture and goes when the face is closed.
std::unique_ptr<Face> OpenWindowFace(std::string const& title, std::string& error);

}
