// Vertical split wipes: 1, 2, 4 or 8 horizontal bands, two fronts per band copying whole rows,
// inward (from the band's edges to its middle) or outward. The screen is only written.
#pragma once

#include "pages/geometry.h"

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
