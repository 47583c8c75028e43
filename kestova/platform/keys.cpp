/*
 * Maps key codes to names and US-layout characters, and names back to codes, all from one constant
 * table. A key's numeric value is its index there, so lookups by key need no search, while a
 * lookup by name scans the rows. That indexing holds only while the table follows the enum, which
 * is checked at compile time. The character a press brings is filtered from the same table, so a
 * key's characters are changed in one place.
 */
#include "kestova/platform/keys.h"

#include <array>

namespace kestova {

namespace {

struct KeyInfo {
    // Repeats the row's own index, so that the order can be checked.
    Key key;
    std::string_view name;
    char plain;   // typed without Shift (US layout), 0: none
    char shifted; // typed with Shift
};

// Every key once, in the order of the enum.
constexpr std::array<KeyInfo, kKeyCount> kKeys { {
    { Key::None, "none", 0, 0 },
    { Key::A, "a", 'a', 'A' }, { Key::B, "b", 'b', 'B' }, { Key::C, "c", 'c', 'C' }, { Key::D, "d", 'd', 'D' },
    { Key::E, "e", 'e', 'E' }, { Key::F, "f", 'f', 'F' }, { Key::G, "g", 'g', 'G' }, { Key::H, "h", 'h', 'H' },
    { Key::I, "i", 'i', 'I' }, { Key::J, "j", 'j', 'J' }, { Key::K, "k", 'k', 'K' }, { Key::L, "l", 'l', 'L' },
    { Key::M, "m", 'm', 'M' }, { Key::N, "n", 'n', 'N' }, { Key::O, "o", 'o', 'O' }, { Key::P, "p", 'p', 'P' },
    { Key::Q, "q", 'q', 'Q' }, { Key::R, "r", 'r', 'R' }, { Key::S, "s", 's', 'S' }, { Key::T, "t", 't', 'T' },
    { Key::U, "u", 'u', 'U' }, { Key::V, "v", 'v', 'V' }, { Key::W, "w", 'w', 'W' }, { Key::X, "x", 'x', 'X' },
    { Key::Y, "y", 'y', 'Y' }, { Key::Z, "z", 'z', 'Z' },
    { Key::Digit0, "0", '0', ')' }, { Key::Digit1, "1", '1', '!' }, { Key::Digit2, "2", '2', '@' },
    { Key::Digit3, "3", '3', '#' }, { Key::Digit4, "4", '4', '$' }, { Key::Digit5, "5", '5', '%' },
    { Key::Digit6, "6", '6', '^' }, { Key::Digit7, "7", '7', '&' }, { Key::Digit8, "8", '8', '*' },
    { Key::Digit9, "9", '9', '(' },
    { Key::Left, "left", 0, 0 }, { Key::Right, "right", 0, 0 }, { Key::Up, "up", 0, 0 }, { Key::Down, "down", 0, 0 },
    { Key::Escape, "escape", 27, 27 }, { Key::Enter, "enter", '\r', '\r' }, { Key::Space, "space", ' ', ' ' },
    { Key::Backspace, "backspace", 8, 8 }, { Key::Tab, "tab", '\t', '\t' },
    { Key::F1, "f1", 0, 0 }, { Key::F2, "f2", 0, 0 }, { Key::F3, "f3", 0, 0 }, { Key::F4, "f4", 0, 0 },
    { Key::F5, "f5", 0, 0 }, { Key::F6, "f6", 0, 0 }, { Key::F7, "f7", 0, 0 }, { Key::F8, "f8", 0, 0 },
    { Key::F9, "f9", 0, 0 }, { Key::F10, "f10", 0, 0 }, { Key::F11, "f11", 0, 0 }, { Key::F12, "f12", 0, 0 },
    { Key::LeftShift, "lshift", 0, 0 }, { Key::RightShift, "rshift", 0, 0 }, { Key::LeftCtrl, "lctrl", 0, 0 },
    { Key::RightCtrl, "rctrl", 0, 0 }, { Key::LeftAlt, "lalt", 0, 0 }, { Key::RightAlt, "ralt", 0, 0 },
    { Key::Insert, "insert", 0, 0 }, { Key::Delete, "delete", 127, 127 }, { Key::Home, "home", 0, 0 },
    { Key::End, "end", 0, 0 }, { Key::PageUp, "pageup", 0, 0 }, { Key::PageDown, "pagedown", 0, 0 },
    { Key::Minus, "minus", '-', '_' }, { Key::Equals, "equals", '=', '+' }, { Key::LeftBracket, "lbracket", '[', '{' },
    { Key::RightBracket, "rbracket", ']', '}' }, { Key::Backslash, "backslash", '\\', '|' },
    { Key::Semicolon, "semicolon", ';', ':' }, { Key::Apostrophe, "apostrophe", '\'', '"' },
    { Key::Grave, "grave", '`', '~' }, { Key::Comma, "comma", ',', '<' }, { Key::Period, "period", '.', '>' },
    { Key::Slash, "slash", '/', '?' },
    { Key::CapsLock, "capslock", 0, 0 },
    { Key::Keypad0, "kp0", '0', '0' }, { Key::Keypad1, "kp1", '1', '1' }, { Key::Keypad2, "kp2", '2', '2' },
    { Key::Keypad3, "kp3", '3', '3' }, { Key::Keypad4, "kp4", '4', '4' }, { Key::Keypad5, "kp5", '5', '5' },
    { Key::Keypad6, "kp6", '6', '6' }, { Key::Keypad7, "kp7", '7', '7' }, { Key::Keypad8, "kp8", '8', '8' },
    { Key::Keypad9, "kp9", '9', '9' }, { Key::KeypadPeriod, "kp.", '.', '.' }, { Key::KeypadDivide, "kp/", '/', '/' },
    { Key::KeypadMultiply, "kp*", '*', '*' }, { Key::KeypadMinus, "kp-", '-', '-' }, { Key::KeypadPlus, "kp+", '+', '+' },
    { Key::KeypadEnter, "kpenter", '\r', '\r' },
} };

// Compares each row's key with its index. Were the row for A left out, index 1 would hold B, whose
// value is 2, and the build would stop. Rows missing at the end are zero-filled, so they read as
// Key::None and fail too. The table's size comes from KeypadEnter, which must therefore stay the
// last key of the enum.
constexpr bool InEnumOrder()
{
    for (std::size_t i = 0; i < kKeys.size(); ++i)
        if (static_cast<std::size_t>(kKeys[i].key) != i)
            return false;
    return true;
}
static_assert(InEnumOrder(), "the key table lists every key once, in the order of the enum");

}

std::string_view KeyName(Key key)
{
    auto const index = static_cast<std::size_t>(key);
    // A value past the table, possible through a cast, reads as "none" just as Key::None does.
    return index < kKeys.size() ? kKeys[index].name : std::string_view { "none" };
}

// The match is exact, so "A" finds nothing where "a" finds Key::A. The name "none" does find a
// row: it gives Key::None, which is not the same as the empty result for an unknown name.
std::optional<Key> KeyFromName(std::string_view name)
{
    for (auto const& info : kKeys)
        if (info.name == name)
            return info.key;
    return std::nullopt;
}

char32_t KeyCharacter(Key key, bool shift)
{
    auto const index = static_cast<std::size_t>(key);
    if (index >= kKeys.size())
        return 0;
    // Going through unsigned char keeps the widening to char32_t free of sign extension.
    return static_cast<unsigned char>(shift ? kKeys[index].shifted : kKeys[index].plain);
}

char32_t PressCharacter(Key key)
{
    char32_t const character = KeyCharacter(key, false);
    // Keeps the control codes, below 32, and 127, which lies above the printable range and needs
    // its own test. Enter gives 13 and passes; Space (32) and A (97) give 0. Passing no Shift
    // loses nothing, since the keys kept here have the same character in both columns.
    return (character != 0 && character < U' ') || character == 127 ? character : 0;
}

}
