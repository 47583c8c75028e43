// The player's commands, each in one entry of one table (player_command.cpp): the name a face
// sends it by, how a held key and the held end treat it, and what it does to the run. A new
// command is its action, its entry, and its key (player/panels/player_keys.cpp) if it has one.
#pragma once

#include "kestova/platform/language_standard.h"
#include "kestova/player/platform_names.h"

#include <string_view>

#include "kestova/player/run/player_command.h"

namespace kestova::player {

class SeekableDisplay;

// What a command does while the end stays on view (PlayerSettings::stay_after_end, hold_end).
enum class AtEnd {
    LetGo,       // it asks for later frames, which do not exist
    AsAnywhere,  // a seek backwards plays the run again up to it
    PlaysAgain,  // the run plays again from its start
    PlaysIfHeld, // as anywhere; the held end also plays on
};

struct PlayerCommandEntry {
    PlayerAction action;
    std::string_view name; // as a face's button or timeline sends it; empty: none
    bool repeats;          // a press repeated by a held key carries it out again
    AtEnd at_end;
    void (*apply)(SeekableDisplay& run, PlayerCommand const& command);
};

// A friend of the run, so that each entry works on it directly.
struct PlayerCommandTable {
    static PlayerCommandEntry const kEntries[];
    // None for a value outside the enumeration.
    static PlayerCommandEntry const* Of(PlayerAction action);

private:
    static void ChangeSpeed(SeekableDisplay& run, bool faster); // Faster and Slower
};

}
