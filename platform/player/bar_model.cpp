/*
 * Turns the player's state into what the bar displays, and decides when the bar is visible.
 * BarVisibility is a small clock-driven state: show records a time, and opacity derives a value
 * from it and from whether the bar is held. MakeBarModel copies the view, the go-to field and the
 * notice into a self-contained model, composing the status text and cutting the markers into
 * phases, so that drawing needs no further access to the player.
 */
#include "kestova/platform/player/bar_model.h"

#include <algorithm>
#include <cstdio>

#include "kestova/platform/player/player_help.h"

namespace kestova::platform {

namespace {

constexpr char const* kSeparator = " \xC2\xB7 "; // U+00B7 MIDDLE DOT

}

void BarVisibility::show(Clock::time_point now)
{
    m_shown_at = now;
    m_ever = true;
}

double BarVisibility::opacity(Clock::time_point now, bool held)
{
    // The call that sees the hold end restarts the showing time, so the bar stays its full two
    // seconds before fading. This relies on opacity being called during the hold, since m_held is
    // recorded nowhere else.
    if (m_held && !held)
        m_shown_at = std::max(m_shown_at, now);
    m_held = held;
    if (!m_ever)
        return 0;
    if (held || now < m_shown_at + kShownFor)
        return 1;
    auto const fading = now - (m_shown_at + kShownFor);
    if (fading >= kFadeFor)
        return 0;
    // The fade is linear: 2.125 s after showing, 125 of 500 ms have passed and the opacity is
    // 0.75.
    return 1 - std::chrono::duration<double>(fading).count() / std::chrono::duration<double>(kFadeFor).count();
}

bool BarVisibility::changing(Clock::time_point now, bool held) const
{
    // This is also true while the bar is still fully opaque, as the fade lies ahead. A hold that
    // has just ended counts once opacity has run and moved m_shown_at.
    return m_ever && !held && now < m_shown_at + kShownFor + kFadeFor;
}

int BarModel::panel_lines() const
{
    // The extra line is the blank one DrawPanel leaves between the keys and the mouse gestures;
    // the two must agree or the list is cut.
    if (help)
        return static_cast<int>(PlayerHelp().size()) + 1;
    return notice.empty() ? 0 : 1;
}

double TimelineSeconds(PlayerView const& view)
{
    if (view.total_seconds > 0)
        return view.total_seconds;
    double known = view.seconds;
    if (!view.markers.empty())
        known = std::max(known, view.markers.back().at.seconds());
    // The fallback of 1 keeps the length positive, since positions are divided by it.
    return known > 0 ? known : 1;
}

bool HoldsBar(PlayerView const& view, GoToField const& go_to) { return view.paused || view.help || go_to.is_open(); }

BarModel MakeBarModel(PlayerView const& view, GoToField const& go_to, std::string_view notice, double opacity)
{
    BarModel model;
    model.opacity = opacity;
    model.timeline_seconds = TimelineSeconds(view);
    for (auto const& marker : view.markers) {
        double const at = marker.at.seconds();
        if (marker.kind == MarkerKind::Transition) {
            model.transition_seconds.push_back(at);
            continue;
        }
        // A phase is first given the end of the timeline and shortened when the next one arrives:
        // phases starting at 0 and 10 s in a 30 s run become 0 to 10 and 10 to 30.
        if (!model.phases.empty())
            model.phases.back().end_seconds = at;
        model.phases.push_back({ marker.label, at, model.timeline_seconds });
    }
    model.seconds = view.seconds;
    model.frame = view.frame;

    char figures[160];
    // Frames count from 0, so the last is total - 1; testing for 0 first also keeps that unsigned
    // subtraction from wrapping.
    if (view.total_frames > 0)
        std::snprintf(figures, sizeof figures, "%.2f / %.2f s%sframe %llu / %llu", view.seconds, view.total_seconds, kSeparator,
            static_cast<unsigned long long>(view.frame), static_cast<unsigned long long>(view.total_frames - 1));
    else
        std::snprintf(figures, sizeof figures, "%.2f s%sframe %llu", view.seconds, kSeparator, static_cast<unsigned long long>(view.frame));
    model.status = view.holding_end ? "the end: Space or Home plays again" : view.paused ? "paused" : "playing";
    if (view.looping)
        (model.status += kSeparator) += "looping";
    (model.status += kSeparator) += figures;
    // The buffer is reused, so its earlier contents must already have been appended to the status.
    std::snprintf(figures, sizeof figures, "%s\xC3\x97%g", kSeparator, view.speed); // U+00D7 MULTIPLICATION SIGN
    model.status += figures;
    if (view.changes) {
        std::snprintf(figures, sizeof figures, "%s%u pixels changed", kSeparator, static_cast<unsigned>(view.changed_pixels));
        model.status += figures;
    }

    model.marker = view.phase;
    if (!view.transition.empty())
        (model.marker += model.marker.empty() ? "" : kSeparator) += view.transition;

    model.help = view.help;
    model.go_to_open = go_to.is_open();
    if (model.go_to_open) {
        model.go_to_line = "go to: " + go_to.text();
        model.go_to_hint = go_to.message().empty() ? std::string(GoToField::kHint) + " \xC2\xB7 Enter goes \xC2\xB7 Escape closes" : go_to.message();
    }
    model.notice = notice;
    return model;
}

}
