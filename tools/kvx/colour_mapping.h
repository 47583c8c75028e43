// Pixels of a PNG as indices of an archive's colour table, chosen by their colour.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/kvx/png_io.h"

namespace kvx {

struct MappedPixels {
    std::vector<std::uint8_t> indices; // one per pixel, row by row
    std::size_t moved = 0;             // pixels given a colour other than their own (nearest)
};

// Maps each pixel, by the colour the PNG gives it, to the entry of `table` (8-bit components)
// with exactly that colour. An indexed PNG's pixel keeps its index where the table has the
// same colour there (so entries of equal colour, colour 0 among them, stay apart); otherwise,
// and for RGB pixels, the first entry of that colour is taken. A pixel of alpha 0 (an RGBA
// pixel, or an index whose entry the PNG makes fully transparent) is colour 0, the
// transparent colour of the puts.
//
// A colour that the table lacks is a Failure naming `file`, the first such pixel and its
// colour, unless `nearest`: then it takes the entry nearest to it (least squared distance over
// red, green and blue; the first of equals) and counts in `moved`. `palette_file` names the
// table in messages.
MappedPixels MapColours(ColouredPicture const& picture, Rgb8Table const& table, bool nearest, std::string const& file,
    std::string const& palette_file);

}
