// The PNG reader of the library and kvx over arbitrary bytes: it either names a fault or gives
// a picture whose buffers match its size, and every pixel then maps to some entry of a colour
// table; a sprite loaded from the bytes is a whole image block.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "kestova/images/load_image.h"
#include "kestova/pages/image_block.h"

#include "programs/kvx/color_mapping.h"
#include "programs/kvx/palette_formats.h"
#include "programs/kvx/png_io.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::span<std::uint8_t const> const bytes(data, size);
    // Small enough that a decompression bomb costs little; large enough for real pictures.
    constexpr std::size_t kMaxPixels = 1 << 18;
    if (auto const decoded = kestova::kvx::DecodePng(bytes, "input", kMaxPixels)) {
        auto const& picture = *decoded;
        std::size_t const pixels = std::size_t(picture.width) * std::size_t(picture.height);
        if (pixels > kMaxPixels || picture.indexed != kestova::IsIndexedPng(bytes)
            || picture.pixels.size() != pixels * (picture.indexed ? 1 : 4) || picture.palette.size() % 3 != 0
            || picture.palette.size() > 768)
            std::abort();
        kestova::Rgb8Table table {};
        for (std::size_t i = 0; i < table.size(); ++i)
            table[i] = static_cast<std::uint8_t>(i * 37);
        auto const mapped = kestova::kvx::MapColors(picture, table, true, "input", "table");
        if (mapped && (mapped->indices.size() != pixels || mapped->moved > pixels))
            std::abort();
    }
    if (auto const rgb = kestova::kvx::DecodeRgbPng(bytes, "input", kMaxPixels)) {
        if (rgb->rgb.size() != std::size_t(rgb->width) * std::size_t(rgb->height) * 3)
            std::abort();
        [[maybe_unused]] auto const swatch = kestova::kvx::SwatchColors(*rgb, "input");
    }
    kestova::platform::ColorTable colors {};
    for (std::size_t i = 0; i < colors.size(); ++i)
        colors[i] = static_cast<std::uint8_t>(i * 7 % 64);
    for (bool nearest : { false, true }) {
        auto const block = kestova::ImageBlockFromPng(bytes, colors, nearest);
        if (block) {
            auto const size = kestova::ReadImageSize(kestova::ConstByteLocation { *block });
            if (block->size() != kestova::kImageHeaderBytes + std::size_t(size.width) * std::size_t(size.height))
                std::abort();
        } else if (block.error().empty()) {
            std::abort();
        }
    }
    return 0;
}
