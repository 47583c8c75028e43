#include "kestova/platform/player/frame_difference.h"

#include "kestova/platform/player/seekable_display.h"

namespace kestova::platform {

FrameChanges CompareFrames(ScreenBuffer const& before_screen, ColorTable const& before_colors,
    ScreenBuffer const& screen, ColorTable const& colors)
{
    FrameChanges changes;
    changes.colors = ChangedColors(before_colors, colors);
    changes.pixels.resize(kPictureBytes);
    for (std::size_t i = 0; i < kPictureBytes; ++i) {
        bool const differs = before_screen[i] != screen[i];
        changes.pixels[i] = differs;
        changes.pixel_count += differs;
    }
    return changes;
}

std::bitset<256> ChangedColors(ColorTable const& before, ColorTable const& after)
{
    std::bitset<256> changed;
    for (std::size_t entry = 0; entry < 256; ++entry)
        for (std::size_t c = 0; c < 3; ++c)
            if (before[entry * 3 + c] != after[entry * 3 + c])
                changed.set(entry);
    return changed;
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
    if (!history_on_view())
        return std::nullopt;
    return CompareFrames(m_history->before_screen(), m_history->before_colors(), screen(), colors_vga6());
}

}
