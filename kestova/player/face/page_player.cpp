#include "kestova/player/face/page_player.h"

#include <utility>

#include "kestova/platform/browser/browser_display.h"
#include "kestova/platform/browser/browser_face.h"

namespace kestova::player {

std::unique_ptr<FacePlayer> OpenPagePlayer(std::string const& title, PlayerSettings settings)
{
    auto face = std::make_unique<BrowserFace>();
    face->set_title(title);
    return std::make_unique<FacePlayer>(std::move(face), std::move(settings));
}

}

namespace kestova::platform {

// The page's opening for programs of one's own is the player on the page.
std::unique_ptr<Display> BrowserDisplay::Open(std::string const& title) { return player::OpenPagePlayer(title); }

}
