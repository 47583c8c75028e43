#include "kestova/player/panels/player_help.h"

namespace kestova::platform {

namespace {

// "\xE2\x86\x90" and "\xE2\x86\x92" are the arrows left and right.
constexpr PlayerHelpEntry kHelp[] = {
    { "Space", "pause, go on", "Space pause" },
    { "Right, Left", "one frame forward, back (and pause)", "\xE2\x86\x90/\xE2\x86\x92 frame" },
    { "Shift+Right/Left", "to the next, previous marker (phase or transition)", "Shift+\xE2\x86\x90/\xE2\x86\x92 marker" },
    { "Page Down, Page Up", "ten seconds forward, back", "PgUp/PgDn 10 s" },
    { "Home, End", "to the start, to the finale", "Home start \xC2\xB7 End finale" },
    { "+, -", "speed x0.25, x0.5, x1, x2, x4", "+/- speed" },
    { "G", "go to a time (61.4), a frame (#2311) or a marker (WipeTour1)", "G go to", false, true },
    { "L", "loop the transition (or phase) in progress; again to stop", "L loop" },
    { "S", "save the frame on view as a PNG (see --save-dir)", "S save" },
    { "Shift+S", "save the transition (or phase) in progress as a GIF", "" },
    { "C", "the look of a tube monitor, on or off", "C CRT look" },
    { "I", "the pixel under the pointer: its colour and the frame that last changed it", "I inspect" },
    { "P", "the colour table as a grid; a click on an entry lights its pixels", "P colours" },
    { "D", "the pixels this frame changed, bright over a dimmed picture", "D changes" },
    { "F1, ?", "this list of keys in the window's bar", "F1 or ? this help" },
    { "F11, Alt+Enter", "fullscreen", "" },
    { "Escape, Q", "close the window (Escape: first this list or the go-to field)", "" },
    { "Space, Home at the end", "play again: once a key or click was used, the end stays, paused", "" },
    { "Click on the timeline", "go there; drag to scrub", "", true, true },
    { "Wheel down, up", "one frame forward, back", "", true, true },
    { "Click on the picture", "pause, go on", "", true, true },
    { "Click on the colour grid", "light every pixel of that colour index; again to clear", "", true },
    { "Double click", "fullscreen", "", true, true },
};

}

std::span<PlayerHelpEntry const> PlayerHelp() { return kHelp; }

}
