/*
 * LoadImageBlock settles the colour table, reads the PNG and hands both to ImageBlockFromPng,
 * which decodes it, matches each pixel to a table entry and puts a four-byte header before the
 * indices. Each step that can fail returns its reason, and the first failure ends the load, so the
 * order of the steps decides which of several faults is reported.
 */
#include "kestova/images/load_image.h"

#include <algorithm>

#include "kestova/platform/bounded_read.h"
#include "kestova/images/color_matching.h"
#include "kestova/images/png_codec.h"
#include "kestova/palette/palette_registers.h"
#include "kestova/platform/vga6_widening.h"

namespace kestova {

namespace {

// Far more than a PNG of kMaxImageBlockPixels needs, with room for an editor's extra chunks.
constexpr std::size_t kMaxPngFileBytes = std::size_t { 128 } << 20;

std::string quoted(std::string const& path) { return "'" + path + "'"; }

Result<std::vector<std::uint8_t>> read_file(std::string const& path, std::size_t max_bytes, char const* kind)
{
    using R = Result<std::vector<std::uint8_t>>;
    std::vector<std::uint8_t> bytes;
    std::string reason;
    switch (ReadBoundedFile(path, max_bytes, bytes, &reason)) {
    case BoundedReadResult::Read:
        return bytes;
    case BoundedReadResult::Unreadable:
        return R::Failure("cannot read " + quoted(path) + ": " + reason);
    case BoundedReadResult::TooLarge:
        return R::Failure(quoted(path) + ": larger than " + kind);
    }
    // Reached only by a result outside the three cases; the function must still return something
    // there.
    return R::Failure("cannot read " + quoted(path));
}

// A palette file as the colours to match: exactly 768 components of 0..63, so that a file of
// another kind is not taken for one.
Result<platform::ColorTable> read_palette_file(std::string const& path)
{
    using R = Result<platform::ColorTable>;
    // The limit is the exact size, so a longer file fails in the read and the test below catches
    // shorter ones.
    auto const bytes = read_file(path, platform::kColorTableBytes, "a palette file (768 bytes)");
    if (!bytes)
        return R::Failure(bytes.error());
    if (bytes->size() != platform::kColorTableBytes)
        return R::Failure(quoted(path) + ": a palette file is 768 bytes, this one is " + std::to_string(bytes->size()));
    platform::ColorTable table {};
    for (std::size_t i = 0; i < table.size(); ++i) {
        if ((*bytes)[i] > 63)
            return R::Failure(quoted(path) + ": byte " + std::to_string(i) + " is " + std::to_string((*bytes)[i]) + ", over 63");
        table[i] = (*bytes)[i];
    }
    return table;
}

}

Result<ImageBlockBytes> ImageBlockFromPng(std::span<std::uint8_t const> png, platform::ColorTable const& colors_vga6, bool nearest)
{
    using R = Result<ImageBlockBytes>;
    auto too_wide = [](std::uint64_t width) {
        return R::Failure(std::to_string(width) + " pixels wide; an image block holds at most " + std::to_string(kMaxImageBlockWidth));
    };
    // The width from the header (big-endian, after the signature and IHDR's length and type),
    // so that a picture too wide for a block is not decoded first.
    if (png.size() >= 24 && png[0] == 0x89 && png[1] == 'P' && std::equal(png.begin() + 12, png.begin() + 16, "IHDR")) {
        // The bytes are widened before the shifts, as a first byte of 128 or more shifted by 24
        // would overflow an int. Bytes 0, 0, 32, 0 make 8192, one pixel more than a block takes.
        std::uint64_t const width = std::uint64_t { png[16] } << 24 | std::uint64_t { png[17] } << 16 | std::uint64_t { png[18] } << 8 | png[19];
        // A width beyond kMaxPngSide is left for DecodePng to judge.
        if (width > kMaxImageBlockWidth && width <= std::uint64_t(kMaxPngSide))
            return too_wide(width);
    }
    auto const picture = DecodePng(png, kMaxImageBlockPixels);
    if (!picture)
        return R::Failure(picture.error());
    // Asked again of the decoded width, as the peek lets some headers through. From here the width
    // in bits fits the header's 16 bits: 8191 * 8 = 65528.
    if (picture->width > kMaxImageBlockWidth)
        return too_wide(static_cast<std::uint64_t>(picture->width));
    Rgb8Table table {};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = platform::WidenVga6(colors_vga6[i]);
    auto const matched = MatchColors(*picture, table, nearest);
    if (!matched)
        return R::Failure(matched.color_missing
                ? matched.error + ", which the colour table does not hold"
                : matched.error);

    // The header stores the width in bits, low byte first: 320 pixels are 2560 bits, stored as 0
    // and 10.
    auto const bits = static_cast<unsigned>(picture->width) * 8u;
    auto const height = static_cast<unsigned>(picture->height);
    ImageBlockBytes block;
    block.reserve(kImageHeaderBytes + matched.indices.size());
    block = { static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(height),
        static_cast<std::uint8_t>(height >> 8) };
    block.insert(block.end(), matched.indices.begin(), matched.indices.end());
    return block;
}

Result<ImageBlockBytes> LoadImageBlock(std::string const& path, PngColors const& colors)
{
    using R = Result<ImageBlockBytes>;
    platform::ColorTable table {};
    // The colours come before the PNG, so a bad palette file is reported even when the PNG is bad
    // too.
    if (colors.palette_file.empty()) {
        GetPalette(ByteLocation { table });
    } else {
        auto const from_file = read_palette_file(colors.palette_file);
        if (!from_file)
            return R::Failure(from_file.error());
        table = *from_file;
    }
    auto const bytes = read_file(path, kMaxPngFileBytes, "any picture loaded");
    if (!bytes)
        return R::Failure(bytes.error());
    auto block = ImageBlockFromPng(*bytes, table, colors.nearest);
    // ImageBlockFromPng knows no path, so its reason gets one here; those of read_file already
    // name the file.
    if (!block)
        return R::Failure(quoted(path) + ": " + block.error());
    return block;
}

}
