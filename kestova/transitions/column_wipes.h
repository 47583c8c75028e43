// Horizontal split wipes: 1, 2, 4 or 8 panels, two fronts per panel uncovering full-height
// 2-pixel column pairs, inward or outward. Every screen byte is written exactly once.
// w / 4 steps for panel width w, a fixed pause between steps through platform::Wait (inward
// 20000, 35000, 50000, 65000 us for 1, 2, 4, 8 panels; outward 5000 us less), none before the
// first or after the last. No whole-page copy.
#pragma once

#include "kestova/platform/language_standard.h"

#include "kestova/pages/geometry.h"

namespace kestova {

void WipeColumnsInward1(Page const& page);
void WipeColumnsInward2(Page const& page);
void WipeColumnsInward4(Page const& page);
void WipeColumnsInward8(Page const& page);
void WipeColumnsOutward1(Page const& page);
void WipeColumnsOutward2(Page const& page);
void WipeColumnsOutward4(Page const& page);
void WipeColumnsOutward8(Page const& page);

}
