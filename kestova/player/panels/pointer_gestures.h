// What the pointer means to the player, the same for every face: a click on the timeline goes
// there and a drag along it scrubs (the pictures follow the pointer); the wheel steps one frame
// (down: forward); a click on the picture pauses or plays (or, with pixels lit, puts them out);
// a double click toggles fullscreen. A window's points are in its output pixels, the bar's
// geometry that of player/bar_layout.h; a face that lays out its own bar (a web page) says
// where each event is instead.
#pragma once

#include "kestova/platform/language_standard.h"
#include "kestova/player/platform_names.h"

#include <chrono>
#include <optional>

#include "kestova/platform/input_event.h"
#include "kestova/player/panels/bar_layout.h"
#include "kestova/player/run/player_command.h"

namespace kestova::player {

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
    bool highlight = false;      // a colour index is lit (PlayerView::highlight)
};

// Where an event of a face with a bar of its own is: on the picture, on the timeline (at a
// fraction of its width from its left end), or on the face's other controls.
struct PointerPlace {
    enum class Kind { Picture, Timeline, Elsewhere } kind = Kind::Picture;
    double fraction = 0;
};

// The run time under x on the timeline: its left end is 0, its right end the timeline's length.
double SecondsAt(BarGeometry const& geometry, int x);

class PointerGestures {
public:
    static constexpr auto kDoubleClick = std::chrono::milliseconds(400);
    static constexpr int kDoubleClickDistance = 4; // output pixels, times the bar's scale

    GestureOutcome handle(PointerEvent const& event, BarGeometry const& geometry);
    // The same where the face tells the place: `scale` is its points per picture pixel's worth
    // of a window's output (1 for CSS pixels), for the double click's distance.
    GestureOutcome handle(PointerEvent const& event, PointerPlace place, double timeline_seconds, bool highlight, int scale = 1);
    // A drag along the timeline is under way: the face keeps the bar on view.
    bool scrubbing() const { return m_scrubbing; }

private:
    bool m_scrubbing = false;
    std::optional<PointerEvent> m_last_click;
};

// A wheel's movements as notches: a mouse's come a notch at a time, a touchpad's small ones
// add up to one. Deltas are towards the viewer (down) positive, as a web page's deltaY.
class WheelNotches {
public:
    enum class Unit { Pixels, Lines, Pages };
    static constexpr double kNotch = 100;          // pixels
    static constexpr double kLine = 40, kPage = 800;

    // The notches the movement makes, away from the viewer (up) positive as PointerEvent::wheel:
    // -1, 0 or 1.
    int add(double delta, Unit unit = Unit::Pixels);

private:
    double m_rest = 0;
};

// A drag's seeks, one on its way at a time: the next goes once the picture of the last has
// come (or kPatience has passed), and only the newest of those offered meanwhile; so the
// pictures follow the pointer however fast it goes.
class ScrubPacer {
public:
    static constexpr auto kPatience = std::chrono::milliseconds(150);

    // The seek to send now, if any: this one when none is on its way, else nothing (it waits).
    std::optional<PlayerCommand> offer(PlayerCommand command, std::chrono::steady_clock::time_point now);
    // A picture has come: the seek that waited, to send now.
    std::optional<PlayerCommand> landed(std::chrono::steady_clock::time_point now);
    // The drag ended: what still waited, to send now, so the run lands where it was let go.
    std::optional<PlayerCommand> release();

private:
    std::optional<PlayerCommand> m_waiting;
    std::optional<std::chrono::steady_clock::time_point> m_sent; // when the one on its way went
};

}
