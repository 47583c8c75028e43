#include "kestova/player/face/window_player.h"

#include "kestova/platform/window/window_display.h"
#include "kestova/platform/window/window_face.h"

namespace kestova::player {

std::unique_ptr<FacePlayer> OpenWindowPlayer(std::string const& title, std::string& error, PlayerSettings settings)
{
    auto face = OpenWindowFace(title, error);
    if (!face)
        return nullptr;
    return std::make_unique<FacePlayer>(std::move(face), std::move(settings));
}

}

namespace kestova::platform {

// The window's opening for programs of one's own is the player in a window.
std::unique_ptr<Display> WindowDisplay::Open(std::string const& title, std::string& error)
{
    return player::OpenWindowPlayer(title, error);
}

}
