// What the page's bar is told of the frame on view (Module.onKestovaView): the player's view as
// one JSON object, a field per line of PageViewJson, so a new field of the view is one line more.
#pragma once

#include <string>

#include "kestova/platform/player/player_controls.h"

namespace kestova::platform {

// {"phase":"wipe tour 2","transition":"WipeColumnsOutward4","seconds":61.420000,"frame":2311,
//  "paused":true,"speed":1,"help":false,"crt":false}: texts escaped as JSON strings, control characters dropped.
std::string PageViewJson(PlayerView const& view);

}
