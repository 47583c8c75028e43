/*
 * Converts between the palette formats and tables of 256 colours, working on memory only; reading
 * and writing files is left to the callers. Tables are flat: the components of entry i are at 3 *
 * i to 3 * i + 2. Parsers check their input and name the file in a Failure, while Widen, Narrow,
 * GplText and SwatchPicture cannot report one.
 */
#include "programs/kvx/palette_formats.h"

#include <charconv>
#include <sstream>
#include <string_view>

#include "kestova/files/shown_name.h"
#include "kestova/platform/vga6_widening.h"
#include "programs/kvx/failure.h"

namespace kestova::kvx {

Rgb8Table Widen(Vga6Table const& table)
{
    Rgb8Table out {};
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = kestova::platform::WidenVga6(table[i]);
    return out;
}

Vga6Table Narrow(Rgb8Table const& table)
{
    Vga6Table out {};
    // Adding 127, half of 255, rounds to the nearest value: 2 gives 253 / 255 = 0, 3 gives 316 /
    // 255 = 1, and 255 gives 63.
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<std::uint8_t>((table[i] * 63 + 127) / 255);
    return out;
}

Result<Vga6Table> ParseAry(std::span<std::uint8_t const> bytes, std::string const& file)
{
    Vga6Table out {};
    if (bytes.size() != out.size())
        return Failure(file, "a palette file is 768 bytes, this one is " + std::to_string(bytes.size()));
    for (std::size_t i = 0; i < out.size(); ++i) {
        // 63 is the largest 6-bit value. Larger bytes are refused, not masked, so a file of some
        // other kind isn't taken for a palette just because it has the right size.
        if (bytes[i] > 63)
            return Failure(file, "byte " + std::to_string(i) + " is " + std::to_string(bytes[i]) + ", over 63");
        out[i] = bytes[i];
    }
    return out;
}

namespace {

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // The carriage return is dropped only at the end, which lets files with CRLF line ends parse
    // like any other.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// One component: digits only, 0..255; advances `s` past it and the blanks after it.
bool take_component(std::string_view& s, std::uint8_t& value)
{
    unsigned v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars takes no sign and no leading blanks for an unsigned value, and reports a number
    // too large for it through ec; the last test narrows the range to a byte.
    if (ec != std::errc {} || end == s.data() || v > 255)
        return false;
    s.remove_prefix(static_cast<std::size_t>(end - s.data()));
    // A number must end at a blank or at the end of the line, so "12a" is no component.
    if (!s.empty() && s.front() != ' ' && s.front() != '\t')
        return false;
    s = trim(s);
    value = static_cast<std::uint8_t>(v);
    return true;
}

}

Result<GplColors> ParseGpl(std::span<std::uint8_t const> bytes, std::string const& file)
{
    std::string_view const text(reinterpret_cast<char const*>(bytes.data()), bytes.size());
    GplColors result;
    Rgb8Table& out = result.table;
    std::size_t colors = 0;
    std::size_t line_number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line may lack its newline; start then passes the end of the text and the loop
        // stops.
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view const line = trim(text.substr(start, end - start));
        start = end + 1;
        // Counts skipped lines too, so that messages give the number an editor shows.
        ++line_number;
        if (line_number == 1) {
            if (line != "GIMP Palette")
                return Failure(file, "not a GIMP palette (line 1 is not \"GIMP Palette\")");
            continue;
        }
        if (line.empty() || line.front() == '#' || starts_with(line, "Name:") || starts_with(line, "Columns:"))
            continue;
        std::string_view rest = line;
        std::uint8_t rgb[3] {};
        // Each call moves `rest` on to the next number. For "12 34 56 Sky" that leaves "Sky", the
        // colour's name, which is ignored.
        if (!take_component(rest, rgb[0]) || !take_component(rest, rgb[1]) || !take_component(rest, rgb[2]))
            return Failure(file, "line " + std::to_string(line_number) + ": expected red green blue, each 0 to 255");
        // Has to come before the store: colour 257 would be written at index 768, past the end of
        // the table.
        if (colors == 256)
            return Failure(file, "more than 256 colours; a palette has 256");
        for (std::size_t c = 0; c < 3; ++c)
            out[3 * colors + c] = rgb[c];
        ++colors;
    }
    if (line_number == 0)
        return Failure(file, "empty file, not a GIMP palette");
    if (colors == 0)
        return Failure(file, "no colours");
    result.colors = colors;
    return result;
}

std::string GplText(Rgb8Table const& table, std::string const& name)
{
    std::ostringstream out;
    // The name stays on its line: control bytes (a newline among them) are written escaped.
    out << "GIMP Palette\nName: " << ShownName(name) << "\nColumns: 16\n#\n";
    for (std::size_t i = 0; i < 256; ++i) {
        char line[48];
        // The longest line is 22 characters, well within the buffer. Numbering all 256 entries
        // keeps the table complete when ParseGpl reads it back.
        std::snprintf(line, sizeof line, "%3u %3u %3u\tIndex %zu\n", unsigned { table[3 * i] }, unsigned { table[3 * i + 1] },
            unsigned { table[3 * i + 2] }, i);
        out << line;
    }
    return out.str();
}

Result<Rgb8Table> SwatchColors(RgbPicture const& picture, std::string const& file)
{
    // The sides must divide evenly, or the squares would not line up with whole pixels.
    if (picture.width < 16 || picture.height < 16 || picture.width % 16 || picture.height % 16)
        return Failure(file, "not an indexed PNG, so no colour table of its own, and no swatch either: a swatch is 16 x 16 "
            "squares of one colour each, its sides multiples of 16, and this picture is " + std::to_string(picture.width) + "x"
            + std::to_string(picture.height));
    std::size_t const square_w = std::size_t(picture.width) / 16;
    std::size_t const square_h = std::size_t(picture.height) / 16;
    Rgb8Table out {};
    for (std::size_t i = 0; i < 256; ++i) {
        // Samples the middle of the square, away from edges that scaling may have blurred. In a
        // 256x256 picture the squares are 16 wide, so entry 17 is read at x = 24, y = 24. In the
        // smallest, 16x16, each square is one pixel.
        std::size_t const x = (i % 16) * square_w + square_w / 2;
        std::size_t const y = (i / 16) * square_h + square_h / 2;
        std::size_t const at = 3 * (y * std::size_t(picture.width) + x);
        for (std::size_t c = 0; c < 3; ++c)
            out[3 * i + c] = picture.rgb[at + c];
    }
    return out;
}

RgbPicture SwatchPicture(Rgb8Table const& table)
{
    int const side = 16 * kSwatchSquare;
    RgbPicture out { side, side, std::vector<std::uint8_t>(std::size_t(side) * side * 3) };
    for (std::size_t y = 0; y < std::size_t(side); ++y)
        for (std::size_t x = 0; x < std::size_t(side); ++x) {
            // Rows of 16 entries from the top left, the same layout that SwatchColors reads, so a
            // written swatch gives its table back.
            std::size_t const entry = (y / kSwatchSquare) * 16 + x / kSwatchSquare;
            for (std::size_t c = 0; c < 3; ++c)
                out.rgb[3 * (y * side + x) + c] = table[3 * entry + c];
        }
    return out;
}

}
