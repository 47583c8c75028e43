// Shakes: the page shown alternately 10 rows (or pixels) too high and too low (left and right),
// `cycles` times, the uncovered strip in colour 0; then the page in its true place.
// No pauses: each phase is announced to the display with platform::AnnounceStep, and so is the
// final copy of the page in place, a frame of its own (2 x cycles + 1 frames). A count of 0
// makes no cycle and shows the page in place (one frame).
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstdint>

#include "kestova/pages/geometry.h"

namespace kestova {

void ShakeVertical(Page const& page, std::uint16_t const& cycles);
void ShakeHorizontal(Page const& page, std::uint16_t const& cycles);

}
