#include "kestova/player/panels/pointer_gestures.h"

#include <algorithm>
#include <cstdlib>

namespace kestova::platform {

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
    GestureOutcome outcome;
    auto seek = [&](int x) { return PlayerCommand { PlayerAction::SeekTime, 0, SecondsAt(geometry, x) }; };
    switch (event.type) {
    case PointerEvent::Type::Move:
        if (m_scrubbing) {
            outcome.command = seek(event.x);
            outcome.scrub = true;
        }
        break;
    case PointerEvent::Type::Press: {
        if (event.button != MouseButton::Left)
            break;
        if (geometry.shown && Contains(geometry.layout.overlay, event.x, event.y)) {
            // A press on the timeline, or in the bar just around it, takes hold of the playhead.
            auto const& line = geometry.layout.timeline;
            int const slack = 4 * geometry.layout.scale;
            if (event.y >= line.y - slack && event.y < line.y + line.height + slack) {
                m_scrubbing = true;
                outcome.command = seek(event.x);
            }
            m_last_click.reset();
            break;
        }
        outcome.command = PlayerCommand { PlayerAction::TogglePause };
        int const distance = kDoubleClickDistance * geometry.layout.scale;
        if (m_last_click && event.at - m_last_click->at <= kDoubleClick && std::abs(event.x - m_last_click->x) <= distance
            && std::abs(event.y - m_last_click->y) <= distance) {
            // The second click of a double click gives back the first one's pause or play.
            outcome.fullscreen = true;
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

}
