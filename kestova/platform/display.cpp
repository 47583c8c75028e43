/*
 * Keeps the state that displays share: screen, colour table, input and a stop waiting to be acted
 * on. Each change of the table raises its version, by which cached conversions see that they are
 * stale.
 */
#include "kestova/platform/display.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "kestova/platform/program_name.h"
#include "kestova/platform/vga_default_palette.h"

namespace kestova::platform {

namespace {
bool g_black_hint_given = false;
}

void Display::request_stop(int status)
{
    // The first request reaches a program that reads input as a quit, without `status`. While that
    // quit stands, or when no input is read, the status is stored for pending_stop.
    if (m_input.read_by_program() && !m_input.quit_requested())
        m_input.request_quit();
    else
        m_pending_stop = status;
}

void Display::set_colors(std::span<std::uint8_t const, kColorTableBytes> rgb)
{
    std::transform(rgb.begin(), rgb.end(), m_colors.begin(), [](std::uint8_t v) { return static_cast<std::uint8_t>(v & 63); });
    ++m_colors_version;
}

void Display::set_color(std::uint8_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    // Three bytes an entry: index 255 starts at 765 and ends at 767, the table's last byte.
    // Masking wraps rather than clamps, so 64 becomes 0.
    auto* entry = &m_colors[std::size_t { index } * 3];
    entry[0] = red & 63;
    entry[1] = green & 63;
    entry[2] = blue & 63;
    ++m_colors_version;
}

void Display::set_mode_13h()
{
    m_screen.fill(0);
    set_colors(VgaDefaultPalette());
    m_mode_set = true;
}

void Display::reset_picture()
{
    m_screen.fill(0);
    m_colors.fill(0);
    // The table was filled directly, not through set_colors, so the version has to be raised here.
    ++m_colors_version;
    m_mode_set = false;
}

std::uint64_t Display::time_us() const
{
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - m_made).count());
}

void Display::begin_frame()
{
    m_input.start_frame();
    // Until the mode switch every colour is black: a picture drawn before it shows nothing.
    if (!m_mode_set && !g_black_hint_given && std::all_of(m_colors.begin(), m_colors.end(), [](std::uint8_t v) { return v == 0; })
        && std::any_of(m_screen.begin(), m_screen.end(), [](std::uint8_t v) { return v != 0; })) {
        g_black_hint_given = true;
        std::fprintf(stderr,
            "%s: pixels drawn before platform::SetDisplayMode(13) show black: every colour is black until the mode "
            "switch\n",
            ProgramName());
    }
}

}
