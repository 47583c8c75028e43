/*
 * Checks that SDL scancodes turn into the right key events, by sending each key of a shared table
 * of expected characters through the conversion as a press and as a release.
 */
#include "kestova/platform/window/sdl_keys.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/press_characters.h"

namespace kestova::platform {
namespace {

TEST(KeyEventFromScancode, APressBringsTheCharacterOfAKeyWithoutText)
{
    // A key listed in kPressCharacters but not here fails the test, so a new row there needs its
    // scancode here; a spare entry here goes unnoticed.
    std::map<Key, SDL_Scancode> const scancodes { { Key::Enter, SDL_SCANCODE_RETURN }, { Key::KeypadEnter, SDL_SCANCODE_KP_ENTER },
        { Key::Tab, SDL_SCANCODE_TAB }, { Key::Backspace, SDL_SCANCODE_BACKSPACE }, { Key::Escape, SDL_SCANCODE_ESCAPE },
        { Key::Delete, SDL_SCANCODE_DELETE }, { Key::A, SDL_SCANCODE_A }, { Key::Digit1, SDL_SCANCODE_1 },
        { Key::Space, SDL_SCANCODE_SPACE }, { Key::Slash, SDL_SCANCODE_SLASH }, { Key::KeypadPlus, SDL_SCANCODE_KP_PLUS },
        { Key::Left, SDL_SCANCODE_LEFT }, { Key::F1, SDL_SCANCODE_F1 }, { Key::LeftShift, SDL_SCANCODE_LSHIFT },
        { Key::Insert, SDL_SCANCODE_INSERT } };
    for (auto const& c : testing::kPressCharacters) {
        auto const scancode = scancodes.find(c.key);
        // Must be fatal, since the lines below dereference the iterator.
        ASSERT_NE(scancode, scancodes.end()) << KeyName(c.key);
        auto const down = KeyEventFromScancode(scancode->second, true, false);
        EXPECT_EQ(down.type, InputEvent::Type::KeyDown);
        EXPECT_EQ(down.key, c.key) << KeyName(c.key);
        EXPECT_EQ(down.character, c.character) << KeyName(c.key);
        // A release carries character 0 even where the press had one.
        EXPECT_EQ(KeyEventFromScancode(scancode->second, false, false).character, 0u) << KeyName(c.key) << " going up";
    }
    EXPECT_TRUE(KeyEventFromScancode(SDL_SCANCODE_RIGHT, true, true).repeat);
    // A scancode without a key still yields an event, with Key::None.
    EXPECT_EQ(KeyEventFromScancode(SDL_SCANCODE_UNKNOWN, true, false).key, Key::None);
}

}
}
