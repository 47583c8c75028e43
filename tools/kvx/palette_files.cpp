/*
 * Reads and writes palettes in three formats, chosen by file extension. ReadPalette brings each
 * format down to the one 6-bit table the callers work with, and WritePalette widens that table
 * again for the formats that hold 8-bit colours. Reads are capped in bytes, and PNGs in pixels
 * too.
 */
#include "tools/kvx/palette_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "tools/kvx/failure.h"
#include "tools/kvx/file_bytes.h"
#include "tools/kvx/png_io.h"

namespace kvx {

namespace {

// Large enough for any swatch an editor would make; refuses decompression bombs.
constexpr std::size_t kMaxSwatchPixels = 4096 * 4096;
constexpr std::uint64_t kMaxPngBytes = 256u << 20;
constexpr std::uint64_t kMaxGplBytes = 16u << 20;

void note_black_rest(std::string const& path, std::size_t colours)
{
    if (colours < 256)
        Notice(path, std::to_string(colours) + (colours == 1 ? " colour" : " colours") + "; entries " + std::to_string(colours)
            + " to 255 are black");
}

}

std::optional<PaletteFormat> PaletteFormatOf(std::string const& path)
{
    std::string ext = std::filesystem::path(path).extension().string();
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold in a non-ASCII name.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".ary")
        return PaletteFormat::Ary;
    if (ext == ".png")
        return PaletteFormat::Png;
    if (ext == ".gpl")
        return PaletteFormat::Gpl;
    return std::nullopt;
}

Vga6Table ReadPalette(std::string const& path, PaletteFormat format)
{
    switch (format) {
    case PaletteFormat::Ary:
        return ParseAry(ReadFileBytes(path, Vga6Table {}.size(), "a palette file"), path);
    case PaletteFormat::Png: {
        auto const bytes = ReadFileBytes(path, kMaxPngBytes, "a palette PNG");
        // A PNG without a colour table is read as a swatch picture, its colours taken from the
        // pixels. An indexed one gives its colour table directly, whatever its pixels show.
        if (!IsIndexedPng(bytes))
            return Narrow(SwatchColors(DecodeRgbPng(bytes, path, kMaxSwatchPixels), path));
        auto const picture = DecodePng(bytes, path, kMaxSwatchPixels);
        Rgb8Table table {};
        // The table starts zeroed, so a short palette leaves the rest black: 16 colours copy 48
        // bytes and entries 16 to 255 stay 0.
        std::copy(picture.palette.begin(), picture.palette.end(), table.begin());
        note_black_rest(path, picture.palette.size() / 3);
        return Narrow(table);
    }
    case PaletteFormat::Gpl: {
        auto const parsed = ParseGpl(ReadFileBytes(path, kMaxGplBytes, "a GIMP palette"), path);
        note_black_rest(path, parsed.colours);
        return Narrow(parsed.table);
    }
    }
    return {};
}

void WritePalette(std::string const& path, Vga6Table const& table, PaletteFormat format)
{
    switch (format) {
    case PaletteFormat::Ary:
        ReplaceFile(path, table);
        break;
    case PaletteFormat::Png:
        ReplaceFile(path, EncodeRgbPng(SwatchPicture(Widen(table))));
        break;
    case PaletteFormat::Gpl: {
        auto const text = GplText(Widen(table), std::filesystem::path(path).stem().string());
        // The span only views the text, which therefore has to stay alive until ReplaceFile
        // returns.
        ReplaceFile(path, std::span(reinterpret_cast<std::uint8_t const*>(text.data()), text.size()));
        break;
    }
    }
}

}
