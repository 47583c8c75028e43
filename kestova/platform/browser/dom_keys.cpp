/*
 * Turns the `code` string of a browser keyboard event into a Key, and that key into an InputEvent.
 * KeyEventFromDom leans on KeyFromDomCode, which finds the string by binary search in a constant
 * table. The search holds only while the table is in order, so the order is proved at compile
 * time. Nothing here keeps state between calls, and a string with no entry gives Key::None, not an
 * error.
 */
#include "kestova/platform/browser/dom_keys.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace kestova::platform {

namespace {

// Sorted by code, for a binary search.
constexpr std::pair<std::string_view, Key> kCodeKeys[] = {
    { "AltLeft", Key::LeftAlt }, { "AltRight", Key::RightAlt },
    { "ArrowDown", Key::Down }, { "ArrowLeft", Key::Left }, { "ArrowRight", Key::Right }, { "ArrowUp", Key::Up },
    { "Backquote", Key::Grave }, { "Backslash", Key::Backslash }, { "Backspace", Key::Backspace },
    { "BracketLeft", Key::LeftBracket }, { "BracketRight", Key::RightBracket },
    { "CapsLock", Key::CapsLock }, { "Comma", Key::Comma },
    { "ControlLeft", Key::LeftCtrl }, { "ControlRight", Key::RightCtrl },
    { "Delete", Key::Delete },
    { "Digit0", Key::Digit0 }, { "Digit1", Key::Digit1 }, { "Digit2", Key::Digit2 }, { "Digit3", Key::Digit3 },
    { "Digit4", Key::Digit4 }, { "Digit5", Key::Digit5 }, { "Digit6", Key::Digit6 }, { "Digit7", Key::Digit7 },
    { "Digit8", Key::Digit8 }, { "Digit9", Key::Digit9 },
    { "End", Key::End }, { "Enter", Key::Enter }, { "Equal", Key::Equals }, { "Escape", Key::Escape },
    { "F1", Key::F1 }, { "F10", Key::F10 }, { "F11", Key::F11 }, { "F12", Key::F12 }, { "F2", Key::F2 },
    { "F3", Key::F3 }, { "F4", Key::F4 }, { "F5", Key::F5 }, { "F6", Key::F6 }, { "F7", Key::F7 },
    { "F8", Key::F8 }, { "F9", Key::F9 },
    { "Home", Key::Home }, { "Insert", Key::Insert },
    { "KeyA", Key::A }, { "KeyB", Key::B }, { "KeyC", Key::C }, { "KeyD", Key::D }, { "KeyE", Key::E },
    { "KeyF", Key::F }, { "KeyG", Key::G }, { "KeyH", Key::H }, { "KeyI", Key::I }, { "KeyJ", Key::J },
    { "KeyK", Key::K }, { "KeyL", Key::L }, { "KeyM", Key::M }, { "KeyN", Key::N }, { "KeyO", Key::O },
    { "KeyP", Key::P }, { "KeyQ", Key::Q }, { "KeyR", Key::R }, { "KeyS", Key::S }, { "KeyT", Key::T },
    { "KeyU", Key::U }, { "KeyV", Key::V }, { "KeyW", Key::W }, { "KeyX", Key::X }, { "KeyY", Key::Y },
    { "KeyZ", Key::Z },
    { "Minus", Key::Minus },
    { "Numpad0", Key::Keypad0 }, { "Numpad1", Key::Keypad1 }, { "Numpad2", Key::Keypad2 }, { "Numpad3", Key::Keypad3 },
    { "Numpad4", Key::Keypad4 }, { "Numpad5", Key::Keypad5 }, { "Numpad6", Key::Keypad6 }, { "Numpad7", Key::Keypad7 },
    { "Numpad8", Key::Keypad8 }, { "Numpad9", Key::Keypad9 },
    { "NumpadAdd", Key::KeypadPlus }, { "NumpadDecimal", Key::KeypadPeriod }, { "NumpadDivide", Key::KeypadDivide },
    { "NumpadEnter", Key::KeypadEnter }, { "NumpadMultiply", Key::KeypadMultiply }, { "NumpadSubtract", Key::KeypadMinus },
    { "PageDown", Key::PageDown }, { "PageUp", Key::PageUp }, { "Period", Key::Period },
    { "Quote", Key::Apostrophe }, { "Semicolon", Key::Semicolon },
    { "ShiftLeft", Key::LeftShift }, { "ShiftRight", Key::RightShift },
    { "Slash", Key::Slash }, { "Space", Key::Space }, { "Tab", Key::Tab },
};

// Order is by character value, not by number: "F10", "F11" and "F12" stand before "F2", as '1' is
// less than '2'. The comparison is strict, so a code entered twice fails as well.
constexpr bool Sorted()
{
    for (std::size_t i = 1; i < std::size(kCodeKeys); ++i)
        if (!(kCodeKeys[i - 1].first < kCodeKeys[i].first))
            return false;
    return true;
}
static_assert(Sorted(), "kCodeKeys must stay sorted by code");

}

Key KeyFromDomCode(std::string_view code)
{
    // Lands on the first entry not less than `code`, which need not be a match: "F13" stops at
    // "F2".
    auto const found = std::lower_bound(std::begin(kCodeKeys), std::end(kCodeKeys), code,
        [](auto const& entry, std::string_view wanted) { return entry.first < wanted; });
    // The end test must come first, since a code that sorts after "Tab" lands past the last entry,
    // where there is nothing to read. The equality test then turns near misses such as "F13" into
    // Key::None.
    return found != std::end(kCodeKeys) && found->first == code ? found->second : Key::None;
}

InputEvent KeyEventFromDom(std::string_view code, bool down, bool repeat)
{
    // An unknown code still makes an event, with Key::None; a caller that wants none must look at
    // the key.
    InputEvent event { down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, KeyFromDomCode(code) };
    event.repeat = repeat;
    // Only a press looks up a character; a release keeps the one the event was created with.
    if (down)
        event.character = PressCharacter(event.key);
    return event;
}

}
