/*
 * Builds an archive from PNG files, all in memory, and writes it in a single step at the end.
 * PackArchive reads the colour table first, then image_of turns each PNG into a labelled block of
 * colour indices, in the order given. The first PNG that fails ends the work before the output is
 * touched.
 */
#include <filesystem>

#include "kestova/files/archive_writer.h"
#include "kestova/pages/image_block.h"
#include "programs/kvx/color_mapping.h"
#include "programs/kvx/commands.h"
#include "programs/kvx/failure.h"
#include "programs/kvx/file_bytes.h"
#include "programs/kvx/png_io.h"
#include "programs/common/progress_bar.h"

namespace kestova::kvx {

namespace {

// The width field counts bits in 16 bits; a record holds at most 65534 bytes, an expansion
// at most 32767 words, so no storable block has more pixels than this.
constexpr int kMaxWidth = 0xFFFF / 8;
// The expansion limit of 32767 words is 65534 bytes, and the block's header takes its share of
// them.
constexpr std::size_t kMaxPixels = 2 * 32767 - kImageHeaderBytes;
// Far more than a PNG of kMaxPixels needs, with room for an editor's extra chunks.
constexpr std::uint64_t kMaxPngBytes = 64u << 20;

Result<ArchiveImage> image_of(std::string const& path, Rgb8Table const& table, bool nearest, std::string const& palette_path)
{
    auto const bytes = ReadFileBytes(path, kMaxPngBytes, "an image PNG");
    if (!bytes)
        return Failure::Passed(bytes.error());
    auto const decoded = DecodePng(*bytes, path, kMaxPixels);
    if (!decoded)
        return Failure::Passed(decoded.error());
    auto const& picture = *decoded;
    // At 8 bits a pixel, 8191 pixels are 65528 bits, which still fit the 16-bit field; 8192 would
    // be 65536 and wrap to 0.
    if (picture.width > kMaxWidth)
        return Failure(path, std::to_string(picture.width) + " pixels wide; an image block holds at most " + std::to_string(kMaxWidth));
    // Only the last extension is dropped: "art/sky.v2.png" gives the label "sky.v2".
    std::string const label = std::filesystem::path(path).stem().string();
    if (label.size() > 255)
        return Failure(path, "the label (the file name's stem) is over 255 bytes");
    auto const mapped = MapColors(picture, table, nearest, path, palette_path);
    if (!mapped)
        return Failure::Passed(mapped.error());
    if (mapped->moved > 0)
        Notice(path, std::to_string(mapped->moved) + (mapped->moved == 1 ? " pixel" : " pixels")
                + " moved to the nearest colour of the table");

    ArchiveImage image { label, {}, RecordStorage::Smaller };
    auto const bits = static_cast<unsigned>(picture.width) * 8u;
    auto const height = static_cast<unsigned>(picture.height);
    // Width in bits, then height in rows, each low byte first. A 320x200 picture has 2560 bits
    // (0x0A00), so the header is 00 0A C8 00.
    image.block = { static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(height),
        static_cast<std::uint8_t>(height >> 8) };
    image.block.insert(image.block.end(), mapped->indices.begin(), mapped->indices.end());
    // A trial archive of this one image, thrown away afterwards. It lets the message name the PNG
    // at fault, and leaves the total size as the thing to blame when the final build fails.
    if (!BuildArchive(std::span(&image, 1)))
        return Failure(path, std::to_string(picture.width) + "x" + std::to_string(picture.height)
            + " does not fit an archive record, plain or coded (at most 65534 bytes)");
    return image;
}

}

Status PackArchive(std::string const& archive, std::vector<std::string> const& pngs, std::optional<std::string> const& palette, bool nearest)
{
    std::string const palette_path = PaletteFor(archive, palette);
    std::vector<std::string> inputs = pngs;
    // The palette counts as an input, so OUT can't replace the table that the images are matched
    // against.
    inputs.push_back(palette_path);
    if (auto const refused = RefuseOverwritingAnInput(archive, inputs); !refused)
        return refused;
    auto const colors = ReadPaletteOption(palette_path, !palette);
    if (!colors)
        return Failure::Passed(colors.error());
    // Widened once for all images, as MapColors takes its table with 8-bit components.
    Rgb8Table const table = Widen(*colors);

    std::vector<ArchiveImage> images;
    programs::ProgressBar progress("packing", static_cast<std::int64_t>(pngs.size()));
    for (std::size_t i = 0; i < pngs.size(); ++i) {
        auto image = image_of(pngs[i], table, nearest, palette_path);
        if (!image)
            return Failure::Passed(image.error());
        images.push_back(std::move(*image));
        progress.update(static_cast<std::int64_t>(i + 1));
    }
    auto const bytes = BuildArchive(images);
    if (!bytes)
        return Failure(archive, "the images do not fit one archive: it would pass the 4 GiB that its offsets reach");
    return ReplaceFile(archive, *bytes);
}

}
