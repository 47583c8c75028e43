// A clip saved from the player (platform/player/saved_frames.h) as an animated GIF: its frames
// timed as the recorder times a run's (GifTimeline), its colour table numbered by the clip's own
// use of it (ColorUsage), written by GifEncoder at the shape asked for (the 4:3 one by default).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "kestova/images/gif/output_shape.h"
#include "kestova/images/result.h"
#include "kestova/platform/player/saved_frames.h"

namespace kestova::gif {

// Fails only when there are no frames.
Result<std::vector<std::uint8_t>> EncodeClipGif(std::span<platform::SavedFrame const> frames, OutputShape const& shape = OutputShape::Scaled(1));

}
