#include <filesystem>
#include <limits>

#include "tools/kvx/archive_view.h"
#include "tools/kvx/commands.h"
#include "tools/kvx/failure.h"
#include "tools/kvx/file_bytes.h"
#include "tools/kvx/palette_formats.h"
#include "tools/kvx/png_io.h"

namespace kvx {

void ExtractImage(std::string const& archive, long long number, std::string const& png, std::optional<std::string> const& palette)
{
    auto const bytes = ReadFileBytes(archive);
    // Only the entries up to the one asked for and its record are read, so damage further on
    // does not stop an image that is whole.
    std::size_t const wanted = number < 1 ? std::numeric_limits<std::size_t>::max() : static_cast<std::size_t>(number);
    auto directory = ReadDirectory(bytes, archive, wanted);
    if (!directory.problem.empty())
        throw Failure(archive, directory.problem);
    auto const count = directory.entries.size();
    if (number < 1 || static_cast<std::size_t>(number) > count)
        throw Failure(archive, "no image " + std::to_string(number) + " (the archive holds "
            + std::to_string(count) + (count == 1 ? " image)" : " images)"));
    auto& r = directory.entries[static_cast<std::size_t>(number - 1)];
    ReadRecord(bytes, archive, static_cast<std::size_t>(number - 1), r);
    if (r.width == 0 || r.height == 0)
        throw Failure(archive, "image " + std::to_string(number) + " is empty (" + std::to_string(r.width) + "x"
            + std::to_string(r.height) + "); a PNG cannot hold it");

    std::string const palette_path = palette ? *palette : (std::filesystem::path(archive).parent_path() / "shade.ary").string();
    auto const colours = ParseAry(ReadFileBytes(palette_path), palette_path);

    IndexedPicture const picture { r.width, r.height, ReadPixels(bytes, r) };
    ReplaceFile(png, EncodeIndexedPng(picture, Widen(colours)));
}

}
