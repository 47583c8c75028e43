// The keys the showcase's window acts on. The script reads no input; these keys work the
// window, before any press would reach the queue.
#pragma once

#include "platform/player/seekable_display.h"

namespace kestova::showcase {

// Escape and Q close the window, as its close button does; the player's keys
// (platform/player/player_keys.h) pause, step and seek. Installed on `display`'s input.
void BindWindowKeys(platform::SeekableDisplay& display);

}
