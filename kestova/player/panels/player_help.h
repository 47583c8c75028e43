// Every key and gesture of the player and what it does, in one table: the window's help list,
// the one-line help and the showcase's --help are all made of it.
#pragma once

#include "kestova/platform/language_standard.h"

#include <span>
#include <string_view>

namespace kestova::platform {

struct PlayerHelpEntry {
    std::string_view keys;  // "Shift+Right/Left", "Click on the picture"
    std::string_view what;  // "to the next, previous marker (phase or transition)"
    std::string_view brief; // how the one-line help says it ("Space pause"); empty: not there
    bool mouse = false;
    bool bar = false;       // works only where the bar is on view (its go-to field, its timeline)
};

std::span<PlayerHelpEntry const> PlayerHelp();

}
