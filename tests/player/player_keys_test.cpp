// The player's keys: a key held down until it repeats steps and seeks again, but toggles the
// pause and the help line only once.
#include <gtest/gtest.h>

#include <optional>

#include "kestova/platform/input_state.h"
#include "kestova/player/panels/player_keys.h"

namespace kestova::platform {
namespace {

TEST(PlayerKeys, RepeatedPressesToggleNothingButStepAgain)
{
    struct Case {
        Key key;
        bool shift;
        bool repeat;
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
        auto const command = PlayerCommandFor({ c.key, 0 }, c.shift, c.repeat);
        std::optional<PlayerAction> const action = command ? std::optional(command->action) : std::nullopt;
        EXPECT_EQ(action, c.action) << KeyName(c.key) << (c.shift ? " with Shift" : "") << (c.repeat ? ", repeated" : "");
    }
}

TEST(PlayerKeys, TheKeyHookSeesWhetherThePressRepeats)
{
    InputState input;
    int pauses = 0;
    input.set_key_hook([&](KeyPress const& press) {
        if (auto const command = PlayerCommandFor(press, input.shift_down(), input.press_repeats()))
            pauses += command->action == PlayerAction::TogglePause;
        return true;
    });
    InputEvent down { InputEvent::Type::KeyDown, Key::Space, U' ' };
    input.feed(down);
    down.repeat = true;
    input.feed(down);
    input.feed(down);
    input.feed({ InputEvent::Type::KeyUp, Key::Space });
    down.repeat = false;
    input.feed(down);
    EXPECT_EQ(pauses, 2);
}

}
}
