// Box grow and shrink: the page comes into view through a rectangle centred on the screen,
// one box outline per step, 100 steps, 12000 us between steps (99 pauses through
// platform::Wait; none before the first box or after the last). The screen is only written;
// the page is only read. No whole-page copy follows: the boxes cover the screen.
#pragma once

#include "kestova/platform/language_standard.h"

#include "kestova/pages/geometry.h"

namespace kestova {

void BoxGrow(Page const& page);
void BoxShrink(Page const& page);

}
