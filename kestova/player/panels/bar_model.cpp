/*
 * Turns the player's view into the texts and positions the bar shows, and decides how visible the
 * bar is. MakeBarModel fixes the timeline's length, places the markers along it and writes the
 * status and marker in a long and a short form. FitBarLine later picks the forms that fit the
 * width a face has. The visibility is separate and keeps its own state between calls: the time of
 * the last showing and whether the bar was held.
 */
#include "kestova/player/panels/bar_model.h"

#include <algorithm>
#include <cstdio>

#include "kestova/player/panels/player_help.h"

namespace kestova::player {

namespace {

constexpr char const* kSeparator = " \xC2\xB7 "; // U+00B7 MIDDLE DOT

}

void BarVisibility::show(Clock::time_point now)
{
    m_shown_at = now;
    m_ever = true;
}

// Call it for each picture, since it notices the end of a hold only by comparing `held` with the
// last call's value.
double BarVisibility::opacity(Clock::time_point now, bool held)
{
    // The release restarts the full showing time; otherwise a bar held longer than that would
    // vanish at once when play goes on. The later of the two times is kept, so a showing is never
    // moved back.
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
    // Falls evenly from 1 to 0: 2.25 s after the showing, half of the 0.5 s fade is gone and the
    // opacity is 0.5.
    return 1 - std::chrono::duration<double>(fading).count() / std::chrono::duration<double>(kFadeFor).count();
}

bool BarVisibility::changing(Clock::time_point now, bool held) const
{
    // False while held, as the opacity then stays put until an event. When a hold ends, call
    // opacity() first: it renews the time this compares with.
    return m_ever && !held && now < m_shown_at + kShownFor + kFadeFor;
}

int BarModel::panel_lines() const
{
    // The extra line is the blank one DrawPanel leaves between the keys and the mouse gestures.
    if (help)
        return static_cast<int>(PlayerHelp().size()) + 1;
    return notice.empty() ? 0 : 1;
}

double TimelineSeconds(PlayerView const& view)
{
    if (view.total_seconds > 0)
        return view.total_seconds;
    // Markers come in run order, so the last is the furthest. With nothing known the length is 1,
    // which keeps it above zero for those who divide by it.
    double known = view.seconds;
    if (!view.markers.empty())
        known = std::max(known, view.markers.back().at.seconds());
    return known > 0 ? known : 1;
}

std::string ChangedPixelsText(PlayerView const& view, bool short_form)
{
    // The count with its thousands marked: "9,729".
    std::string count = std::to_string(view.changed_pixels);
    // Goes from the right so that an inserted comma doesn't shift the places still to come:
    // "1204567" becomes "1204,567", then "1,204,567".
    for (auto at = count.size(); at > 3; at -= 3)
        count.insert(at - 3, 1, ',');
    std::string text = count + (short_form ? " changed" : view.changed_pixels == 1 ? " pixel changed" : " pixels changed");
    if (view.changed_by_index > 0 && view.changed_by_table > 0)
        text += " (index and colour table)";
    else if (view.changed_by_index > 0)
        text += " (index)";
    else if (view.changed_by_table > 0)
        text += " (colour table)";
    return text;
}

BarLine FitBarLine(BarModel const& model, std::size_t columns)
{
    // Counts the bytes that start a UTF-8 character, leaving out continuation bytes (10xxxxxx), so
    // each separator dot counts as one glyph.
    auto glyphs = [](std::string_view text) {
        std::size_t count = 0;
        for (char const c : text)
            count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return count;
    };
    constexpr std::size_t kGap = 2; // between the status and the marker
    // In order of preference, the first that fits wins. A status of 50 glyphs and a marker of 20
    // need 50 + 2 + 20 = 72 columns; without a marker no gap is counted.
    BarLine const forms[] = {
        { model.status, model.marker },
        { model.status, model.marker_short },
        { model.status_short, model.marker_short },
        { model.status_short, {} },
    };
    for (auto const& form : forms)
        if (glyphs(form.status) + (form.marker.empty() ? 0 : kGap + glyphs(form.marker)) <= columns)
            return form;
    // Narrower still: the short status, cut at a character, with dots for what is left out.
    BarLine cut { {}, {} };
    std::string_view rest = model.status_short;
    // Two columns are kept for the dots: 10 columns show 8 characters and "..", one column shows a
    // single dot.
    std::size_t const room = columns > 2 ? columns - 2 : 0;
    for (std::size_t n = 0; n < room && !rest.empty(); ++n) {
        std::size_t length = 1;
        // Takes the continuation bytes along with their first byte, so the cut never splits a
        // character.
        while (length < rest.size() && (static_cast<unsigned char>(rest[length]) & 0xC0) == 0x80)
            ++length;
        cut.status += rest.substr(0, length);
        rest.remove_prefix(length);
    }
    if (!rest.empty())
        cut.status += std::string(std::min<std::size_t>(2, columns), '.');
    return cut;
}

bool HoldsBar(PlayerView const& view, GoToField const& go_to) { return view.paused || view.help || go_to.is_open(); }

namespace {

// The phases as stretches of the timeline, the transitions as points on it.
void PlaceMarkers(BarModel& model, PlayerView const& view)
{
    // Relies on run order. A phase is first given the timeline's end, which the next phase then
    // replaces with its own start: phases at 0 and 12.5 on a timeline of 60 become 0 to 12.5 and
    // 12.5 to 60. Transitions don't end a phase.
    for (auto const& marker : view.markers) {
        double const at = marker.at.seconds();
        if (marker.kind == MarkerKind::Transition) {
            model.transition_seconds.push_back(at);
            continue;
        }
        if (!model.phases.empty())
            model.phases.back().end_seconds = at;
        model.phases.push_back({ marker.label, at, model.timeline_seconds });
    }
}

// The status, whole and short: the state, the loop, the time and frame (of the whole run where
// known), the speed and the changed pixels.
void WriteStatus(BarModel& model, PlayerView const& view)
{
    char figures[160];
    char seconds[48];
    char frame[64];
    std::snprintf(seconds, sizeof seconds, "%.2f s", view.seconds);
    std::snprintf(frame, sizeof frame, "frame %llu", static_cast<unsigned long long>(view.frame));
    // The total shown is the last frame's number, not the count: 4467 frames read "frame 2311 /
    // 4466".
    if (view.total_frames > 0)
        std::snprintf(figures, sizeof figures, "%.2f / %.2f s%sframe %llu / %llu", view.seconds, view.total_seconds, kSeparator,
            static_cast<unsigned long long>(view.frame), static_cast<unsigned long long>(view.total_frames - 1));
    else
        std::snprintf(figures, sizeof figures, "%s%s%s", seconds, kSeparator, frame);
    // Holding at the end is tested before the pause, so its text wins when both are set.
    std::string const state = view.holding_end ? "the end: Space or Home plays again" : view.paused ? "paused" : "playing";
    std::string const short_state = view.holding_end ? "the end" : state;
    model.status = state;
    model.status_short = short_state;
    if (view.looping) {
        (model.status += kSeparator) += "looping";
        (model.status_short += kSeparator) += "looping";
    }
    (model.status += kSeparator) += figures;
    ((model.status_short += kSeparator) += seconds) += kSeparator;
    model.status_short += frame;
    // Reuses the buffer, which is fine only because its earlier text has been appended by now. %g
    // drops needless zeros: 1 and 0.5.
    std::snprintf(figures, sizeof figures, "%s\xC3\x97%g", kSeparator, view.speed); // U+00D7 MULTIPLICATION SIGN
    model.status += figures;
    if (view.speed != 1)
        model.status_short += figures;
    if (view.changes) {
        (model.status += kSeparator) += ChangedPixelsText(view);
        (model.status_short += kSeparator) += ChangedPixelsText(view, true);
    }
}

}

BarModel MakeBarModel(PlayerView const& view, GoToField const& go_to, std::string_view notice, double opacity)
{
    BarModel model;
    model.opacity = opacity;
    // Must come before PlaceMarkers, which takes this length as the last phase's end.
    model.timeline_seconds = TimelineSeconds(view);
    PlaceMarkers(model, view);
    model.seconds = view.seconds;
    model.frame = view.frame;
    WriteStatus(model, view);

    model.marker = view.phase;
    // The separator goes in only after a phase, so a transition alone doesn't start with a dot.
    if (!view.transition.empty())
        (model.marker += model.marker.empty() ? "" : kSeparator) += view.transition;
    model.marker_short = view.transition.empty() ? std::string(view.phase) : std::string(view.transition);

    model.help = view.help;
    model.go_to_open = go_to.is_open();
    if (model.go_to_open) {
        model.go_to_line = "go to: " + go_to.text();
        // A message from the field takes the prompt's place until it is empty again.
        model.go_to_hint = go_to.message().empty() ? std::string(GoToField::kPrompt) : go_to.message();
    }
    model.notice = notice;
    return model;
}

}
