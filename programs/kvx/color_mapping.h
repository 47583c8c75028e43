// Pixels of a PNG as indices of an archive's colour table, chosen by their colour, as the
// library matches them (images/color_matching.h), with the tool's messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "programs/kvx/png_io.h"

namespace kestova::kvx {

struct MappedPixels {
    std::vector<std::uint8_t> indices; // one per pixel, row by row
    std::size_t moved = 0;             // pixels given a colour other than their own (nearest)
};

// MatchColors; a colour that the table lacks (without `nearest`) or an index past
// the PNG's table is a Failure naming `file` and the first such pixel. `palette_file` names
// the table in messages.
Result<MappedPixels> MapColors(ColoredPicture const& picture, Rgb8Table const& table, bool nearest, std::string const& file,
    std::string const& palette_file);

}
