#include "platform/browser/dom_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kestova::platform {
namespace {

TEST(KeyFromDomCode, NamesThePlaceOnTheKeyboard)
{
    struct Case {
        char const* code;
        Key key;
    };
    for (auto const [code, key] : { Case { "KeyA", Key::A }, Case { "KeyZ", Key::Z }, Case { "Digit0", Key::Digit0 },
             Case { "ArrowLeft", Key::Left }, Case { "Space", Key::Space }, Case { "Escape", Key::Escape },
             Case { "F1", Key::F1 }, Case { "F10", Key::F10 }, Case { "F12", Key::F12 }, Case { "ShiftRight", Key::RightShift },
             Case { "Numpad7", Key::Keypad7 }, Case { "NumpadEnter", Key::KeypadEnter }, Case { "Quote", Key::Apostrophe },
             Case { "Tab", Key::Tab },
             // Not the library's, or not a code at all.
             Case { "MetaLeft", Key::None }, Case { "", Key::None }, Case { "keya", Key::None }, Case { "KeyA ", Key::None } })
        EXPECT_EQ(KeyFromDomCode(code), key) << '"' << code << '"';
}

TEST(KeyFromDomCode, EveryKeyHasACode)
{
    // Every DOM code the library knows, as the W3C's table spells them.
    std::set<Key> reached;
    for (std::string const code : { "AltLeft", "AltRight", "ArrowDown", "ArrowLeft", "ArrowRight", "ArrowUp", "Backquote",
             "Backslash", "Backspace", "BracketLeft", "BracketRight", "CapsLock", "Comma", "ControlLeft", "ControlRight",
             "Delete", "End", "Enter", "Equal", "Escape", "Home", "Insert", "Minus", "NumpadAdd", "NumpadDecimal",
             "NumpadDivide", "NumpadEnter", "NumpadMultiply", "NumpadSubtract", "PageDown", "PageUp", "Period", "Quote",
             "Semicolon", "ShiftLeft", "ShiftRight", "Slash", "Space", "Tab" })
        reached.insert(KeyFromDomCode(code));
    for (char c = 'A'; c <= 'Z'; ++c)
        reached.insert(KeyFromDomCode(std::string("Key") + c));
    for (int d = 0; d <= 9; ++d) {
        reached.insert(KeyFromDomCode("Digit" + std::to_string(d)));
        reached.insert(KeyFromDomCode("Numpad" + std::to_string(d)));
    }
    for (int f = 1; f <= 12; ++f)
        reached.insert(KeyFromDomCode("F" + std::to_string(f)));
    EXPECT_FALSE(reached.count(Key::None));
    EXPECT_EQ(reached.size(), kKeyCount - 1);
}

}
}
