// The player's keys, the same on every display that has a keyboard: Space pauses, the arrows
// step (with Shift: markers), Page Up/Down skip ten seconds, Home and End go to the start and
// the finale, + and - change the speed, F1 and ? toggle the help, C the CRT look (every key:
// player_help.h); I, P and D toggle the study views (the pixel inspector, the colour table, the
// pixels a frame changed); L loops what plays, S saves the frame on view and Shift+S what plays.
#pragma once

#include "kestova/platform/language_standard.h"
#include "kestova/player/platform_names.h"

#include <optional>

#include "kestova/platform/input_event.h"
#include "kestova/player/panels/player_help.h"
#include "kestova/player/run/player_command.h"

namespace kestova::player {

// The command of a key press, with Shift held or not; nothing for other keys. Keys are places
// on the keyboard: + is the key of = (or the keypad's +), ? the key of /. A press repeated by a
// held key steps and seeks again, but toggles nothing: holding Space pauses once.
std::optional<PlayerCommand> PlayerCommandFor(KeyPress const& press, bool shift, bool repeat = false);

// What a key means to the face that shows the player, before the player hears it: the face's
// fullscreen (a window's F11 or Alt+Enter, in the go-to field too; a page's F, F11 being the
// browser's), G opening the go-to field, Enter and Escape in the field, and Escape closing the
// list of keys before it does anything else. A held key's repeats toggle nothing: they are the
// face's, kept (Held). The one rule for every face: the player on a face asks this of each key
// going down (face_player.h), and so does a page before its own listener hears the key.
enum class FaceKey { None, ToggleFullscreen, OpenGoTo, EnterGoTo, CloseGoTo, CloseHelp, InField, Held };

struct FaceKeyPress {
    Key key = Key::None;
    bool ctrl = false; // or the command key
    bool alt = false;
    bool repeat = false;
    bool in_go_to = false; // typed into the open go-to field
};

FaceKey FaceKeyFor(FaceKeyPress const& press, HelpFace face, bool help_open);

}
