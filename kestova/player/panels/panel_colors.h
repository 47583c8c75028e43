// The colours the player's panels share, the bar's and the study views', so that they read as
// one set over the picture.
#pragma once

#include "kestova/platform/language_standard.h"
#include "kestova/player/platform_names.h"

#include <cstdint>

namespace kestova::player::panel_colors {

inline constexpr std::uint32_t kPanelBack = 0xE0101418; // translucent, over the picture
inline constexpr std::uint32_t kText = 0xFFE8E8E8;
inline constexpr std::uint32_t kDim = 0xFFA0A8B0; // what is said in passing

}
