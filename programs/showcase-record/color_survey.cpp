#include "programs/showcase-record/color_survey.h"

#include <algorithm>

namespace kestova::recorder {

void ColorSurvey::add(platform::ScreenBuffer const& screen, Ticks start, Ticks duration)
{
    FrameColors frame { start, duration, {}, {} };
    if (m_frames.empty()) {
        for (std::uint8_t const index : screen)
            ++m_pixels_of[index];
    } else {
        // The screen's histogram follows the changed pixels alone.
        constexpr std::size_t kChunk = 64; // equal stretches are skipped a chunk at a time
        static_assert(kPictureBytes % kChunk == 0);
        for (std::size_t at = 0; at < screen.size(); at += kChunk) {
            if (std::equal(&screen[at], &screen[at] + kChunk, &m_previous[at]))
                continue;
            for (std::size_t i = at; i < at + kChunk; ++i)
                if (screen[i] != m_previous[i]) {
                    frame.changed.set(screen[i]);
                    --m_pixels_of[m_previous[i]];
                    ++m_pixels_of[screen[i]];
                }
        }
    }
    for (std::size_t c = 0; c < m_pixels_of.size(); ++c)
        frame.present[c] = m_pixels_of[c] > 0;
    m_previous = screen;
    m_frames.push_back(frame);
}

ColorUsage ColorSurvey::usage(TimeWindow const& window) const
{
    // The frames a window shows follow one another, so the first one shown is compared with
    // nothing and each later one with the frame before it in the run.
    ColorUsage usage;
    bool first = true;
    for (auto const& frame : m_frames) {
        if (!window.clip(frame.start, frame.duration))
            continue;
        std::bitset<256> const& bits = first ? frame.present : frame.changed;
        std::array<bool, 256> used {};
        for (std::size_t c = 0; c < used.size(); ++c)
            used[c] = bits[c];
        usage.add_used(used);
        first = false;
    }
    return usage;
}

}
