/*
 * Passes the frame step and clock reading on to the display.
 */
#include "kestova/palette/wait_retrace.h"

#include "kestova/platform/bios.h"

namespace kestova {

void WaitRetrace() { platform::AnnounceStep(); }

std::uint64_t TimeUs() { return platform::CurrentDisplay().time_us(); }

}
