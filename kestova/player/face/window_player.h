// The player in a window (platform/window/window_face.h): what platform::WindowDisplay::Open
// gives a program of one's own, and the showcase's window with the player's settings (its keys,
// its bar, where it starts). Linked with the window library (kestova::window).
#pragma once

#include "kestova/platform/language_standard.h"
#include "kestova/player/platform_names.h"

#include <memory>
#include <string>

#include "kestova/player/face/face_player.h"

namespace kestova::player {

// Opens the video system; nullptr with `error` set when no display is available. The window,
// titled `title`, appears with the first picture and goes at the end.
std::unique_ptr<FacePlayer> OpenWindowPlayer(std::string const& title, std::string& error, PlayerSettings settings = {});

}
