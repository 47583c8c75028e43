/*
 * Tests the translation of browser key codes into the library's keys and input events.
 * KeyFromDomCode maps a code string to a Key, with Key::None for anything it doesn't know, and
 * KeyEventFromDom builds on the same codes to give an event with its type, key, character and
 * repeat flag. The expected characters come from the shared table kPressCharacters.
 */
#include "kestova/platform/browser/dom_keys.h"

#include <gtest/gtest.h>

#include "platform/press_characters.h"

#include <map>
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
    // A code must match exactly: "keya" differs in case and "KeyA " has a trailing space, so both
    // give Key::None.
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
    // Checked on its own, since a code that isn't recognised would add None and could make up for
    // a missing key in the count.
    EXPECT_FALSE(reached.count(Key::None));
    // The 39 codes listed, 26 letters, 20 digits and 12 function keys make 97. One is subtracted
    // from kKeyCount because None is a Key as well.
    EXPECT_EQ(reached.size(), kKeyCount - 1);
}

TEST(KeyEventFromDom, APressBringsTheCharacterOfAKeyWithoutText)
{
    // The DOM code of each key, as KeyFromDomCode reads it.
    std::map<Key, std::string> codes;
    for (auto const& [code, key] : { std::pair { "Enter", Key::Enter }, std::pair { "NumpadEnter", Key::KeypadEnter },
             std::pair { "Tab", Key::Tab }, std::pair { "Backspace", Key::Backspace }, std::pair { "Escape", Key::Escape },
             std::pair { "Delete", Key::Delete }, std::pair { "KeyA", Key::A }, std::pair { "Digit1", Key::Digit1 },
             std::pair { "Space", Key::Space }, std::pair { "Slash", Key::Slash }, std::pair { "NumpadAdd", Key::KeypadPlus },
             std::pair { "ArrowLeft", Key::Left }, std::pair { "F1", Key::F1 }, std::pair { "ShiftLeft", Key::LeftShift },
             std::pair { "Insert", Key::Insert } })
        codes[key] = code;
    for (auto const& c : testing::kPressCharacters) {
        // A key added to the shared table needs its code in the map above. This stops the test
        // first, because codes[c.key] would otherwise insert an empty string and test that.
        ASSERT_TRUE(codes.count(c.key)) << KeyName(c.key);
        auto const down = KeyEventFromDom(codes[c.key], true, false);
        EXPECT_EQ(down.type, InputEvent::Type::KeyDown);
        EXPECT_EQ(down.key, c.key) << codes[c.key];
        EXPECT_EQ(down.character, c.character) << codes[c.key];
        // The character belongs to the press alone; the release of the same key carries 0.
        EXPECT_EQ(KeyEventFromDom(codes[c.key], false, false).character, 0u) << codes[c.key] << " going up";
    }
    // The third argument marks a key that is held down, and the event has to pass it on.
    EXPECT_TRUE(KeyEventFromDom("ArrowRight", true, true).repeat);
}

}
}
