/*
 * Compares two frames by the colours they show rather than by their raw indexes. One shared loop
 * finds the differing pixels and passes each to its caller, which marks and counts it or just
 * counts it. The display's query takes the earlier frame from the pixel history and the later one
 * from its own picture.
 */
#include "kestova/player/study/frame_difference.h"

#include <array>

#include "kestova/player/run/seekable_display.h"

namespace kestova::player {

namespace {

// Each entry's colour as one word, to compare what two pixels show.
std::array<std::uint32_t, 256> Shown(ColorTable const& colors)
{
    std::array<std::uint32_t, 256> shown {};
    for (std::size_t entry = 0; entry < 256; ++entry)
        shown[entry] = std::uint32_t { colors[entry * 3] } << 16 | std::uint32_t { colors[entry * 3 + 1] } << 8 | colors[entry * 3 + 2];
    return shown;
}

// Calls `changed(i, by_index)` for each pixel shown in another colour.
template <typename Changed>
void ForEachChangedPixel(ScreenBuffer const& before_screen, ColorTable const& before_colors, ScreenBuffer const& screen,
    ColorTable const& colors, Changed changed)
{
    auto const before = Shown(before_colors);
    auto const now = Shown(colors);
    // An index changed to another entry of the same colour is not reported. When both the index
    // and the entries differ, the pixel counts as by_index.
    for (std::size_t i = 0; i < kPictureBytes; ++i)
        if (before[before_screen[i]] != now[screen[i]])
            changed(i, before_screen[i] != screen[i]);
}

}

FrameChanges CompareFrames(ScreenBuffer const& before_screen, ColorTable const& before_colors,
    ScreenBuffer const& screen, ColorTable const& colors)
{
    FrameChanges changes;
    // Entries are compared whether or not a pixel uses them, so bits can be set here while no
    // pixel changed.
    changes.colors = ChangedColors(before_colors, colors);
    // The new bytes start at 0, so the loop need only write the 1s.
    changes.pixels.resize(kPictureBytes);
    ForEachChangedPixel(before_screen, before_colors, screen, colors, [&](std::size_t i, bool by_index) {
        changes.pixels[i] = 1;
        ++changes.counts.count;
        ++(by_index ? changes.counts.by_index : changes.counts.by_table);
    });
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

ChangedPixels CountChangedPixels(ScreenBuffer const& before_screen, ColorTable const& before_colors, ScreenBuffer const& screen,
    ColorTable const& colors)
{
    ChangedPixels counts;
    ForEachChangedPixel(before_screen, before_colors, screen, colors, [&](std::size_t, bool by_index) {
        ++counts.count;
        ++(by_index ? counts.by_index : counts.by_table);
    });
    return counts;
}

std::optional<FrameChanges> SeekableDisplay::changes_on_view() const
{
    // The history pointer can be null or stand at another frame, and the comparison below does not
    // check it.
    if (!history_on_view())
        return std::nullopt;
    return CompareFrames(m_study.history()->before_screen(), m_study.history()->before_colors(), screen(), colors_vga6());
}

}
