// The library's key for a key of a web page's keyboard event: its `code` ("KeyA", "ArrowLeft",
// "Numpad7", ...), which names the place on the keyboard, as the library's keys do.
#pragma once

#include <string_view>

#include "kestova/platform/input_event.h"
#include "kestova/platform/keys.h"

namespace kestova::platform {

// Key::None for codes the library has no key for.
Key KeyFromDomCode(std::string_view code);

// A key going down or up, as the input state takes it: its key, and the character its press
// brings (platform/keys.h: PressCharacter); the text it types comes apart.
InputEvent KeyEventFromDom(std::string_view code, bool down, bool repeat);

}
