// Pushes and reveals: the old picture, taken from the screen itself, scrolls off 2 pixels per
// step while the page takes its place. 99 steps (up, down) or 159 (left, right), then a
// whole-page copy. No pauses: each step is announced to the display with
// platform::AnnounceStep, and so is the final copy, a frame of its own (100 or 160 frames).
#pragma once

#include "kestova/platform/language_standard.h"

#include "kestova/pages/geometry.h"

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
