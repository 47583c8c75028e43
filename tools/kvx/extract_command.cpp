#include <filesystem>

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
    auto const records = ReadArchive(bytes, archive);
    if (number < 1 || static_cast<unsigned long long>(number) > records.size())
        throw Failure(archive, "no image " + std::to_string(number) + " (the archive holds "
            + std::to_string(records.size()) + (records.size() == 1 ? " image)" : " images)"));
    auto const& r = records[static_cast<std::size_t>(number - 1)];
    if (r.width == 0 || r.height == 0)
        throw Failure(archive, "image " + std::to_string(number) + " is empty (" + std::to_string(r.width) + "x"
            + std::to_string(r.height) + "); a PNG cannot hold it");

    std::string const palette_path = palette ? *palette : (std::filesystem::path(archive).parent_path() / "shade.ary").string();
    auto const colours = ParseAry(ReadFileBytes(palette_path), palette_path);

    IndexedPicture const picture { r.width, r.height, ReadPixels(bytes, r) };
    ReplaceFile(png, EncodeIndexedPng(picture, Widen(colours)));
}

}
