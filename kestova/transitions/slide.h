// Slide-ins: the page moves in from one edge over the old picture, which stays still.
// 100 steps (up, down) or 160 (left, right). No pauses: each step is announced to the display
// with platform::AnnounceStep. The last step is the whole page, so no further frame follows.
// The old picture is never read: only the page's part of the screen moves.
#pragma once

#include "kestova/platform/language_standard.h"

#include "kestova/pages/geometry.h"

namespace kestova {

void SlideUp(Page const& page);
void SlideDown(Page const& page);
void SlideLeft(Page const& page);
void SlideRight(Page const& page);

}
