/*
 * Turns the bytes of a PC Screen Font into a Font, or into a reason why they do not hold one.
 * LoadPsf reads the file and passes its bytes to ParsePsf, which unpacks gzip data first.
 * ParsePlain then reduces either version's header to the same few numbers, checks them, and has
 * Psf1Table or Psf2Table read the character map. A failure comes back as false or an empty
 * optional with its text in error, and LoadPsf puts the path in front.
 */
#include "kestova/text/psf_font.h"

#if KESTOVA_HAVE_ZLIB
#include <zlib.h>
#endif

#include <vector>

#include "kestova/platform/bounded_read.h"
#include "kestova/platform/utf8.h"

namespace kestova {

namespace {

// With at most 512 bytes per glyph (64 rows of 8 bytes), this holds the glyph data's computed size
// to 32 MiB, which fits a 32-bit size_t.
constexpr std::uint32_t kMaxGlyphs = 65536;

// Reads a little-endian value without a bounds check: four bytes must be there from `at` on.
// ParsePlain sees to it by requiring 32 bytes before its last read, at 28.
std::uint32_t Le32(std::span<std::uint8_t const> bytes, std::size_t at)
{
    return std::uint32_t { bytes[at] } | std::uint32_t { bytes[at + 1] } << 8 | std::uint32_t { bytes[at + 2] } << 16
        | std::uint32_t { bytes[at + 3] } << 24;
}

// Larger than any console font (a 512-glyph 32 x 64 font with its table is about 140 KiB):
// a file, or a compressed file's contents, past this is refused rather than filling memory.
constexpr std::size_t kMaxExpandedBytes = 4 << 20;

#if KESTOVA_HAVE_ZLIB

bool Gunzip(std::span<std::uint8_t const> packed, std::vector<std::uint8_t>& plain, std::string& error)
{
    z_stream stream {};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its own
    // format.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
        error = "cannot start gzip decompression";
        return false;
    }
    // The cast is for zlib's non-const pointer type; inflate only reads its input.
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(std::min<std::size_t>(packed.size(), UINT32_MAX));
    std::uint8_t chunk[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            break;
        // avail_out is the room left in chunk, so the difference is what this call wrote. The call
        // that returns Z_STREAM_END can also deliver bytes, so they are added before the loop
        // tests status.
        plain.insert(plain.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
        // Tested after every chunk, so plain goes past the limit by at most 16384 bytes before the
        // data is refused.
        if (plain.size() > kMaxExpandedBytes) {
            inflateEnd(&stream);
            error = "expands to more than any font";
            return false;
        }
        // Input used up with room left in chunk means the stream stopped before its end mark. With
        // chunk full, more output may still be waiting inside zlib, so the loop goes round again.
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            status = Z_BUF_ERROR;
            break;
        }
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        error = "damaged or cut-short gzip data";
        return false;
    }
    return true;
}
#else
// A build without zlib (the browser's) reads plain fonts only.
bool Gunzip(std::span<std::uint8_t const>, std::vector<std::uint8_t>&, std::string& error)
{
    error = "gzip-compressed, which this build cannot read";
    return false;
}
#endif

// The Unicode table of a version 1 font: for each glyph, 16-bit characters, sequences (which
// the glyph draws only as a whole, and are not used here) after 0xFFFE, ended by 0xFFFF.
bool Psf1Table(std::span<std::uint8_t const> table, std::uint32_t glyphs, std::vector<std::pair<char32_t, std::uint32_t>>& characters, std::string& error)
{
    std::size_t at = 0;
    for (std::uint32_t glyph = 0; glyph < glyphs; ++glyph) {
        bool in_sequence = false;
        for (;;) {
            if (at + 2 > table.size()) {
                error = "Unicode table ends at glyph " + std::to_string(glyph) + " of " + std::to_string(glyphs);
                return false;
            }
            unsigned const value = table[at] | unsigned { table[at + 1] } << 8;
            at += 2;
            if (value == 0xFFFF)
                break;
            // Once set, this lasts until the glyph's 0xFFFF. The values 0x0041, 0xFFFE, 0x0065,
            // 0x0301, 0xFFFF therefore map only U+0041 to the glyph.
            if (value == 0xFFFE)
                in_sequence = true;
            else if (!in_sequence)
                characters.emplace_back(static_cast<char32_t>(value), glyph);
        }
    }
    return true;
}

// Version 2: the same in UTF-8, 0xFE starting sequences and 0xFF ending each glyph's entry.
bool Psf2Table(std::span<std::uint8_t const> table, std::uint32_t glyphs, std::vector<std::pair<char32_t, std::uint32_t>>& characters, std::string& error)
{
    std::size_t at = 0;
    for (std::uint32_t glyph = 0; glyph < glyphs; ++glyph) {
        // Neither 0xFE nor 0xFF occurs in UTF-8, so searching byte by byte cannot stop inside a
        // character.
        std::size_t end = at;
        while (end < table.size() && table[end] != 0xFF)
            ++end;
        if (end == table.size()) {
            error = "Unicode table ends at glyph " + std::to_string(glyph) + " of " + std::to_string(glyphs);
            return false;
        }
        // Only the part before the first 0xFE is decoded. For the bytes 41 FE 65 CC 81 FF that is
        // "A", and the next glyph's entry starts after the FF.
        std::size_t sequences = at;
        while (sequences < end && table[sequences] != 0xFE)
            ++sequences;
        std::string_view text(reinterpret_cast<char const*>(table.data() + at), sequences - at);
        while (!text.empty())
            characters.emplace_back(NextCharacter(text), glyph);
        at = end + 1;
    }
    return true;
}

// Each check here lets later steps rely on its result, so their order matters: header within the
// file, then glyph size and count, then the glyph data, then the table.
std::optional<Font> ParsePlain(std::span<std::uint8_t const> bytes, std::string& error)
{
    std::uint32_t width = 0, height = 0, glyphs = 0, glyph_bytes = 0;
    std::size_t glyphs_at = 0;
    bool has_table = false;
    int version = 0;
    if (bytes.size() >= 4 && bytes[0] == 0x72 && bytes[1] == 0xB5 && bytes[2] == 0x4A && bytes[3] == 0x86) {
        version = 2;
        if (bytes.size() < 32) {
            error = "header cut short (" + std::to_string(bytes.size()) + " of 32 bytes)";
            return std::nullopt;
        }
        std::uint32_t const header = Le32(bytes, 8), flags = Le32(bytes, 12);
        glyphs = Le32(bytes, 16);
        glyph_bytes = Le32(bytes, 20);
        height = Le32(bytes, 24);
        width = Le32(bytes, 28);
        // The upper bound keeps bytes.size() - glyphs_at from wrapping around below. A header
        // longer than 32 bytes is accepted and its extra bytes are skipped.
        if (header < 32 || header > bytes.size()) {
            error = "header size " + std::to_string(header) + " does not fit the file";
            return std::nullopt;
        }
        glyphs_at = header;
        has_table = flags & 1;
    } else if (bytes.size() >= 2 && bytes[0] == 0x36 && bytes[1] == 0x04) {
        version = 1;
        if (bytes.size() < 4) {
            error = "header cut short (" + std::to_string(bytes.size()) + " of 4 bytes)";
            return std::nullopt;
        }
        // Bit 0 selects 512 glyphs instead of 256, and bit 1 or bit 2 announces a table: mode 3
        // means 512 glyphs with a table.
        std::uint8_t const mode = bytes[2];
        width = 8;
        height = bytes[3];
        glyphs = mode & 1 ? 512 : 256;
        glyph_bytes = height;
        glyphs_at = 4;
        has_table = mode & 6;
    } else {
        error = "not a PC Screen Font (no PSF 1 or 2 signature)";
        return std::nullopt;
    }
    if (width < 1 || width > Font::kMaxSize || height < 1 || height > Font::kMaxSize) {
        error = "glyph size " + std::to_string(width) + " x " + std::to_string(height) + " is not 1 to " + std::to_string(Font::kMaxSize);
        return std::nullopt;
    }
    if (glyphs < 1 || glyphs > kMaxGlyphs) {
        error = "glyph count " + std::to_string(glyphs) + " is not 1 to " + std::to_string(kMaxGlyphs);
        return std::nullopt;
    }
    // Rows are padded to whole bytes: 12 x 24 needs 2 bytes a row, so 48 a glyph. Version 1 passes
    // by construction, being 8 wide with glyph_bytes set to height.
    if (glyph_bytes != height * ((width + 7) / 8)) {
        error = "glyph size of " + std::to_string(glyph_bytes) + " bytes does not match " + std::to_string(width) + " x " + std::to_string(height);
        return std::nullopt;
    }
    std::size_t const all_glyphs = std::size_t { glyphs } * glyph_bytes;
    if (all_glyphs > bytes.size() - glyphs_at) {
        error = "the glyphs are cut short (" + std::to_string(bytes.size() - glyphs_at) + " of " + std::to_string(all_glyphs) + " bytes)";
        return std::nullopt;
    }
    auto const glyph_data = bytes.subspan(glyphs_at, all_glyphs);
    auto const table = bytes.subspan(glyphs_at + all_glyphs);
    std::vector<std::pair<char32_t, std::uint32_t>> characters;
    if (has_table) {
        bool const read = version == 1 ? Psf1Table(table, glyphs, characters, error) : Psf2Table(table, glyphs, characters, error);
        if (!read)
            return std::nullopt;
    } else {
        for (std::uint32_t glyph = 0; glyph < glyphs; ++glyph)
            characters.emplace_back(static_cast<char32_t>(glyph), glyph);
    }
    return Font(static_cast<int>(width), static_cast<int>(height), std::vector<std::uint8_t>(glyph_data.begin(), glyph_data.end()),
        std::move(characters));
}

}

