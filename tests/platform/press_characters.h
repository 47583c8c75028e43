// The characters that key presses bring with them, the same on every display: a case table for
// the tests of each display's key table.
#pragma once

#include "kestova/platform/keys.h"

namespace kestova::platform::testing {

struct PressCharacterCase {
    Key key;
    char32_t character;
};

// Keys that type no text of their own bring a character; keys that type text bring none (their
// text comes apart, as the layout types it), nor do keys that type nothing.
inline constexpr PressCharacterCase kPressCharacters[] = {
    { Key::Enter, U'\r' }, { Key::KeypadEnter, U'\r' }, { Key::Tab, U'\t' }, { Key::Backspace, 8 },
    { Key::Escape, 27 }, { Key::Delete, 127 },
    { Key::A, 0 }, { Key::Digit1, 0 }, { Key::Space, 0 }, { Key::Slash, 0 }, { Key::KeypadPlus, 0 },
    { Key::Left, 0 }, { Key::F1, 0 }, { Key::LeftShift, 0 }, { Key::Insert, 0 },
};

}
