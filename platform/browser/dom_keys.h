// The library's key for a key of a web page's keyboard event: its `code` ("KeyA", "ArrowLeft",
// "Numpad7", ...), which names the place on the keyboard, as the library's keys do.
#pragma once

#include <string_view>

#include "platform/keys.h"

namespace kestova::platform {

// Key::None for codes the library has no key for.
Key KeyFromDomCode(std::string_view code);

}
