// Writes one picture as an 8-bit indexed PNG: its 256-entry colour table widened to 8 bits and
// a pHYs chunk of 6 pixels per unit across and 5 down, so that a viewer that honours it shows
// each pixel 5 wide and 6 high and the whole picture at 4:3.
#pragma once

#include <string>

#include "tools/showcase-record/picture.h"

namespace kestova::recorder {

// False and `error` when the file cannot be written.
bool WritePng(std::string const& path, Picture const& picture, std::string& error);

}
