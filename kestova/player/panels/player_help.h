// Every key and gesture of the player and what it does, in one table: the window's help list,
// the one-line help and the showcase's --help are all made of it, and so is the web page's help.
// A face lists the same rows in the same words; only where its keys are not the same does its
// row say so (a page's fullscreen is F, since F11 is the browser's; Escape closes no page; a
// page takes a tap as a click).
#pragma once

#include "kestova/platform/language_standard.h"
#include "kestova/player/platform_names.h"

#include <span>
#include <string_view>
#include <vector>

namespace kestova::player {

enum class HelpFace { Window, Page };

struct PlayerHelpEntry {
    std::string_view keys;  // as the face names them, ", " between: "Shift+Right, Shift+Left", "Click on the picture"
    std::string_view what;  // "to the next, previous marker (phase or transition)"
    std::string_view brief; // how the one-line help says it ("Space pause"); empty: not there
    bool mouse = false;
    bool bar = false;       // works only where the bar is on view (its go-to field, its timeline)
};

// The rows one face lists, in the table's order.
std::span<PlayerHelpEntry const> PlayerHelp(HelpFace face = HelpFace::Window);

// The keys of a row one by one ("Home", "End"); a gesture's row is one piece.
std::vector<std::string_view> HelpKeys(PlayerHelpEntry const& entry);

}
