// The keyboard, as PC programs read it: which keys are held now, and a queue of presses with
// the character each typed. Every call first takes in the input that has come (the window's
// events, the headless display's scripted events due by now); none waits except WaitKey.
// Reading marks the program as one that reads input: from then on the window's close button
// and stop signals give it a quit request (input/quit.h) instead of ending it at once.
#pragma once

#include "kestova/platform/language_standard.h"

#include "kestova/platform/input_event.h"

namespace kestova {

// True while the key is held down.
bool KeyDown(Key key);

// True when the key went down since the last frame (WaitRetrace, Delay, a transition's step),
// even if it is up again by now: a tap between two frames is not missed. A held key's repeats
// do not count.
bool KeyHit(Key key);

// True when a press waits in the queue. Shift, Ctrl, Alt and Caps Lock are only held: they
// change the character of other presses and queue none of their own.
bool KeyPressed();

// The oldest press, taken out of the queue; an empty press (false, Key::None) when there is
// none. A key held long enough repeats, queueing further presses.
KeyPress ReadKey();

// The oldest press, waiting for one while the picture stays on view; an empty press when the
// user asks to quit meanwhile.
KeyPress WaitKey();

}
