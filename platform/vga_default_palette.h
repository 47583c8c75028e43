// The colour table that setting mode 13h loads: the 16 colours of the 16-colour modes,
// 16 grey levels, nine 24-entry hue wheels (three intensities by three saturations),
// and 8 black entries. Entry 0 is black.
#pragma once

#include "platform/display.h"

namespace kestova::platform {

ColorTable const& VgaDefaultPalette();

}