std::optional<Font> ParsePsf(std::span<std::uint8_t const> bytes, std::string& error)
{
    // These two bytes open gzip data. The unpacked bytes go to ParsePlain, not back here, so gzip
    // within gzip is refused for want of a font signature. The Font gets its own copy of the rows,
    // so plain may end with this block.
    if (bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B) {
        std::vector<std::uint8_t> plain;
        if (!Gunzip(bytes, plain, error))
            return std::nullopt;
        return ParsePlain(plain, error);
    }
    return ParsePlain(bytes, error);
}

std::optional<Font> LoadPsf(std::string const& path, std::string& error)
{
    std::vector<std::uint8_t> bytes;
    std::string reason;
    switch (ReadBoundedFile(path, kMaxExpandedBytes, bytes, &reason)) {
    case BoundedReadResult::Read:
        break;
    case BoundedReadResult::Unreadable:
        error = "cannot read font '" + path + "': " + reason;
        return std::nullopt;
    case BoundedReadResult::TooLarge:
        error = "font '" + path + "': larger than any font";
        return std::nullopt;
    }
    std::string what;
    // The reason is collected in `what` so the path can be put before it. On success error is left
    // as it was, so callers must test the returned optional, not the text.
    auto font = ParsePsf(bytes, what);
    if (!font)
        error = "font '" + path + "': " + what;
    return font;
}

}
