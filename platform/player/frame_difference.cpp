/*
 * Compares two frames by colour table and by colour index. The two are kept apart, so a colour
 * change alone marks entries but no pixels.
 */
#include "kestova/platform/player/frame_difference.h"

#include "kestova/platform/player/seekable_display.h"

namespace kestova::platform {

FrameChanges CompareFrames(ScreenBuffer const& before_screen, ColorTable const& before_colors,
    ScreenBuffer const& screen, ColorTable const& colors)
{
    FrameChanges changes;
    // The table holds three components per entry in a row, so entry 2 occupies elements 6 to 8;
    // one differing component is enough to mark it.
    for (std::size_t entry = 0; entry < 256; ++entry)
        for (std::size_t c = 0; c < 3; ++c)
            if (before_colors[entry * 3 + c] != colors[entry * 3 + c])
                changes.colors.set(entry);
    changes.pixels.resize(kPictureBytes);
    for (std::size_t i = 0; i < kPictureBytes; ++i) {
        bool const differs = before_screen[i] != screen[i];
        changes.pixels[i] = differs;
        changes.pixel_count += differs;
    }
    return changes;
}

std::uint32_t CountChangedPixels(ScreenBuffer const& before, ScreenBuffer const& after)
{
    std::uint32_t count = 0;
    for (std::size_t i = 0; i < kPictureBytes; ++i)
        count += before[i] != after[i];
    return count;
}

std::optional<FrameChanges> SeekableDisplay::changes_on_view() const
{
    // Without a history on view there is no earlier frame to compare with, so m_history is not
    // touched before this test.
    if (!history_on_view())
        return std::nullopt;
    return CompareFrames(m_history->before_screen(), m_history->before_colors(), screen(), colors_vga6());
}

}
