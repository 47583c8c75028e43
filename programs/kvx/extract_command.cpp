/*
 * Writes one image of an archive as an indexed PNG. ExtractImage settles the paths, finds the
 * image, reads its palette and pixels, encodes them and replaces the output only at the end, so an
 * earlier failure leaves an existing PNG as it was. The palette helpers here are shared with other
 * commands.
 */
#include <filesystem>
#include <sys/stat.h>

#include "kestova/files/archive_view.h"
#include "kestova/files/archive_writer.h"
#include "programs/kvx/commands.h"
#include "programs/kvx/failure.h"
#include "programs/kvx/file_bytes.h"
#include "programs/kvx/archive_file.h"
#include "programs/kvx/palette_files.h"
#include "programs/kvx/png_io.h"

namespace kestova::kvx {

namespace {

// The name of the PNG that extracting into a folder writes: the image's label, when it is a
// name any shell and system takes as it is (letters, digits, '.', '_', '-', not starting with
// '.' or '-'), else its number; then ".png". Packing that file gives the label back.
std::string image_file_name(std::string const& label, std::uint64_t number)
{
    // Label "TITLE" gives TITLE.png, while "a/b" or an empty label of image 7 gives 7.png.
    // Refusing '/' also keeps the file inside the chosen folder.
    bool usable = !label.empty() && label.size() <= 200 && label[0] != '.' && label[0] != '-';
    for (char c : label)
        usable = usable && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-');
    return (usable ? label : std::to_string(number)) + ".png";
}

// stat follows links, so a link to a folder counts as one; a path that cannot be examined does
// not.
bool is_folder(std::string const& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}

std::string PaletteFor(std::string const& archive, std::optional<std::string> const& palette)
{
    // For "data/KESTOVA.KVX" this is "data/shade.ary"; an archive named without a folder gives
    // plain "shade.ary".
    return palette ? *palette : (std::filesystem::path(archive).parent_path() / "shade.ary").string();
}

Result<Vga6Table> ReadPaletteOption(std::string const& path, bool defaulted)
{
    struct stat st {};
    // Only the default path is tested here, since the advice to give --palette would not help
    // someone who has just given it. The reason comes from errno, so it must be read right after
    // stat.
    if (defaulted && ::stat(path.c_str(), &st) != 0)
        return Failure(path, "cannot open: " + SystemReason() + "; give --palette FILE for the archive's colours");
    return ReadPalette(path, PaletteFormatOf(path).value_or(PaletteFormat::Ary));
}

Status ExtractImage(std::string const& archive, std::uint64_t number, std::string const& out, std::optional<std::string> const& palette)
{
    std::string const palette_path = PaletteFor(archive, palette);
    bool const into_folder = is_folder(out);
    // A closing slash asks for a folder, and none exists there.
    if (!into_folder && !out.empty() && out.back() == '/')
        return Failure(out, "no such folder; give an existing folder, or a file name for the PNG");
    // With a plain file name the output is already known, so a clash is refused before the archive
    // is opened. For a folder the name depends on the label, so the same test waits until the
    // image is found.
    if (!into_folder)
        if (auto const refused = RefuseOverwritingAnInput(out, { archive, palette_path }); !refused)
            return refused;
    auto const file = ArchiveFile::Open(archive, kMaxArchiveBytes, "an image archive");
    if (!file)
        return Failure::Passed(file.error());
    ArchiveFile const& bytes = *file;
    auto found = FindImage(bytes, archive, number);
    if (!found)
        return Failure::Passed(found.error());
    auto const& r = *found;
    std::string const png = into_folder ? (std::filesystem::path(out) / image_file_name(r.label, number)).string() : out;
    if (into_folder)
        if (auto const refused = RefuseOverwritingAnInput(png, { archive, palette_path }); !refused)
            return refused;
    // Tested before the palette and pixels are read, so an empty image is reported as such
    // whatever state those are in.
    if (r.width == 0 || r.height == 0)
        return Failure(archive, "image " + std::to_string(number) + " is empty (" + std::to_string(r.width) + "x"
            + std::to_string(r.height) + "); a PNG cannot hold it");

    // Without a palette option the path is the default one, which the second argument tells
    // ReadPaletteOption.
    auto const colors = ReadPaletteOption(palette_path, !palette);
    if (!colors)
        return Failure::Passed(colors.error());
    auto pixels = ReadPixels(bytes, r);
    if (!pixels)
        return Failure::Passed(pixels.error());
    auto const encoded = EncodeIndexedPng(IndexedPicture { r.width, r.height, std::move(*pixels) }, Widen(*colors));
    if (!encoded)
        return Failure(png, "cannot write: " + encoded.error());
    return ReplaceFile(png, *encoded);
}

}
