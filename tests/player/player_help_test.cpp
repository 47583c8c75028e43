// The help of both faces from the one table: each lists every key the player answers, and they
// differ only where the face's own keys do (a page's fullscreen is F, since F11 is the browser's).
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <utility>

#include "kestova/platform/keys.h"
#include "kestova/player/panels/player_help.h"
#include "kestova/player/panels/player_keys.h"
#include "kestova/player/run/player_controls.h"

namespace kestova::player {
namespace {

// A key as a help row names it, in either face's spelling; nothing for names of no key.
std::optional<std::pair<Key, bool>> KeyOfName(std::string_view name)
{
    bool const shift = name.starts_with("Shift+");
    if (shift)
        name.remove_prefix(6);
    std::pair<std::string_view, Key> const names[] = {
        { "Space", Key::Space }, { "Right", Key::Right }, { "\xE2\x86\x92", Key::Right }, { "Left", Key::Left },
        { "\xE2\x86\x90", Key::Left }, { "Page Down", Key::PageDown }, { "PgDn", Key::PageDown }, { "Page Up", Key::PageUp },
        { "PgUp", Key::PageUp }, { "Home", Key::Home }, { "End", Key::End }, { "+", Key::Equals }, { "-", Key::Minus },
        { "?", Key::Slash }, { "F1", Key::F1 }, { "F11", Key::F11 }, { "Escape", Key::Escape },
    };
    for (auto const& [known, key] : names)
        if (name == known)
            return std::pair { key, shift };
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        if (auto const key = KeyFromName(std::string(1, static_cast<char>(name[0] - 'A' + 'a'))))
            return std::pair { *key, shift };
    return std::nullopt;
}

std::set<std::pair<Key, bool>> KeysListed(HelpFace face)
{
    std::set<std::pair<Key, bool>> keys;
    for (auto const& entry : PlayerHelp(face))
        if (!entry.mouse)
            for (auto const name : HelpKeys(entry))
                if (auto const key = KeyOfName(name))
                    keys.insert(*key);
    return keys;
}

TEST(PlayerHelp, BothFacesListEveryKeyThePlayerAnswers)
{
    for (auto const face : { HelpFace::Window, HelpFace::Page }) {
        auto const listed = KeysListed(face);
        for (std::size_t k = 1; k < kKeyCount; ++k)
            for (bool const shift : { false, true }) {
                auto const key = static_cast<Key>(k);
                // A key whose command is the same with Shift is listed once, without it.
                auto const command = PlayerCommandFor({ key, 0 }, shift);
                auto const plain = PlayerCommandFor({ key, 0 }, false);
                if (!command || (shift && plain && plain->action == command->action))
                    continue;
                // The keypad's + and - are the other + and -.
                if (key == Key::KeypadPlus || key == Key::KeypadMinus)
                    continue;
                EXPECT_TRUE(listed.contains({ key, shift }))
                    << (face == HelpFace::Page ? "page" : "window") << ": " << (shift ? "Shift+" : "") << KeyName(key);
            }
    }
}

TEST(PlayerHelp, TheFacesListTheSameKeysButTheirOwnFullscreenAndClose)
{
    auto const window = KeysListed(HelpFace::Window);
    auto const page = KeysListed(HelpFace::Page);
    std::set<std::pair<Key, bool>> only_window, only_page;
    for (auto const& key : window)
        if (!page.contains(key))
            only_window.insert(key);
    for (auto const& key : page)
        if (!window.contains(key))
            only_page.insert(key);
    EXPECT_EQ(only_window, (std::set<std::pair<Key, bool>> { { Key::Q, false }, { Key::F11, false } }));
    EXPECT_EQ(only_page, (std::set<std::pair<Key, bool>> { { Key::F, false } }));
    // Every name a face gives is a key, or a gesture.
    for (auto const face : { HelpFace::Window, HelpFace::Page }) {
        for (auto const& entry : PlayerHelp(face)) {
            if (entry.mouse)
                continue;
            for (auto const name : HelpKeys(entry)) {
                EXPECT_TRUE(KeyOfName(name) || name == "Alt+Enter" || name == "Home at the end") << name;
            }
        }
    }
}


// The --help list: every key row keeps at least two spaces before what it does, however long the
// keys, so that no row reads as one run of words.
TEST(PlayerHelp, TheKeysListKeepsEveryKeyApartFromWhatItDoes)
{
    std::string const help(PlayerKeysHelp());
    for (auto const& entry : PlayerHelp()) {
        std::string const row = "  " + std::string(entry.keys) + "  ";
        EXPECT_NE(help.find(row), std::string::npos) << entry.keys;
    }
}

}
}
