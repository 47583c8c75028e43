// The library's own key codes: one per key of a PC keyboard that programs ask about, the same
// for every display. A key code names a place on the keyboard (a US layout's labels), not the
// character it types: that comes with each press (platform/input_event.h).
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace kestova {

enum class Key : std::uint8_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Left, Right, Up, Down,
    Escape, Enter, Space, Backspace, Tab,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    Insert, Delete, Home, End, PageUp, PageDown,
    Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Apostrophe, Grave, Comma, Period, Slash,
    CapsLock,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPeriod, KeypadDivide, KeypadMultiply, KeypadMinus, KeypadPlus, KeypadEnter,
};

// One past the last key code: the size of a table indexed by key.
inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::KeypadEnter) + 1;

// Short lower-case names, as input scripts write them: "a", "0", "left", "escape", "f1",
// "lshift", "kp+" ... (every name in keys.cpp). Key::None is "none".
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

// The character a key types on a US layout, with or without Shift held; 0 for keys that type
// none (arrows, modifiers, function keys). Enter types '\r', Tab '\t', Backspace 8, Escape 27,
// as a PC's keyboard service gives them. Used where no layout-aware text comes with a press
// (scripted input).
char32_t KeyCharacter(Key key, bool shift);

// The character that a press of `key` brings with it on every display: that of the keys that
// type no text of their own (Enter '\r', Tab '\t', Backspace 8, Escape 27, Delete 127). Other
// keys bring none: their text comes apart, as the keyboard's layout types it.
char32_t PressCharacter(Key key);

}
