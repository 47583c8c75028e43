// What a display hands to the input state: a key going down or up, the mouse moving, a button
// going down or up, text typed, a request to quit. The window makes these from its events, the
// headless display from a script (platform/input_script.h), a browser from its page's events.
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstdint>

#include "kestova/platform/keys.h"

namespace kestova {

enum class MouseButton : std::uint8_t { Left, Middle, Right };
inline constexpr std::size_t kMouseButtonCount = 3;

// A position in picture coordinates: (0, 0) top left, (319, 199) bottom right.
struct PicturePoint {
    int x = 0;
    int y = 0;
    friend bool operator==(PicturePoint const&, PicturePoint const&) = default;
};

// A key press as the program reads it from the queue: the key and the character it typed
// (0 when it types none). `key` is Key::None for "no press" (an empty queue), and for text
// that came without a key of its own (an input method's composed character).
struct KeyPress {
    Key key = Key::None;
    char32_t character = 0;

    explicit operator bool() const { return key != Key::None || character != 0; }
    friend bool operator==(KeyPress const&, KeyPress const&) = default;
};

// A mouse click as the program reads it from the queue: which button went down, and where.
struct MouseClick {
    MouseButton button = MouseButton::Left;
    PicturePoint at {};
    bool valid = false;

    explicit operator bool() const { return valid; }
};

struct InputEvent {
    enum class Type : std::uint8_t {
        KeyDown,    // key; character (0: none); repeat (held down long enough to repeat)
        KeyUp,      // key
        Text,       // character typed, for the key press just before it
        MouseMove,  // at
        ButtonDown, // button, at
        ButtonUp,   // button, at
        Quit,       // the user asks the program to end
    };
    Type type = Type::KeyDown;
    Key key = Key::None;
    char32_t character = 0;
    bool repeat = false;
    MouseButton button = MouseButton::Left;
    PicturePoint at {};
};

}
