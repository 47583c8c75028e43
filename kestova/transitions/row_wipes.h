// Vertical split wipes: 1, 2, 4 or 8 horizontal bands, two fronts per band copying whole rows,
// inward (from the band's edges to its middle) or outward. The screen is only written.
// ceil(h / 2) steps for band height h, a fixed pause between steps through platform::Wait
// (20000, 35000, 50000, 65000 us for 1, 2, 4, 8 bands), none before the first or after the last.
// The 8-band wipes end with a whole-page copy; it changes no pixel and has no frame of its own.
#pragma once

#include "kestova/platform/language_standard.h"

#include "kestova/pages/geometry.h"

namespace kestova {

void WipeRowsInward1(Page const& page);
void WipeRowsInward2(Page const& page);
void WipeRowsInward4(Page const& page);
void WipeRowsInward8(Page const& page);
void WipeRowsOutward1(Page const& page);
void WipeRowsOutward2(Page const& page);
void WipeRowsOutward4(Page const& page);
void WipeRowsOutward8(Page const& page);

}
