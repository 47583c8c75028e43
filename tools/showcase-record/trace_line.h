// The trace: one line per presented frame, compared byte for byte between runs.
//   wait US SCREEN PALETTE      a pause of US microseconds, with the picture on view during it
//   step SCREEN PALETTE         a step frame of an unpaced transition
//   end STATUS SCREEN PALETTE   the end of the program, with the last picture
// SCREEN and PALETTE are zlib CRC-32s of the 64000 screen bytes and of the 768 colour-table
// bytes (6-bit values), as 8 lowercase hex digits.
#pragma once

#include <string>

#include "platform/display.h"

namespace kestova::recorder {

// The frame's line, with its newline.
std::string TraceLine(platform::Frame const& frame);

}
