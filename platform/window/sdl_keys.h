// SDL's scancodes (places on the keyboard) to the library's key codes: one table, in
// sdl_keys.cpp. Part of the window display.
#pragma once

#include <SDL_scancode.h>

#include "platform/keys.h"

namespace kestova::platform {

// Key::None for a scancode the library has no key for.
Key KeyFromScancode(SDL_Scancode scancode);

}
