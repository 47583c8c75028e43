// Box grow and shrink: the page comes into view through a rectangle centred on the screen,
// one box outline per step, 100 steps, 12000 us between steps. The screen is only written.
#pragma once

#include "pages/geometry.h"

namespace kestova {

void BoxGrow(Page const& page);
void BoxShrink(Page const& page);

}
