// Pushes and reveals: the old picture, taken from the screen itself, scrolls off 2 pixels per
// step while the page takes its place. No pauses: each step is announced to the display.
#pragma once

#include "pages/geometry.h"

namespace kestova {

void PushUp(Page const& page);
void PushDown(Page const& page);
void PushLeft(Page const& page);
void PushRight(Page const& page);
void RevealUp(Page const& page);
void RevealDown(Page const& page);
void RevealLeft(Page const& page);
void RevealRight(Page const& page);

}
