// The player's keys, the same on every display that has a keyboard: Space pauses, the arrows
// step (with Shift: markers), Page Up/Down skip ten seconds, Home and End go to the start and
// the finale, + and - change the speed, F1 and ? toggle the help, C the CRT look (every key:
// player_help.h); I, P and D toggle the study views (the pixel inspector, the colour table, the
// pixels a frame changed); L loops what plays, S saves the frame on view and Shift+S what plays.
#pragma once

#include "kestova/platform/language_standard.h"

#include <optional>

#include "kestova/platform/input_event.h"
#include "kestova/player/run/player_command.h"

namespace kestova::platform {

// The command of a key press, with Shift held or not; nothing for other keys. Keys are places
// on the keyboard: + is the key of = (or the keypad's +), ? the key of /. A press repeated by a
// held key steps and seeks again, but toggles nothing: holding Space pauses once.
std::optional<PlayerCommand> PlayerCommandFor(KeyPress const& press, bool shift, bool repeat = false);

}
