// Writes one picture as an 8-bit indexed PNG with its 256-entry colour table widened to 8 bits,
// at the output shape asked for, through the library's PNG writer (images/png_codec.h). The native shape carries a pHYs chunk of 6 pixels per unit
// across and 5 down, so that a viewer that honours it shows each pixel 5 wide and 6 high and the
// whole picture at 4:3; a scaled one is 4:3 in square pixels and carries none.
#pragma once

#include <string>

#include "programs/common/output_file.h"
#include "programs/showcase-record/gif_parts.h"

namespace kestova::recorder {

// Writes the PNG to `out`, which the caller commits. False and `error` when encoding or a
// write fails.
bool WritePng(programs::OutputFile& out, Picture const& picture, OutputShape const& shape, std::string& error);

// Two pictures side by side, each in its own colours, with a grey gap of kSideBySideGap
// columns between them: an 8-bit RGB PNG of square pixels. When pixels differ between them
// (their index, or the colour it has), both show those bright over the rest dimmed, as the
// player's changes view shows a frame's changes (player/study/study_views.h).
inline constexpr int kSideBySideGap = 4;
bool WriteSideBySidePng(programs::OutputFile& out, Picture const& left, Picture const& right, std::string& error);

}
