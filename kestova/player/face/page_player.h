// The player on a web page's canvas (platform/browser/browser_face.h): what
// platform::BrowserDisplay::Open gives a program of one's own, with the window's settings for
// one (player/face/window_player.h). The program keeps its keys and the pointer over the picture;
// the viewer works the run with the page's controls, whose requests by name are commands. Linked
// with the browser library (kestova::browser).
#pragma once

#include "kestova/platform/language_standard.h"
#include "kestova/player/platform_names.h"

#include <memory>
#include <string>

#include "kestova/player/face/face_player.h"

namespace kestova::player {

std::unique_ptr<FacePlayer> OpenPagePlayer(std::string const& title, PlayerSettings settings = {});

}
