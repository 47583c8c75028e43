// What a viewer asks of a seekable run (player/run/seekable_display.h). A display turns its
// keys (or buttons) into these; what each one does is the run's business, the same everywhere,
// each in one entry of the player's command table (player_command_p.h).
#pragma once

#include "kestova/platform/language_standard.h"
#include "kestova/player/platform_names.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestova::player {

// A new action goes last, with its entry in the command table (player_command.cpp), which is
// checked there to hold one entry per action, in this order.
enum class PlayerAction {
    TogglePause,
    StepForward,    // one frame (a wait frame or a step frame), then paused
    StepBack,
    NextMarker,     // the first frame after the next marker
    PreviousMarker, // the first frame after the last marker before the frame on view
    Forward,        // kSkipSeconds later
    Back,           // kSkipSeconds earlier
    Start,          // the first frame
    Finale,         // the end marker of the settings, or the last frame
    Faster,         // one speed step up
    Slower,
    ToggleHelp,
    SeekFrame,      // to `frame`
    SeekTime,       // to the frame on view at `seconds`
    Quit,           // ends the program with status 0
    ToggleCrt,      // the CRT look of the faces, on or off (PlayerView::crt)
    ToggleLoop,     // the transition in progress (else the phase) plays again and again, until asked again
    SavePicture,    // the frame on view, through PlayerSettings::save_picture
    SaveClip,       // the transition or phase in progress, marker to marker, through save_clip
    SeekMarker,     // to the first frame after `marker`: "NAME" or "NAME:N" (the N-th, from 1)
    ToggleInspector, // the pixel inspector (player/study/pixel_inspection.h)
    ToggleColorGrid, // the colour table as a grid, its changed entries marked
    ToggleChanges,   // the pixels that the frame on view changed
    // Lights every pixel of colour index `frame` in the picture (PlayerView::highlight); the
    // same index again, or one above 255, puts it out. The colour grid going away does too.
    HighlightIndex,
};

struct PlayerCommand {
    PlayerAction action;
    std::uint64_t frame = 0;
    double seconds = 0;
    std::string marker = {};
};

inline constexpr double kSkipSeconds = 10;

// The action of a face's button or timeline, by the name it is spelled in above ("TogglePause",
// "SeekFrame", ...); none for other names. Quit has none: a viewer closes a face, not the run.
std::optional<PlayerAction> PlayerActionNamed(std::string_view name);
// The other way: the name `action` is sent by; empty for Quit.
std::string_view PlayerActionName(PlayerAction action);

// Whether a press repeated by a held key carries `action` out again: a toggle or a save is not.
bool PlayerCommandRepeats(PlayerAction action);

}
