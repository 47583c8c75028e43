#include <filesystem>

#include "files/archive_writer.h"
#include "pages/image_block.h"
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

kestova::ArchiveImage image_of(std::string const& path)
{
    auto const picture = DecodeIndexedPng(ReadFileBytes(path), path, kMaxPixels);
    if (picture.width > kMaxWidth)
        throw Failure(path, std::to_string(picture.width) + " pixels wide; an image block holds at most " + std::to_string(kMaxWidth));
    std::string const label = std::filesystem::path(path).stem().string();
    if (label.size() > 255)
        throw Failure(path, "the label (the file name's stem) is over 255 bytes");

    kestova::ArchiveImage image { label, {}, kestova::RecordStorage::Smaller };
    auto const bits = static_cast<unsigned>(picture.width) * 8u;
    auto const height = static_cast<unsigned>(picture.height);
    image.block = { static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(height),
        static_cast<std::uint8_t>(height >> 8) };
    image.block.insert(image.block.end(), picture.pixels.begin(), picture.pixels.end());
    if (!kestova::BuildArchive(std::span(&image, 1)))
        throw Failure(path, std::to_string(picture.width) + "x" + std::to_string(picture.height)
            + " does not fit an archive record, plain or coded (at most 65534 bytes)");
    return image;
}

}

void PackArchive(std::string const& archive, std::vector<std::string> const& pngs)
{
    std::vector<kestova::ArchiveImage> images;
    Progress progress("packing", pngs.size());
    for (std::size_t i = 0; i < pngs.size(); ++i) {
        images.push_back(image_of(pngs[i]));
        progress.update(i + 1);
    }
    auto const bytes = kestova::BuildArchive(images);
    if (!bytes)
        throw Failure(archive, "the images do not fit an archive");
    ReplaceFile(archive, *bytes);
}

}
