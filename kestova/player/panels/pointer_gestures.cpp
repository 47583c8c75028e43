/*
 * Turns pointer events into player commands. The handle that takes a BarGeometry only works out
 * where the event is, then passes it to the one that takes a PointerPlace, where the rules for
 * clicks, drags and the wheel are. Between events the gestures remember whether a drag is under
 * way and the last click on the picture. WheelNotches and ScrubPacer stand apart: one gathers
 * wheel deltas into notches, the other thins out a drag's seeks.
 */
#include "kestova/player/panels/pointer_gestures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace kestova::player {

double SecondsAt(BarGeometry const& geometry, int x)
{
    auto const& line = geometry.layout.timeline;
    if (line.width <= 0)
        return 0;
    double const fraction = std::clamp((x - line.x + 0.5) / line.width, 0.0, 1.0);
    return fraction * geometry.timeline_seconds;
}

GestureOutcome PointerGestures::handle(PointerEvent const& event, BarGeometry const& geometry)
{
    auto const& line = geometry.layout.timeline;
    auto const fraction = [&](int x) { return line.width > 0 ? (x - line.x + 0.5) / line.width : 0.0; };
    PointerPlace place;
    // Once a drag has begun, each move counts as on the timeline, even far from the bar; the
    // fraction may then leave 0 to 1, and seek clamps it.
    if (m_scrubbing && event.type == PointerEvent::Type::Move) {
        place = { PointerPlace::Kind::Timeline, fraction(event.x) };
    } else if (geometry.shown && Contains(geometry.layout.overlay, event.x, event.y)) {
        // A press on the timeline, or in the bar just around it, takes hold of the playhead.
        int const slack = 4 * geometry.layout.scale;
        // At scale 2 the slack is 8 pixels above and below. Only y is tested, so a press in the
        // bar beside the line's end seeks to that end.
        bool const timeline = event.y >= line.y - slack && event.y < line.y + line.height + slack;
        place = { timeline ? PointerPlace::Kind::Timeline : PointerPlace::Kind::Elsewhere, fraction(event.x) };
    }
    return handle(event, place, geometry.timeline_seconds, geometry.highlight, geometry.layout.scale);
}

GestureOutcome PointerGestures::handle(PointerEvent const& event, PointerPlace place, double timeline_seconds, bool highlight, int scale)
{
    GestureOutcome outcome;
    auto const seek = [&] { return PlayerCommand { PlayerAction::SeekTime, 0, std::clamp(place.fraction, 0.0, 1.0) * timeline_seconds }; };
    switch (event.type) {
    case PointerEvent::Type::Move:
        if (m_scrubbing && place.kind == PointerPlace::Kind::Timeline) {
            outcome.command = seek();
            outcome.scrub = true;
        }
        break;
    case PointerEvent::Type::Press: {
        if (event.button != MouseButton::Left)
            break;
        if (place.kind != PointerPlace::Kind::Picture) {
            if (place.kind == PointerPlace::Kind::Timeline) {
                m_scrubbing = true;
                outcome.command = seek();
            }
            // A press on the bar breaks the pair, so clicks on the picture before and after it
            // make no double click.
            m_last_click.reset();
            break;
        }
        if (highlight) {
            // The click puts the lit pixels out, and is no half of a double click.
            outcome.command = PlayerCommand { PlayerAction::HighlightIndex, 256 };
            m_last_click.reset();
            break;
        }
        outcome.command = PlayerCommand { PlayerAction::TogglePause };
        int const distance = kDoubleClickDistance * scale;
        if (m_last_click && event.at - m_last_click->at <= kDoubleClick && std::abs(event.x - m_last_click->x) <= distance
            && std::abs(event.y - m_last_click->y) <= distance) {
            // The second click of a double click gives back the first one's pause or play.
            outcome.fullscreen = true;
            // Forgotten here, so a third quick click starts a new pair.
            m_last_click.reset();
        } else {
            m_last_click = event;
        }
        break;
    }
    case PointerEvent::Type::Release:
        if (event.button == MouseButton::Left)
            m_scrubbing = false;
        break;
    case PointerEvent::Type::Wheel:
        if (event.wheel < 0)
            outcome.command = PlayerCommand { PlayerAction::StepForward };
        else if (event.wheel > 0)
            outcome.command = PlayerCommand { PlayerAction::StepBack };
        break;
    }
    return outcome;
}

int WheelNotches::add(double delta, Unit unit)
{
    delta *= unit == Unit::Lines ? kLine : unit == Unit::Pages ? kPage : 1;
    // An infinite or NaN delta must not reach m_rest, where it would spoil later sums.
    if (!std::isfinite(delta))
        return 0;
    // A big movement is a notch of its own, whatever came before it.
    if (std::abs(delta) >= kNotch / 2) {
        m_rest = delta;
    } else {
        // Three movements of 40 pixels add up to 40, 80 and 120; the third makes a notch, and the
        // 20 left over are dropped.
        m_rest += delta;
        if (std::abs(m_rest) < kNotch)
            return 0;
    }
    int const notch = m_rest > 0 ? -1 : 1;
    m_rest = 0;
    return notch;
}

std::optional<PlayerCommand> ScrubPacer::offer(PlayerCommand command, std::chrono::steady_clock::time_point now)
{
    // While a seek is on its way, each new one replaces the one that waits.
    if (m_sent && now - *m_sent < kPatience) {
        m_waiting = std::move(command);
        return std::nullopt;
    }
    m_waiting.reset();
    m_sent = now;
    return command;
}

std::optional<PlayerCommand> ScrubPacer::landed(std::chrono::steady_clock::time_point now)
{
    m_sent.reset();
    if (!m_waiting)
        return std::nullopt;
    // The seek that waited is now the one on its way, so its patience starts afresh.
    m_sent = now;
    return std::exchange(m_waiting, std::nullopt);
}

std::optional<PlayerCommand> ScrubPacer::release()
{
    // Nothing is marked as on its way, so the next drag's first seek goes at once.
    m_sent.reset();
    return std::exchange(m_waiting, std::nullopt);
}

}
