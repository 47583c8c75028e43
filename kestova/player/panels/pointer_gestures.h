// What the pointer means to the player, the same for every face: a click on the timeline goes
// there and a drag along it scrubs (the pictures follow the pointer); the wheel steps one frame
// (down: forward); a click on the picture pauses or plays; a double click toggles fullscreen.
// Points are in the face's output pixels, the bar's geometry that of player/bar_layout.h.
#pragma once

#include "kestova/platform/language_standard.h"

#include <chrono>
#include <optional>

#include "kestova/platform/input_event.h"
#include "kestova/player/panels/bar_layout.h"
#include "kestova/player/run/player_command.h"

namespace kestova::platform {

struct PointerEvent {
    enum class Type { Move, Press, Release, Wheel } type = Type::Move;
    int x = 0;
    int y = 0;
    MouseButton button = MouseButton::Left; // Press, Release
    int wheel = 0;                          // Wheel: notches, away from the viewer (up) positive
    std::chrono::steady_clock::time_point at {};
};

struct GestureOutcome {
    std::optional<PlayerCommand> command;
    bool scrub = false;      // the command is a drag's seek: a newer one may stand for it
    bool fullscreen = false; // toggle the face's fullscreen
};

// Where the bar is and what its timeline stands for, at the moment of an event.
struct BarGeometry {
    BarLayout layout;
    bool shown = false;          // only a bar on view takes clicks
    double timeline_seconds = 0; // the run time at the timeline's right end
};

// The run time under x on the timeline: its left end is 0, its right end the timeline's length.
double SecondsAt(BarGeometry const& geometry, int x);

class PointerGestures {
public:
    static constexpr auto kDoubleClick = std::chrono::milliseconds(400);
    static constexpr int kDoubleClickDistance = 4; // output pixels, times the bar's scale

    GestureOutcome handle(PointerEvent const& event, BarGeometry const& geometry);
    // A drag along the timeline is under way: the face keeps the bar on view.
    bool scrubbing() const { return m_scrubbing; }

private:
    bool m_scrubbing = false;
    std::optional<PointerEvent> m_last_click;
};

}
