// What the inspector tells of one pixel of the frame on view: its colour index, that entry of
// the colour table, and the frame that last changed it with the phase or transition drawing then.
#pragma once

#include "kestova/platform/language_standard.h"
#include "kestova/player/platform_names.h"

#include <array>
#include <cstdint>
#include <optional>

#include "kestova/platform/run_position.h"

namespace kestova::player {

struct PixelInspection {
    int x = 0;
    int y = 0;
    std::uint8_t index = 0;
    std::array<std::uint8_t, 3> vga6 {}; // red, green, blue as the table keeps them, 0..63
    std::array<std::uint8_t, 3> rgb8 {}; // the same widened to 8 bits, as shown
    // Whether the run kept its pixel history from its start (one of the study views on); without
    // it, nothing is known of the changes below.
    bool history_known = false;
    // The last frame up to the one on view that changed the pixel; none when it still holds
    // the black of the start.
    std::optional<std::uint64_t> changed_frame;
    // The phase or transition drawing when it was changed; none before the first marker.
    std::optional<PlayedMarker> changed_by;
};

}
