/*
 * Paints the player's bar into a texture of its own and turns the viewer's pointer, keys and text
 * into commands for the run. Both update() and point() go through redraw_texture(), which lays the
 * bar out, stores the geometry that gestures are tested against, and repaints only when the words
 * describing the picture differ; draw() then blends the texture at the current opacity. Nothing is
 * drawn before set_renderer(). A press must reach key() before its character reaches text(), as
 * key() marks the character to skip.
 */
#include "kestova/platform/window/window_bar.h"

#include <cmath>
#include <utility>

#include "kestova/player/panels/bar_picture.h"
#include "kestova/platform/utf8.h"
#include "kestova/platform/window/sdl_keys.h"

namespace kestova::platform {

namespace {

using namespace std::chrono_literals;

constexpr auto kBarPeriod = 100ms;
constexpr auto kNoticeTime = 4s;

}

void WindowBar::drop_renderer(bool lost)
{
    if (m_texture && !lost)
        SDL_DestroyTexture(m_texture);
    m_texture = nullptr;
    m_renderer = nullptr;
    // Without this, a new renderer's first update could find the words unchanged and return before
    // making a texture.
    m_drawn.clear();
}

bool WindowBar::update(Clock::time_point now, bool frame_due)
{
    // Called first, so that a pending m_window_behind cannot short-circuit the redraw.
    bool const changed = redraw_texture(now, frame_due);
    return std::exchange(m_window_behind, false) || changed;
}

bool WindowBar::redraw_texture(Clock::time_point now, bool frame_due)
{
    if (!m_renderer)
        return false;
    auto const view = m_run.view();
    bool const held = HoldsBar(view, m_go_to) || m_gestures.scrubbing();
    double const opacity = m_visibility.opacity(now, held);
    int output_width = 0, output_height = 0;
    SDL_GetRendererOutputSize(m_renderer, &output_width, &output_height);
    // Serials are compared, not texts, so the same notice coming again gets its full 4 s.
    if (view.notice_serial != m_notice_serial) {
        m_notice_serial = view.notice_serial;
        m_notice_until = now + kNoticeTime;
    }
    auto const model = MakeBarModel(view, m_go_to, now < m_notice_until ? std::string_view { view.notice } : std::string_view {}, opacity);
    auto const layout = LayOutBar(output_width, output_height, model.panel_lines());
    // Stored before the early returns below, so gestures meet the current layout even when no
    // pixel changes.
    m_geometry = { layout, opacity > 0, model.timeline_seconds };
    bool const faded = opacity != m_opacity;
    m_opacity = opacity;
    if (opacity <= 0 || (!frame_due && !faded && now - m_drawn_at < kBarPeriod))
        return faded;
    auto const& area = layout.overlay;
    // A change in the picture that leaves this string the same stays off the screen. Opacity is
    // left out because draw() applies it.
    std::string drawn = model.status + '\n' + model.marker + '\n' + model.go_to_line + '\n' + model.go_to_hint + '\n' + model.notice + '\n'
        + std::to_string(model.help) + std::to_string(model.go_to_open) + ' ' + std::to_string(area.width) + 'x' + std::to_string(area.height)
        + '@' + std::to_string(area.y) + ' ' + std::to_string(model.phases.size()) + ' ' + std::to_string(model.timeline_seconds);
    if (drawn == m_drawn)
        return faded;
    m_drawn_at = now;
    if (!m_texture || m_rect.width != area.width || m_rect.height != area.height) {
        if (m_texture)
            SDL_DestroyTexture(m_texture);
        m_texture = area.width > 0 && area.height > 0
            ? SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, area.width, area.height)
            : nullptr;
        // If creation fails, the old words could match after a resize back, with no texture behind
        // them.
        m_drawn.clear();
        if (!m_texture)
            return faded;
        SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_BLEND);
    }
    m_rect = area;
    m_pixels.resize(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height));
    DrawBarPicture(model, layout, m_pixels);
    SDL_UpdateTexture(m_texture, nullptr, m_pixels.data(), area.width * 4);
    m_drawn = std::move(drawn);
    return true;
}

void WindowBar::draw() const
{
    if (!m_renderer || !m_texture || m_opacity <= 0)
        return;
    SDL_Rect const rect { m_rect.x, m_rect.y, m_rect.width, m_rect.height };
    // Fades the finished texture as a whole: opacity 0.5 gives alpha 128, with no pixel painted
    // again.
    SDL_SetTextureAlphaMod(m_texture, static_cast<std::uint8_t>(std::lround(m_opacity * 255)));
    SDL_RenderCopy(m_renderer, m_texture, nullptr, &rect);
}

WindowBar::Outcome WindowBar::point(PointerEvent event, double scale_x, double scale_y)
{
    m_visibility.show(event.at);
    // Where the bar is now, to tell its timeline from the picture.
    m_window_behind = redraw_texture(event.at, false) || m_window_behind;
    // The middle of the window unit is scaled: x = 10 at two output pixels per unit gives 21.
    event.x = static_cast<int>((event.x + 0.5) * scale_x);
    event.y = static_cast<int>((event.y + 0.5) * scale_y);
    auto const gesture = m_gestures.handle(event, m_geometry);
    Outcome outcome { false, gesture.fullscreen };
    // A later drag point replaces the waiting one; outcome.command stays false, as the run has
    // been given nothing yet.
    if (gesture.command && gesture.scrub)
        m_pending_scrub = gesture.command;
    else if (gesture.command) {
        m_run.command(*gesture.command);
        outcome.command = true;
    }
    return outcome;
}

bool WindowBar::send_scrub()
{
    if (!m_pending_scrub)
        return false;
    m_run.command(*m_pending_scrub);
    m_pending_scrub.reset();
    return true;
}

bool WindowBar::moved(int x, int y)
{
    auto const was = m_pointer_at;
    m_pointer_at = std::pair { x, y };
    // The first report only sets the position: (5, 5), (5, 5), (6, 5) give false, false, true.
    return was && *was != *m_pointer_at;
}

bool WindowBar::key(SDL_KeyboardEvent const& key)
{
    m_visibility.show(Clock::now());
    Key const pressed = KeyFromScancode(key.keysym.scancode);
    bool const plain = !(key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI));
    // A mark left by a G press whose character never came must not swallow a later g.
    m_skip_key_text = false;
    if (!m_go_to.is_open()) {
        if (pressed != Key::G || !plain || key.repeat)
            return false;
        m_go_to.open();
        m_skip_key_text = true; // the "g" the key types next
    } else if (pressed == Key::F1) {
        return false; // the list of keys opens over the field, which stays as typed
    } else if (pressed == Key::Enter || pressed == Key::KeypadEnter) {
        if (auto const command = m_go_to.enter(m_run.view()))
            m_run.command(*command);
    } else if (pressed == Key::Escape) {
        m_go_to.close();
    } else if (pressed == Key::Backspace) {
        m_go_to.erase();
    }
    return true;
}

bool WindowBar::text(std::string_view text)
{
    if (!m_go_to.is_open())
        return false;
    while (!text.empty()) {
        char32_t const character = NextCharacter(text);
        // At most one character is skipped: "g5" types only the 5.
        if (!(m_skip_key_text && (character == U'g' || character == U'G')))
            m_go_to.type(character);
        m_skip_key_text = false;
    }
    return true;
}

}
