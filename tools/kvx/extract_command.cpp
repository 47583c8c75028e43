/*
 * Writes one image of an archive as an indexed PNG. Errors travel back as return values, and each
 * step runs only if the one before it succeeded: directory, record, palette, pixels, encoding, and
 * the output file last.
 */
#include <filesystem>
#include <limits>
#include <sys/stat.h>

#include "kestova/files/archive_view.h"
#include "kestova/files/archive_writer.h"
#include "tools/kvx/commands.h"
#include "tools/kvx/failure.h"
#include "tools/kvx/file_bytes.h"
#include "tools/kvx/archive_file.h"
#include "tools/kvx/palette_files.h"
#include "tools/kvx/png_io.h"

namespace kestova::kvx {

// For an archive given without a folder, parent_path() is empty and the result is plain
// "shade.ary", looked up in the current folder.
std::string PaletteFor(std::string const& archive, std::optional<std::string> const& palette)
{
    return palette ? *palette : (std::filesystem::path(archive).parent_path() / "shade.ary").string();
}

// `defaulted` means the user named no palette. Only then does a file that cannot be found bring
// the advice to give --palette; a path the user chose goes straight to ReadPalette. An extension
// that names no known format is read as .ary.
Result<Vga6Table> ReadPaletteOption(std::string const& path, bool defaulted)
{
    struct stat st {};
    if (defaulted && ::stat(path.c_str(), &st) != 0)
        return Failure(path, "cannot open: " + SystemReason() + "; give --palette FILE for the archive's colours");
    return ReadPalette(path, PaletteFormatOf(path).value_or(PaletteFormat::Ary));
}

Status ExtractImage(std::string const& archive, std::uint64_t number, std::string const& png, std::optional<std::string> const& palette)
{
    std::string const palette_path = PaletteFor(archive, palette);
    // `refused` tests false when it carries a refusal. The palette is guarded even when it was
    // defaulted, so OUT cannot replace the shade.ary beside the archive. This comes before any
    // file is opened.
    if (auto const refused = RefuseOverwritingAnInput(png, { archive, palette_path }); !refused)
        return refused;
    auto const file = ArchiveFile::Open(archive, kMaxArchiveBytes, "an image archive");
    if (!file)
        return Failure::Passed(file.error());
    ArchiveFile const& bytes = *file;
    // Only the entries up to the one asked for and its record are read, so damage further on
    // does not stop an image that is whole.
    std::size_t const wanted = number < 1 || number > std::numeric_limits<std::size_t>::max() ? std::numeric_limits<std::size_t>::max()
                                                                                               : static_cast<std::size_t>(number);
    auto directory = ReadDirectory(bytes, archive, wanted);
    if (!directory)
        return Failure::Passed(directory.error());
    if (!directory->problem.empty())
        return Failure(archive, directory->problem);
    auto const count = directory->entries.size();
    // Number 0 set `wanted` to the largest size, so the directory was not cut short and the
    // message can give the archive's full count.
    if (number < 1 || number > count)
        return Failure(archive, "no image " + std::to_string(number) + " (the archive holds " + std::to_string(count)
            + (count == 1 ? " image" : " images") + ", numbered from 1)");
    // The check above rules out 0, so number - 1 cannot wrap: image 1 is entries[0].
    auto& r = directory->entries[static_cast<std::size_t>(number - 1)];
    if (auto const read = ReadRecord(bytes, archive, static_cast<std::size_t>(number - 1), r); !read)
        return read;
    if (r.width == 0 || r.height == 0)
        return Failure(archive, "image " + std::to_string(number) + " is empty (" + std::to_string(r.width) + "x"
            + std::to_string(r.height) + "); a PNG cannot hold it");

    // The palette is read only once the record has proved usable, so trouble in the archive is
    // reported first.
    auto const colors = ReadPaletteOption(palette_path, !palette);
    if (!colors)
        return Failure::Passed(colors.error());
    auto pixels = ReadPixels(bytes, r);
    if (!pixels)
        return Failure::Passed(pixels.error());
    auto const encoded = EncodeIndexedPng(IndexedPicture { r.width, r.height, std::move(*pixels) }, Widen(*colors));
    if (!encoded)
        return Failure(png, "cannot write: " + encoded.error());
    // The whole PNG is already in memory, so no failure above has touched an existing file at
    // `png`.
    return ReplaceFile(png, *encoded);
}

}
