// The trace: one line per presented frame, compared byte for byte between runs.
//   wait US SCREEN PALETTE      a pause of US microseconds, with the picture on view during it
//   step SCREEN PALETTE         a step frame of an unpaced transition
//   end STATUS SCREEN PALETTE   the end of the program, with the last picture
// and, only when asked for (--trace-markers), before the first frame that follows each marker:
//   mark KIND NAME              a marker: KIND is phase or transition, NAME its name
// Marker lines are no frames: frame numbers count the other lines only.
// SCREEN and PALETTE are zlib CRC-32s of the 64000 screen bytes and of the 768 colour-table
// bytes (6-bit values), as 8 lowercase hex digits.
#pragma once

#include <string>

#include "kestova/platform/display.h"
#include "kestova/platform/run_position.h"

namespace kestova::recorder {

// The frame's line, with its newline.
std::string TraceLine(platform::Frame const& frame);
// The marker's line, with its newline.
std::string MarkerLine(platform::PlayedMarker const& marker);

}
