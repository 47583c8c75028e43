#include "kestova/platform/player/pixel_history.h"

#include <algorithm>
#include <cstring>

namespace kestova::platform {

namespace {

// Pictures are compared a cache line at a time: most lines of most frames are unchanged.
constexpr std::size_t kLine = 64;
static_assert(kPictureBytes % kLine == 0);

bool LineDiffers(std::uint8_t const* a, std::uint8_t const* b)
{
    std::uint64_t differs = 0;
    for (std::size_t i = 0; i < kLine; i += 8) {
        std::uint64_t x;
        std::uint64_t y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        differs |= x ^ y;
    }
    return differs != 0;
}

// Calls `changed(i)` for each byte of `screen` unlike `kept`, before `kept` takes it.
template<typename Changed>
void ForEachChange(ScreenBuffer const& screen, ScreenBuffer& kept, Changed changed)
{
    std::uint8_t const* now = screen.data();
    std::uint8_t* old = kept.data();
    for (std::size_t line = 0; line < kPictureBytes; line += kLine) {
        if (!LineDiffers(now + line, old + line))
            continue;
        for (std::size_t i = line; i < line + kLine; ++i) {
            if (now[i] != old[i]) {
                changed(i);
                old[i] = now[i];
            }
        }
    }
}

}

PixelHistory::PixelHistory()
    : m_drawn_by(kPictureBytes, kNoWriter)
    , m_changed_by(kPictureBytes, kNoWriter)
    , m_changed_at(kPictureBytes, 0)
{
}

void PixelHistory::reset()
{
    m_shown.fill(0);
    m_drawn.fill(0);
    m_marked_since_frame = false;
    m_writer = kNoWriter;
    std::fill(m_drawn_by.begin(), m_drawn_by.end(), kNoWriter);
    std::fill(m_changed_by.begin(), m_changed_by.end(), kNoWriter);
    std::fill(m_changed_at.begin(), m_changed_at.end(), 0);
    m_colors.fill(0);
    m_before_screen.fill(0);
    m_before_colors.fill(0);
    m_on_view_frame.reset();
}

void PixelHistory::take_changes(ScreenBuffer const& screen, ScreenBuffer& kept, std::vector<std::uint32_t>& writers, std::uint32_t writer)
{
    ForEachChange(screen, kept, [&](std::size_t i) { writers[i] = writer; });
}

void PixelHistory::mark(ScreenBuffer const& screen, std::uint32_t writer)
{
    if (!m_marked_since_frame) {
        m_drawn = m_shown;
        m_marked_since_frame = true;
    }
    take_changes(screen, m_drawn, m_drawn_by, m_writer);
    m_writer = writer;
}

void PixelHistory::frame(ScreenBuffer const& screen, ColorTable const& colors, std::uint64_t frame, bool on_view)
{
    if (on_view) {
        m_before_screen = m_shown;
        m_before_colors = m_colors;
        m_on_view_frame = frame;
    }
    if (m_marked_since_frame) {
        // Drawn in pieces by more than one writer: each pixel changed since the last frame
        // belongs to the last piece that changed it.
        take_changes(screen, m_drawn, m_drawn_by, m_writer);
        ForEachChange(screen, m_shown, [&](std::size_t i) {
            m_changed_at[i] = frame + 1;
            m_changed_by[i] = m_drawn_by[i];
        });
        m_marked_since_frame = false;
    } else {
        ForEachChange(screen, m_shown, [&](std::size_t i) {
            m_changed_at[i] = frame + 1;
            m_changed_by[i] = m_writer;
        });
    }
    m_colors = colors;
}

std::optional<PixelHistory::Change> PixelHistory::last_change(int x, int y) const
{
    std::size_t const i = PixelOffset(x, y);
    if (m_changed_at[i] == 0)
        return std::nullopt;
    return Change { m_changed_at[i] - 1, m_changed_by[i] };
}

}
