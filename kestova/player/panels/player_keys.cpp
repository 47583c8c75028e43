/*
 * Answers two questions about a key going down: what it means to the face, and which command it
 * gives the player. Neither answer keeps state, so Shift, repeats, the open field and the open
 * help list are passed in by the caller. The face's answer depends on the order of its tests, from
 * fullscreen through the go-to field to the help list.
 */
#include "kestova/player/panels/player_keys.h"

namespace kestova::player {

namespace {

// The key's place decides first; the typed character is looked at only when the place has no
// command.
std::optional<PlayerCommand> CommandOfPress(KeyPress const& press, bool shift)
{
    auto command = [](PlayerAction action) { return std::optional<PlayerCommand> { PlayerCommand { action } }; };
    switch (press.key) {
    case Key::Space:
        return command(PlayerAction::TogglePause);
    case Key::Right:
        return command(shift ? PlayerAction::NextMarker : PlayerAction::StepForward);
    case Key::Left:
        return command(shift ? PlayerAction::PreviousMarker : PlayerAction::StepBack);
    case Key::PageDown:
        return command(PlayerAction::Forward);
    case Key::PageUp:
        return command(PlayerAction::Back);
    case Key::Home:
        return command(PlayerAction::Start);
    case Key::End:
        return command(PlayerAction::Finale);
    // Shift is not asked for here, so a bare = speeds up just as + does; the slash key opens the
    // help in the same way.
    case Key::Equals:
    case Key::KeypadPlus:
        return command(PlayerAction::Faster);
    case Key::Minus:
    case Key::KeypadMinus:
        return command(PlayerAction::Slower);
    case Key::F1:
    case Key::Slash:
        return command(PlayerAction::ToggleHelp);
    case Key::C:
        return command(PlayerAction::ToggleCrt);
    case Key::L:
        return command(PlayerAction::ToggleLoop);
    case Key::S:
        return command(shift ? PlayerAction::SaveClip : PlayerAction::SavePicture);
    case Key::I:
        return command(PlayerAction::ToggleInspector);
    case Key::P:
        return command(PlayerAction::ToggleColorGrid);
    case Key::D:
        return command(PlayerAction::ToggleChanges);
    default:
        break;
    }
    // Text typed without a key of its own (an input method, another layout).
    switch (press.character) {
    case U'+':
        return command(PlayerAction::Faster);
    case U'-':
        return command(PlayerAction::Slower);
    case U'?':
        return command(PlayerAction::ToggleHelp);
    default:
        return std::nullopt;
    }
}

FaceKey GoToFieldKey(Key key)
{
    switch (key) {
    case Key::Enter:
    case Key::KeypadEnter:
        return FaceKey::EnterGoTo;
    case Key::Escape:
        return FaceKey::CloseGoTo;
    case Key::F1:
        return FaceKey::None; // the list of keys opens over the field, which stays as typed
    // Letters that are commands elsewhere, such as S or P, are reported as the field's while it is
    // open.
    default:
        return FaceKey::InField;
    }
}

}

std::optional<PlayerCommand> PlayerCommandFor(KeyPress const& press, bool shift, bool repeat)
{
    auto const command = CommandOfPress(press, shift);
    // The command is worked out first because whether a repeat counts depends on its action.
    if (repeat && command && !PlayerCommandRepeats(command->action))
        return std::nullopt;
    return command;
}

FaceKey FaceKeyFor(FaceKeyPress const& press, HelpFace face, bool help_open)
{
    auto const once = [&](FaceKey key) { return press.repeat ? FaceKey::Held : key; };
    bool const plain = !press.ctrl && !press.alt;
    // A window's fullscreen keys type nothing, so they stay its own in the go-to field; a page's
    // F is a letter there.
    bool const window_fullscreen = press.key == Key::F11 || (press.alt && (press.key == Key::Enter || press.key == Key::KeypadEnter));
    // This must come before the field's test, or Alt+Enter in a window's open field would be read
    // as Enter and send the text.
    if (face == HelpFace::Window && window_fullscreen)
        return once(FaceKey::ToggleFullscreen);
    if (press.in_go_to)
        return GoToFieldKey(press.key);
    // With Ctrl or Alt held, F is not taken, so Ctrl+F gives None here.
    if (face == HelpFace::Page && press.key == Key::F && plain)
        return once(FaceKey::ToggleFullscreen);
    if (press.key == Key::G && plain && !press.repeat)
        return FaceKey::OpenGoTo;
    // Reached only when the field is closed: with both open, Escape closes the field first and the
    // list on the next press.
    if (press.key == Key::Escape && help_open)
        return once(FaceKey::CloseHelp);
    return FaceKey::None;
}

}
