// State that the library keeps between calls, outside the display (such as the table of open
// files). A seekable run plays its program again from the start and first drops all of it, so
// the second run finds what the first found. A room that keeps such state registers, once,
// how to drop it; the display's own picture and colour table are reset by the display.
#pragma once

#include "kestova/platform/language_standard.h"

namespace kestova::platform {

// `reset` must leave its room as before its first use. Registering one twice runs it once.
void AddLibraryStateReset(void (*reset)());

// Runs every registered reset.
void ResetLibraryState();

}
