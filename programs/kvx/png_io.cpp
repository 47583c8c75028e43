#include "programs/kvx/png_io.h"

#include "programs/kvx/failure.h"

namespace kestova::kvx {

Result<ColoredPicture> DecodePng(std::span<std::uint8_t const> bytes, std::string const& file, std::size_t max_pixels)
{
    auto picture = kestova::DecodePng(bytes, max_pixels);
    if (!picture)
        return Failure(file, picture.error());
    return picture;
}

Result<RgbPicture> DecodeRgbPng(std::span<std::uint8_t const> bytes, std::string const& file, std::size_t max_pixels)
{
    auto picture = kestova::DecodeRgbPng(bytes, max_pixels);
    if (!picture)
        return Failure(file, picture.error());
    return RgbPicture { picture->width, picture->height, std::move(picture->pixels) };
}

// The tool writes only pictures that it has checked, so a failure here is its own fault; its
// reason is passed on as it is.
Result<std::vector<std::uint8_t>> EncodeIndexedPng(IndexedPicture const& picture, Rgb8Table const& palette)
{
    return kestova::EncodeIndexedPng(picture.width, picture.height, picture.pixels, palette);
}

Result<std::vector<std::uint8_t>> EncodeRgbPng(RgbPicture const& picture)
{
    return kestova::EncodeRgbPng(picture.width, picture.height, picture.rgb);
}

}
