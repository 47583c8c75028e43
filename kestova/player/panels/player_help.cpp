/*
 * Makes the help rows of both faces from a single table. Each row of kHelp carries the window's
 * wording and, where needed, the page's; MakeRows picks the rows of one face and puts the page's
 * words in, and PlayerHelp keeps the two finished lists and hands out views of them. HelpKeys cuts
 * a row's key text into single keys, which MakeRows also relies on to rename them for the page.
 */
#include "kestova/player/panels/player_help.h"

#include <deque>
#include <string>

namespace kestova::player {

namespace {

enum class Faces { Both, Window, Page };

struct Row {
    PlayerHelpEntry entry; // the window's
    Faces faces = Faces::Both;
    // The page's, where they are not the window's; empty: the same.
    std::string_view page_keys = {};
    std::string_view page_what = {};
};

// "\xE2\x86\x90" and "\xE2\x86\x92" are the arrows left and right.
constexpr Row kHelp[] = {
    { { "Space", "pause, go on", "Space pause" } },
    { { "Right, Left", "one frame forward, back (and pause)", "\xE2\x86\x90/\xE2\x86\x92 frame" } },
    { { "Shift+Right, Shift+Left", "to the next, previous marker (phase or transition)", "Shift+\xE2\x86\x90/\xE2\x86\x92 marker" } },
    { { "Page Down, Page Up", "ten seconds forward, back", "PgUp/PgDn 10 s" } },
    { { "Home, End", "to the start, to the finale", "Home start \xC2\xB7 End finale" } },
    { { "+, -", "speed x0.25, x0.5, x1, x2, x4", "+/- speed" } },
    { { "G", "go to a time (61.4), a frame (#2311) or a marker (WipeTour1)", "G go to", false, true } },
    { { "L", "loop the transition (or phase) in progress; again to stop", "L loop" } },
    { { "S", "save the frame on view as a PNG (see --save-dir)", "S save" }, Faces::Both, {}, "save the frame on view as a PNG (a download)" },
    { { "Shift+S", "save the transition (or phase) in progress as a GIF", "" }, Faces::Both, {},
        "save the transition (or phase) in progress as a GIF (a download)" },
    { { "C", "the look of a tube monitor, on or off", "C CRT look" } },
    { { "I", "the pixel under the pointer: its colour and the frame that last changed it", "I inspect" } },
    { { "P", "the colour table as a grid; a click on an entry lights its pixels", "P colours" } },
    { { "D", "the pixels this frame changed, bright over a dimmed picture", "D changes" } },
    { { "F1, ?", "this list of keys", "F1 or ? this help" } },
    { { "F11, Alt+Enter", "fullscreen, and back", "" }, Faces::Both, "F" },
    { { "Escape, Q", "close the window (Escape: first this list or the go-to field)", "" }, Faces::Both, "Escape",
        "close this list or the go-to field" },
    { { "Space, Home at the end", "play again: once a key or click was used, the end stays, paused", "" } },
    { { "Click on the timeline", "go there; drag to scrub", "", true, true }, Faces::Both, "click or tap on the timeline" },
    { { "Wheel down, up", "one frame forward, back", "", true, true }, Faces::Both, "wheel on the picture, down, up" },
    { { "Click on the picture", "pause, go on (with pixels lit, puts them out)", "", true, true }, Faces::Both,
        "click or tap on the picture" },
    { { "Click on the colour grid", "light every pixel of that colour index; again to clear", "", true }, Faces::Both,
        "click on the colour grid" },
    { { "Double click", "fullscreen, and back", "", true, true }, Faces::Both, "double click on the picture" },
    { { "A move, in fullscreen", "shows the bar, which fades after 2 s of play", "", true, true }, Faces::Page,
        "a move, in full screen" },
};

// How a page names a key the window spells out: as its buttons do.
std::string PageKeyName(std::string_view key)
{
    constexpr std::pair<std::string_view, std::string_view> kNames[] = {
        { "Right", "\xE2\x86\x92" }, { "Left", "\xE2\x86\x90" }, { "Page Down", "PgDn" }, { "Page Up", "PgUp" }
    };
    // Shift is set aside before the lookup, so one pair serves both forms: "Shift+Right" is looked
    // up as "Right" and comes back as "Shift+" and the arrow. A key without a pair, such as
    // "Home", is returned as it stands.
    std::string_view const shift = "Shift+";
    bool const shifted = key.starts_with(shift);
    std::string_view const bare = shifted ? key.substr(shift.size()) : key;
    for (auto const& [window, page] : kNames)
        if (bare == window)
            return std::string(shifted ? shift : "") + std::string(page);
    return std::string(key);
}

// The entries are views, and some of them point into texts, so the two must live together. Moving
// the whole keeps those views good; a copy's entries would still point into the strings of the
// original.
struct FaceRows {
    std::vector<PlayerHelpEntry> entries;
    std::deque<std::string> texts; // the page's key names made here; a deque keeps them in place
};

FaceRows MakeRows(HelpFace face)
{
    FaceRows rows;
    for (auto const& row : kHelp) {
        // A row for one face is skipped on the other: for a Page row, the comparison gives true on
        // the left and false on the right when the window asks.
        if (row.faces != Faces::Both && (row.faces == Faces::Page) != (face == HelpFace::Page))
            continue;
        PlayerHelpEntry entry = row.entry;
        if (face == HelpFace::Page) {
            if (!row.page_what.empty())
                entry.what = row.page_what;
            // The page's own key text wins. Otherwise a gesture keeps the window's words, and keys
            // are renamed one by one: "Page Down, Page Up" becomes "PgDn, PgUp".
            if (!row.page_keys.empty()) {
                entry.keys = row.page_keys;
            } else if (!entry.mouse) {
                std::string keys;
                for (auto const key : HelpKeys(entry))
                    (keys += keys.empty() ? "" : ", ") += PageKeyName(key);
                // The entry must view the stored string, not the local one, which is gone at the
                // end of this block.
                entry.keys = rows.texts.emplace_back(std::move(keys));
            }
        }
        rows.entries.push_back(entry);
    }
    return rows;
}

}

std::span<PlayerHelpEntry const> PlayerHelp(HelpFace face)
{
    // Both lists are built on the first call, whichever face asks, and are never changed
    // afterwards, so the spans returned stay valid while the program runs.
    static FaceRows const window = MakeRows(HelpFace::Window);
    static FaceRows const page = MakeRows(HelpFace::Page);
    return face == HelpFace::Page ? page.entries : window.entries;
}

std::vector<std::string_view> HelpKeys(PlayerHelpEntry const& entry)
{
    // A gesture's text may hold ", " as plain punctuation: "wheel on the picture, down, up" would
    // fall into three pieces.
    if (entry.mouse)
        return { entry.keys };
    std::vector<std::string_view> keys;
    std::string_view rest = entry.keys;
    for (;;) {
        // For "Home, End" the first find gives 4: "Home" is kept and 6 characters are dropped. The
        // next finds nothing, so substr takes all of "End" and the loop ends. Text without a comma
        // gives one piece.
        auto const comma = rest.find(", ");
        keys.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos)
            return keys;
        rest.remove_prefix(comma + 2);
    }
}

}
