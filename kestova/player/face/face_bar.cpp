/*
 * Keeps the player's bar on the face's top layer and turns pointer, key and text input into
 * commands for the run. Drawing goes through redraw_layer(), called by update() and, before a
 * gesture is read, by point(), so that both share one geometry and one record of what is drawn.
 * Drag seeks wait in m_pending_scrub, where a newer one replaces the older, until send_scrub()
 * passes the last one on.
 */
#include "kestova/player/face/face_bar.h"

#include <cmath>
#include <utility>

#include "kestova/platform/utf8.h"
#include "kestova/player/panels/bar_picture.h"

namespace kestova::player {

namespace {

using namespace std::chrono_literals;

constexpr auto kBarPeriod = 100ms;
constexpr auto kNoticeTime = 4s;

}

bool FaceBar::update(Clock::time_point now, bool frame_due)
{
    // Run first into a local: joined by || after the flag, it would be skipped whenever the flag
    // was set.
    bool const changed = redraw_layer(now, frame_due);
    return std::exchange(m_face_behind, false) || changed;
}

bool FaceBar::redraw_layer(Clock::time_point now, bool frame_due)
{
    auto const output = m_face.output();
    if (output.width <= 0 || output.height <= 0)
        return false;
    auto const view = m_run.view();
    bool const held = HoldsBar(view, m_go_to) || m_gestures.scrubbing();
    double const opacity = m_visibility.opacity(now, held);
    // A new serial restarts the time even when the text is the same: a notice seen at 10 s shows
    // until just before 14 s.
    if (view.notice_serial != m_notice_serial) {
        m_notice_serial = view.notice_serial;
        m_notice_until = now + kNoticeTime;
    }
    auto const model = MakeBarModel(view, m_go_to, now < m_notice_until ? std::string_view { view.notice } : std::string_view {}, opacity);
    auto const layout = LayOutBar(output.width, output.height, model.panel_lines());
    // Set before the early returns below, so gestures find the bar's present place even when
    // nothing is painted.
    m_geometry = { layout, opacity > 0, model.timeline_seconds };
    bool const faded = opacity != m_opacity;
    m_opacity = opacity;
    m_face.fade_layer(kLayer, opacity);
    if (opacity <= 0 || (!frame_due && !faded && now - m_drawn_at < kBarPeriod))
        return faded;
    auto const& area = layout.overlay;
    std::string drawn = model.status + '\n' + model.marker + '\n' + model.go_to_line + '\n' + model.go_to_hint + '\n' + model.notice + '\n'
        + std::to_string(model.help) + std::to_string(model.go_to_open) + ' ' + std::to_string(area.width) + 'x' + std::to_string(area.height)
        + '@' + std::to_string(area.y) + ' ' + std::to_string(model.phases.size()) + ' ' + std::to_string(model.timeline_seconds);
    // Same words, so the pixels stay; a new opacity, already given to fade_layer(), still calls
    // for presenting.
    if (drawn == m_drawn)
        return faded;
    m_drawn_at = now;
    if (area.width <= 0 || area.height <= 0) {
        m_face.drop_layer(kLayer);
        m_drawn.clear();
        return faded;
    }
    m_pixels.resize(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height));
    DrawBarPicture(model, layout, m_pixels);
    m_face.set_layer(kLayer, area, m_pixels);
    m_drawn = std::move(drawn);
    return true;
}

FaceBar::Outcome FaceBar::point(PointerEvent event)
{
    m_visibility.show(event.at);
    // Where the bar is now, to tell its timeline from the picture.
    m_face_behind = redraw_layer(event.at, false) || m_face_behind;
    auto const gesture = m_gestures.handle(event, m_geometry);
    Outcome outcome { false, gesture.fullscreen };
    if (gesture.command && gesture.scrub)
        m_pending_scrub = gesture.command;
    else if (gesture.command) {
        m_run.command(*gesture.command);
        outcome.command = true;
    }
    return outcome;
}

bool FaceBar::send_scrub()
{
    if (!m_pending_scrub)
        return false;
    m_run.command(*m_pending_scrub);
    m_pending_scrub.reset();
    return true;
}

bool FaceBar::moved(int x, int y)
{
    auto const was = m_pointer_at;
    m_pointer_at = std::pair { x, y };
    // The first report has nothing to compare with and gives false, as does a repeat of the same
    // place.
    return was && *was != *m_pointer_at;
}

bool FaceBar::key(FaceKey what, Key pressed)
{
    m_visibility.show(Clock::now());
    // Cleared on every key, so a G that typed no text cannot swallow a later one.
    m_skip_key_text = false;
    switch (what) {
    case FaceKey::OpenGoTo:
        m_go_to.open();
        m_skip_key_text = true; // the "g" the key types next
        return true;
    case FaceKey::EnterGoTo:
        if (auto const command = m_go_to.enter(m_run.view()))
            m_run.command(*command);
        return true;
    case FaceKey::CloseGoTo:
        m_go_to.close();
        return true;
    case FaceKey::InField:
        if (pressed == Key::Backspace)
            m_go_to.erase();
        return true;
    default:
        return false;
    }
}

bool FaceBar::text(std::string_view text)
{
    if (!m_go_to.is_open())
        return false;
    while (!text.empty()) {
        char32_t const character = NextCharacter(text);
        // Just the first character after opening can be dropped: of the text "g12" the field is
        // given "12", while "1g" is passed on whole.
        if (!(m_skip_key_text && (character == U'g' || character == U'G')))
            m_go_to.type(character);
        m_skip_key_text = false;
    }
    return true;
}

}
