#include <algorithm>
#include <cctype>
#include <filesystem>

#include "tools/kvx/commands.h"
#include "tools/kvx/failure.h"
#include "tools/kvx/file_bytes.h"
#include "tools/kvx/palette_formats.h"
#include "tools/kvx/png_io.h"

namespace kvx {

namespace {

enum class Format { Ary, Png, Gpl };

Format format_of(std::string const& path)
{
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".ary")
        return Format::Ary;
    if (ext == ".png")
        return Format::Png;
    if (ext == ".gpl")
        return Format::Gpl;
    throw Failure(path, "unknown palette format; use .ary, .png or .gpl");
}

// Large enough for any swatch an editor would make; refuses decompression bombs.
constexpr std::size_t kMaxSwatchPixels = 4096 * 4096;

}

void ConvertPalette(std::string const& in, std::string const& out)
{
    Format const from = format_of(in);
    Format const to = format_of(out);
    auto const bytes = ReadFileBytes(in);
    Vga6Table table {};
    switch (from) {
    case Format::Ary:
        table = ParseAry(bytes, in);
        break;
    case Format::Png:
        table = Narrow(SwatchColors(DecodeRgbPng(bytes, in, kMaxSwatchPixels), in));
        break;
    case Format::Gpl:
        table = Narrow(ParseGpl(bytes, in));
        break;
    }

    switch (to) {
    case Format::Ary:
        ReplaceFile(out, table);
        break;
    case Format::Png:
        ReplaceFile(out, EncodeRgbPng(SwatchPicture(Widen(table))));
        break;
    case Format::Gpl: {
        auto const text = GplText(Widen(table), std::filesystem::path(out).stem().string());
        ReplaceFile(out, std::span(reinterpret_cast<std::uint8_t const*>(text.data()), text.size()));
        break;
    }
    }
}

}
