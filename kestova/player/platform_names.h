// The player stands on the platform: inside kestova::player, the platform's names (the display,
// the screen, key codes, markers, run positions) are the player's own words.
#pragma once

#include "kestova/platform/language_standard.h"

namespace kestova::platform { }

namespace kestova::player {
using namespace kestova::platform;
}
