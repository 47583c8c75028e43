// Which colour indices each presented frame of a run uses, kept so that the GIF's colour
// numbering (ColorUsage) can be had for any time window chosen after the run was played: the
// window may be named by the run's own markers or fitted to its length.
#pragma once

#include <bitset>
#include <cstdint>
#include <vector>

#include "kestova/platform/display.h"
#include "programs/showcase-record/gif_parts.h"
#include "programs/showcase-record/time_window.h"

namespace kestova::recorder {

class ColorSurvey {
public:
    // The next presented frame: `screen`, on view from `start` for `duration` ticks.
    void add(platform::ScreenBuffer const& screen, Ticks start, Ticks duration);
    // What a ColorUsage given exactly the frames shown in `window`, in order, would hold.
    ColorUsage usage(TimeWindow const& window) const;

private:
    struct FrameColors {
        Ticks start;
        Ticks duration;
        std::bitset<256> changed; // new indices of the pixels that differ from the frame before
        std::bitset<256> present; // every index on the screen
    };
    std::vector<FrameColors> m_frames;
    platform::ScreenBuffer m_previous {};
    std::array<std::uint32_t, 256> m_pixels_of {}; // pixels of each index on m_previous
};

}
