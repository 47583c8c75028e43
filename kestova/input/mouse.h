// The mouse, in picture coordinates: (0, 0) is the top-left pixel, (319, 199) the bottom-right;
// a pointer over the letterbox's bars or outside the window counts as at the nearest edge.
// Clicks queue like key presses. Reading takes in the input that has come, as the keyboard's
// calls do (input/keyboard.h).
#pragma once

#include "kestova/platform/language_standard.h"

#include "kestova/platform/input_event.h"

namespace kestova {

// Where the pointer was last seen over the picture; (0, 0) before it has been seen.
PicturePoint MousePosition();

// True while the button is held down.
bool MouseButtonDown(MouseButton button);

// True when a click waits in the queue.
bool MouseClicked();

// The oldest click (a button going down, and where), taken out of the queue; an empty click
// (false) when there is none.
MouseClick ReadClick();

}
