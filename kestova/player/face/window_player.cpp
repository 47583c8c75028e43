#include "kestova/player/face/window_player.h"

#include "kestova/platform/window/window_display.h"
#include "kestova/platform/window/window_face.h"

namespace kestova::platform {

std::unique_ptr<FacePlayer> OpenWindowPlayer(std::string const& title, std::string& error, PlayerSettings settings)
{
    auto face = OpenWindowFace(title, error);
    if (!face)
        return nullptr;
    return std::make_unique<FacePlayer>(std::move(face), std::move(settings));
}

std::unique_ptr<Display> WindowDisplay::Open(std::string const& title, std::string& error) { return OpenWindowPlayer(title, error); }

}
