// The frame loop of programs that animate the screen or the colour table once a refresh, and
// the clock to time it by.
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstdint>

namespace kestova {

// Presents the picture as one refresh of the 70.086 Hz display and returns at the start of the
// next one: paced by the window's clock, or one refresh of the headless display's virtual
// clock. It is the frame that the unpaced transitions present at each of their steps.
void WaitRetrace();

// The display's clock in microseconds: real time, monotonic, since the window was opened; the
// virtual clock headless (the waits and refreshes presented so far), so that a program timed
// by it plays the same headless every time.
std::uint64_t TimeUs();

}
