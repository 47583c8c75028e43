// The player's keys: a key held down until it repeats steps and seeks again, but toggles the
// pause and the help line only once.
#include <gtest/gtest.h>

#include <optional>

#include "kestova/platform/input_state.h"
#include "kestova/player/panels/player_keys.h"

namespace kestova::player {
namespace {

// Each first press that toggles or saves is meant to act once, so where a row has its repeated
// twin, that twin expects no command at all. Moves such as Right and PageDown are expected to
// answer a repeat with the same kind of action, since holding the key is how the viewer keeps
// going.
TEST(PlayerKeys, RepeatedPressesToggleNothingButStepAgain)
{
    struct Case {
        Key key;
        bool shift;
        bool repeat;
        // Empty when the press must yield no command.
        std::optional<PlayerAction> action;
    };
    Case const cases[] = {
        { Key::Space, false, false, PlayerAction::TogglePause },
        { Key::Space, false, true, std::nullopt },
        { Key::F1, false, true, std::nullopt },
        { Key::C, false, false, PlayerAction::ToggleCrt },
        { Key::C, false, true, std::nullopt },
        { Key::Right, false, true, PlayerAction::StepForward },
        { Key::Right, true, true, PlayerAction::NextMarker },
        { Key::PageDown, false, true, PlayerAction::Forward },
        { Key::L, false, false, PlayerAction::ToggleLoop },
        { Key::L, false, true, std::nullopt },
        { Key::S, false, false, PlayerAction::SavePicture },
        { Key::S, true, false, PlayerAction::SaveClip },
        { Key::S, true, true, std::nullopt },
        { Key::I, false, false, PlayerAction::ToggleInspector },
        { Key::P, false, false, PlayerAction::ToggleColorGrid },
        { Key::D, false, false, PlayerAction::ToggleChanges },
        { Key::I, false, true, std::nullopt },
        { Key::D, false, true, std::nullopt },
    };
    for (auto const& c : cases) {
        // The second field of the press is 0 in every row, so the outcome can differ only through
        // the key, Shift and the repeat flag.
        auto const command = PlayerCommandFor({ c.key, 0 }, c.shift, c.repeat);
        // An absent command becomes an empty action, so one comparison catches both a command that
        // should not be there and one with the wrong action. The command's other fields are not
        // compared.
        std::optional<PlayerAction> const action = command ? std::optional(command->action) : std::nullopt;
        EXPECT_EQ(action, c.action) << KeyName(c.key) << (c.shift ? " with Shift" : "") << (c.repeat ? ", repeated" : "");
    }
}

TEST(PlayerKeys, TheKeyHookSeesWhetherThePressRepeats)
{
    InputState input;
    int pauses = 0;
    // The hook holds `input` by reference because Shift and the repeat flag are asked of the input
    // state while the press is being delivered, not read from the press itself.
    input.set_key_hook([&](KeyPress const& press) {
        // The comparison adds 1 for a pause and 0 for any other command.
        if (auto const command = PlayerCommandFor(press, input.shift_down(), input.press_repeats()))
            pauses += command->action == PlayerAction::TogglePause;
        return true;
    });
    // One event serves for every press; only its repeat flag changes between feeds.
    InputEvent down { InputEvent::Type::KeyDown, Key::Space, U' ' };
    input.feed(down);
    down.repeat = true;
    input.feed(down);
    input.feed(down);
    input.feed({ InputEvent::Type::KeyUp, Key::Space });
    down.repeat = false;
    input.feed(down);
    // The first press counts 1, its two repeats 0 and the press after the release 1. Repeats that
    // toggled would give 4, and a repeat flag that stuck after the release would give 1.
    EXPECT_EQ(pauses, 2);
}

// The face's keys before the player's: each face's own fullscreen, G, and Escape and Enter where
// they belong; a held key's repeats do nothing again.
TEST(FaceKeys, EachFaceHasItsOwnFullscreenAndEscapeClosesTheInnermostFirst)
{
    struct Case {
        // Rows fill this by position: key, Ctrl, Alt, repeat, then whether the go-to field has the
        // keys. Flags left off are false, so a lone fifth `true` means a plain press in the field.
        FaceKeyPress press;
        HelpFace face;
        bool help;
        // `None` leaves the key to whatever comes after the face, while `Held` marks a repeat that
        // must do nothing further.
        FaceKey want;
    };
    auto const page = HelpFace::Page, window = HelpFace::Window;
    // The field outranks the help: with both open, Escape gives `CloseGoTo`, and `CloseHelp` is
    // expected only once the field is out of the way. F1 in the field gives `None` rather than
    // `InField`, unlike F or Space there.
    Case const cases[] = {
        { { Key::F }, page, false, FaceKey::ToggleFullscreen },
        { { Key::F }, window, false, FaceKey::None },
        { { Key::F11 }, page, false, FaceKey::None }, // the browser's
        { { Key::F11 }, window, false, FaceKey::ToggleFullscreen },
        { { Key::Enter, false, true }, window, false, FaceKey::ToggleFullscreen },
        { { Key::Enter, false, true }, page, false, FaceKey::None },
        { { Key::F, true }, page, false, FaceKey::None }, // Ctrl+F finds, in a browser
        { { Key::F, false, false, true }, page, false, FaceKey::Held },
        { { Key::G }, page, false, FaceKey::OpenGoTo },
        { { Key::G, false, false, true }, page, false, FaceKey::None },
        { { Key::G, true }, window, false, FaceKey::None },
        { { Key::Escape }, page, true, FaceKey::CloseHelp },
        { { Key::Escape, false, false, true }, page, true, FaceKey::Held },
        { { Key::Escape }, page, false, FaceKey::None }, // the player's, then
        { { Key::Escape, false, false, false, true }, page, true, FaceKey::CloseGoTo },
        { { Key::Enter, false, false, false, true }, page, false, FaceKey::EnterGoTo },
        { { Key::KeypadEnter, false, false, false, true }, window, false, FaceKey::EnterGoTo },
        { { Key::F, false, false, false, true }, page, false, FaceKey::InField },
        { { Key::Space, false, false, false, true }, page, false, FaceKey::InField },
        { { Key::F1, false, false, false, true }, window, false, FaceKey::None },
        // A window's fullscreen keys type nothing into the field; a page's F and the browser's F11 are the field's.
        { { Key::F11, false, false, false, true }, window, false, FaceKey::ToggleFullscreen },
        { { Key::Enter, false, true, false, true }, window, false, FaceKey::ToggleFullscreen },
        { { Key::F11, false, false, false, true }, page, false, FaceKey::InField },
        { { Key::Space }, page, false, FaceKey::None },
    };
    // All rows share this one expectation, so the message spells out the face and every flag to
    // tell which row failed; the loop still goes on to the remaining rows.
    for (auto const& c : cases)
        EXPECT_EQ(FaceKeyFor(c.press, c.face, c.help), c.want)
            << KeyName(c.press.key) << (c.face == page ? " on the page" : " in the window") << (c.press.ctrl ? ", Ctrl" : "")
            << (c.press.alt ? ", Alt" : "") << (c.press.repeat ? ", repeated" : "") << (c.press.in_go_to ? ", in the field" : "")
            << (c.help ? ", help open" : "");
}

}
}
