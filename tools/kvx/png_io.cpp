/*
 * Wraps the library's PNG codec, whose calls return either a result or an error, so that the
 * tool's code can rely on exceptions. Decoding errors become Failure with the file's name, since
 * the input is at fault; encoding errors become std::runtime_error.
 */
#include "tools/kvx/png_io.h"

#include <stdexcept>

#include "tools/kvx/failure.h"

namespace kvx {

ColouredPicture DecodePng(std::span<std::uint8_t const> bytes, std::string const& file, std::size_t max_pixels)
{
    auto picture = kestova::DecodePng(bytes, max_pixels);
    if (!picture)
        throw Failure(file, picture.error());
    return std::move(*picture);
}

RgbPicture DecodeRgbPng(std::span<std::uint8_t const> bytes, std::string const& file, std::size_t max_pixels)
{
    auto picture = kestova::DecodeRgbPng(bytes, max_pixels);
    if (!picture)
        throw Failure(file, picture.error());
    // The library's picture is a different type, so it is rebuilt field by field; moving the
    // pixels avoids copying them.
    return { picture->width, picture->height, std::move(picture->pixels) };
}

// The tool writes only pictures that it has checked, so a failure here is its own fault.
std::vector<std::uint8_t> EncodeIndexedPng(IndexedPicture const& picture, Rgb8Table const& palette)
{
    auto png = kestova::EncodeIndexedPng(picture.width, picture.height, picture.pixels, palette);
    if (!png)
        throw std::runtime_error(png.error());
    return std::move(*png);
}

std::vector<std::uint8_t> EncodeRgbPng(RgbPicture const& picture)
{
    auto png = kestova::EncodeRgbPng(picture.width, picture.height, picture.rgb);
    if (!png)
        throw std::runtime_error(png.error());
    return std::move(*png);
}

}
