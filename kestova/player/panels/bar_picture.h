// The player's bar drawn as a picture of its own at the output's resolution, for a face that
// composites it over the lower edge of its output (the window): translucent ARGB, the built-in
// 8 x 16 glyphs at the layout's whole scale. The 320 x 200 picture is never touched.
#pragma once

#include "kestova/platform/language_standard.h"
#include "kestova/player/platform_names.h"

#include <cstdint>
#include <span>
#include <string_view>

#include "kestova/player/panels/argb_canvas.h" // TextWidth
#include "kestova/player/panels/bar_layout.h"
#include "kestova/player/panels/bar_model.h"

namespace kestova::player {

// Draws `model` into `pixels`: layout.overlay.width x layout.overlay.height pixels, row after row,
// each 0xAARRGGBB with straight (not premultiplied) alpha. Every pixel is written; those outside
// the bar and the panel are clear. The model's opacity is left to the face (it fades the whole).
void DrawBarPicture(BarModel const& model, BarLayout const& layout, std::span<std::uint32_t> pixels);

}
