/*
 * Turns a retrace wait into one announced step of the display.
 */
#include "palette/wait_retrace.h"

#include "platform/bios.h"

namespace kestova {

void WaitRetrace() { platform::AnnounceStep(); }

}
