/*
 * Packs PNG pictures into one archive file. PackArchive fixes the palette, checks that the output
 * is none of the inputs, then has image_of turn each PNG into an image block, in the order given.
 * The whole archive is built in memory, and problems are raised as Failure before ReplaceFile, the
 * last step, so one bad picture stops the run with the output not yet written.
 */
#include <filesystem>

#include "files/archive_writer.h"
#include "pages/image_block.h"
#include "tools/kvx/colour_mapping.h"
#include "tools/kvx/commands.h"
#include "tools/kvx/failure.h"
#include "tools/kvx/file_bytes.h"
#include "tools/kvx/png_io.h"
#include "tools/kvx/progress.h"

namespace kvx {

namespace {

// The width field counts bits in 16 bits; a record holds at most 65534 bytes, an expansion
// at most 32767 words, so no storable block has more pixels than this.
constexpr int kMaxWidth = 0xFFFF / 8;
constexpr std::size_t kMaxPixels = 2 * 32767 - kestova::kImageHeaderBytes;
// Far more than a PNG of kMaxPixels needs, with room for an editor's extra chunks.
constexpr std::uint64_t kMaxPngBytes = 64u << 20;

kestova::ArchiveImage image_of(std::string const& path, Rgb8Table const& table, bool nearest, std::string const& palette_path)
{
    auto const picture = DecodePng(ReadFileBytes(path, kMaxPngBytes, "an image PNG"), path, kMaxPixels);
    // 8191 is the widest picture: 8191 * 8 = 65528 still fits the 16-bit width field, while 8192 *
    // 8 = 65536 would wrap to 0.
    if (picture.width > kMaxWidth)
        throw Failure(path, std::to_string(picture.width) + " pixels wide; an image block holds at most " + std::to_string(kMaxWidth));
    std::string const label = std::filesystem::path(path).stem().string();
    if (label.size() > 255)
        throw Failure(path, "the label (the file name's stem) is over 255 bytes");
    auto const mapped = MapColours(picture, table, nearest, path, palette_path);
    if (mapped.moved > 0)
        Notice(path, std::to_string(mapped.moved) + (mapped.moved == 1 ? " pixel" : " pixels")
                + " moved to the nearest colour of the table");

    kestova::ArchiveImage image { label, {}, kestova::RecordStorage::Smaller };
    auto const bits = static_cast<unsigned>(picture.width) * 8u;
    auto const height = static_cast<unsigned>(picture.height);
    // Width in bits, then height in pixels, each low byte first: 320x200 gives 2560 and 200,
    // stored as 00 0A C8 00. Height has no check of its own because kMaxPixels already keeps it
    // below 65536.
    image.block = { static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(height),
        static_cast<std::uint8_t>(height >> 8) };
    image.block.insert(image.block.end(), mapped.indices.begin(), mapped.indices.end());
    // A trial archive of this one image, built only to be thrown away, so that a picture too large
    // for a record is reported under its own file name.
    if (!kestova::BuildArchive(std::span(&image, 1)))
        throw Failure(path, std::to_string(picture.width) + "x" + std::to_string(picture.height)
            + " does not fit an archive record, plain or coded (at most 65534 bytes)");
    return image;
}

}

void PackArchive(std::string const& archive, std::vector<std::string> const& pngs, std::optional<std::string> const& palette, bool nearest)
{
    std::string const palette_path = PaletteFor(archive, palette);
    std::vector<std::string> inputs = pngs;
    // The palette is read as well, so it must not be the output either.
    inputs.push_back(palette_path);
    RefuseOverwritingAnInput(archive, inputs);
    Rgb8Table const table = Widen(ReadPaletteOption(palette_path, !palette));

    std::vector<kestova::ArchiveImage> images;
    Progress progress("packing", pngs.size());
    for (std::size_t i = 0; i < pngs.size(); ++i) {
        images.push_back(image_of(pngs[i], table, nearest, palette_path));
        progress.update(i + 1);
    }
    auto const bytes = kestova::BuildArchive(images);
    if (!bytes)
        throw Failure(archive, "the images do not fit one archive: it would pass the 4 GiB that its offsets reach");
    ReplaceFile(archive, *bytes);
}

}
