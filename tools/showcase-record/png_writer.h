// Writes one picture as an 8-bit indexed PNG: its 256-entry colour table widened to 8 bits and
// a pHYs chunk of 6 pixels per unit across and 5 down, so that a viewer that honours it shows
// each pixel 5 wide and 6 high and the whole picture at 4:3.
#pragma once

#include <string>

#include "tools/common/output_file.h"
#include "tools/showcase-record/picture.h"

namespace kestova::recorder {

// Writes the PNG to `out`, which the caller commits. False and `error` when encoding or a
// write fails.
bool WritePng(tools::OutputFile& out, Picture const& picture, std::string& error);

}
