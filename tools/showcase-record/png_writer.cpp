/*
 * Encodes a picture as an indexed PNG, scaling its pixels first when the shape is not the native
 * one, and writes the bytes to a file the caller commits.
 */
#include "tools/showcase-record/png_writer.h"

#include <vector>

#include "images/png_codec.h"

namespace kestova::recorder {

bool WritePng(tools::OutputFile& out, Picture const& picture, OutputShape const& shape, std::string& error)
{
    auto const palette = WidenColorTable(picture.colors_vga6);
    // Declared outside the branch because `pixels` may still point into it during encoding.
    std::vector<std::uint8_t> scaled;
    std::span<std::uint8_t const> pixels = picture.screen;
    if (!shape.native()) {
        scaled.resize(shape.pixels());
        shape.scale(picture.screen, scaled);
        pixels = scaled;
    }
    // Only unscaled pixels are marked with the display's pixel aspect; scaled ones are marked
    // square.
    auto const png = EncodeIndexedPng(shape.width(), shape.height(), pixels, palette,
        shape.native() ? PngAspect::Display : PngAspect::Square);
    if (!png) {
        error = png.error();
        return false;
    }
    error.clear();
    if (!out.write(png->data(), png->size())) {
        error = out.error();
        return false;
    }
    return true;
}

}
