// Slide-ins: the page moves in from one edge over the old picture, which stays still.
// No pauses: each step is announced to the display.
#pragma once

#include "pages/geometry.h"

namespace kestova {

void SlideUp(Page const& page);
void SlideDown(Page const& page);
void SlideLeft(Page const& page);
void SlideRight(Page const& page);

}
