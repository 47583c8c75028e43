/*
 * Reads and writes palette files, with a 6-bit table as the common form. ReadPalette loads the
 * whole file, lets the parser or decoder of its format make a table, and narrows the formats that
 * hold 8-bit components. WritePalette goes the other way: it widens where the format needs it and
 * hands the finished bytes to ReplaceFile.
 */
#include "programs/kvx/palette_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "programs/kvx/failure.h"
#include "programs/kvx/file_bytes.h"
#include "programs/kvx/png_io.h"

namespace kestova::kvx {

namespace {

// Large enough for any swatch an editor would make; refuses decompression bombs.
constexpr std::size_t kMaxSwatchPixels = 4096 * 4096;
constexpr std::uint64_t kMaxPngBytes = 256u << 20;
constexpr std::uint64_t kMaxGplBytes = 16u << 20;

// The count is also the first missing index, as entries start at 0: a table of 16 colours reports
// entries 16 to 255.
void note_black_rest(std::string const& path, std::size_t colors)
{
    if (colors < 256)
        Notice(path, std::to_string(colors) + (colors == 1 ? " colour" : " colours") + "; entries " + std::to_string(colors)
            + " to 255 are black");
}

}

std::optional<PaletteFormat> PaletteFormatOf(std::string const& path)
{
    std::string ext = std::filesystem::path(path).extension().string();
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".ary")
        return PaletteFormat::Ary;
    if (ext == ".png")
        return PaletteFormat::Png;
    if (ext == ".gpl")
        return PaletteFormat::Gpl;
    return std::nullopt;
}

Result<Vga6Table> ReadPalette(std::string const& path, PaletteFormat format)
{
    switch (format) {
    case PaletteFormat::Ary: {
        // The limit is the exact size of a table, so a longer file is refused here and a shorter
        // one by ParseAry.
        auto const bytes = ReadFileBytes(path, Vga6Table {}.size(), "a palette file");
        if (!bytes)
            return Failure::Passed(bytes.error());
        return ParseAry(*bytes, path);
    }
    case PaletteFormat::Png: {
        auto const bytes = ReadFileBytes(path, kMaxPngBytes, "a palette PNG");
        if (!bytes)
            return Failure::Passed(bytes.error());
        // Without a colour table of its own, the picture can only be a swatch, whose squares give
        // all 256 colours; no note about black is needed.
        if (!IsIndexedPng(*bytes)) {
            auto const picture = DecodeRgbPng(*bytes, path, kMaxSwatchPixels);
            if (!picture)
                return Failure::Passed(picture.error());
            auto const table = SwatchColors(*picture, path);
            if (!table)
                return Failure::Passed(table.error());
            return Narrow(*table);
        }
        auto const picture = DecodePng(*bytes, path, kMaxSwatchPixels);
        if (!picture)
            return Failure::Passed(picture.error());
        // Starts as zeros, so entries past the picture's own palette are black. The copy relies on
        // PNG's limit of 256 colours for a colour table.
        Rgb8Table table {};
        std::copy(picture->palette.begin(), picture->palette.end(), table.begin());
        // The palette is a flat run of red, green and blue bytes: 48 of them are 16 colours.
        note_black_rest(path, picture->palette.size() / 3);
        return Narrow(table);
    }
    case PaletteFormat::Gpl: {
        auto const bytes = ReadFileBytes(path, kMaxGplBytes, "a GIMP palette");
        if (!bytes)
            return Failure::Passed(bytes.error());
        auto const parsed = ParseGpl(*bytes, path);
        if (!parsed)
            return Failure::Passed(parsed.error());
        note_black_rest(path, parsed->colors);
        return Narrow(parsed->table);
    }
    }
    return Vga6Table {};
}

Status WritePalette(std::string const& path, Vga6Table const& table, PaletteFormat format)
{
    switch (format) {
    case PaletteFormat::Ary:
        return ReplaceFile(path, table);
    case PaletteFormat::Png: {
        auto const png = EncodeRgbPng(SwatchPicture(Widen(table)));
        // The encoder knows no path, so the message gets its file name here and isn't just passed
        // on.
        if (!png)
            return Failure(path, "cannot write: " + png.error());
        return ReplaceFile(path, *png);
    }
    case PaletteFormat::Gpl: {
        auto const text = GplText(Widen(table), std::filesystem::path(path).stem().string());
        return ReplaceFile(path, std::span(reinterpret_cast<std::uint8_t const*>(text.data()), text.size()));
    }
    }
    return {};
}

}
