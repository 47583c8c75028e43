// The stretch of run time that the GIF and the frame pictures cover (--from, --to).
#pragma once

#include <algorithm>
#include <optional>

#include "programs/showcase-record/gif_parts.h"

namespace kestova::recorder {

struct TimeWindow {
    Ticks from { 0 };
    std::optional<Ticks> to; // none: to the end of the run

    // How long a picture on view from `start` for `duration` ticks shows inside the window, or
    // nothing when it does not show there. A picture of no duration (the end frame) counts when
    // its moment lies in the window, ends included.
    std::optional<Ticks> clip(Ticks start, Ticks duration) const
    {
        Ticks const end = start + duration;
        if (duration == 0) {
            if (start >= from && (!to || start <= *to))
                return Ticks { 0 };
            return std::nullopt;
        }
        Ticks const clipped_start = std::max(start, from);
        Ticks const clipped_end = to ? std::min(end, *to) : end;
        if (clipped_end <= clipped_start)
            return std::nullopt;
        return clipped_end - clipped_start;
    }
};

}
