// SDL's scancodes (places on the keyboard) to the library's key codes: one table, in
// sdl_keys.cpp. Part of the window display.
#pragma once

#include <SDL_scancode.h>

#include "kestova/platform/input_event.h"
#include "kestova/platform/keys.h"

namespace kestova::platform {

// Key::None for a scancode the library has no key for.
Key KeyFromScancode(SDL_Scancode scancode);

// A key going down or up, as the input state takes it: its key, and the character its press
// brings (platform/keys.h: PressCharacter); the text it types comes apart.
InputEvent KeyEventFromScancode(SDL_Scancode scancode, bool down, bool repeat);

}
