// Fonts in the PC Screen Font format, versions 1 and 2: the Linux console's fonts (Debian ships
// them in /usr/share/consolefonts), plain or gzip-compressed. A font's Unicode table, when it
// has one, says which characters each glyph draws; without one, glyph i draws character i.
//
// Every size in the file is checked against the bytes that are there: a malformed or cut-short
// font is refused with a one-line reason, and nothing is read past the end of the bytes.
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "kestova/text/font.h"

namespace kestova {

// The font in these bytes (gzip-compressed or not); nothing and `error` when they do not hold
// one.
std::optional<Font> ParsePsf(std::span<std::uint8_t const> bytes, std::string& error);

// The same for a file; the error names the file.
std::optional<Font> LoadPsf(std::string const& path, std::string& error);

}
