// The kvx subcommands. Each throws Failure on malformed input; main turns that into one
// line on stderr and exit status 1.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kvx {

// One line for each image: number, label, entry and record offsets, storage, sizes, picture.
// A damaged image is listed with what its entry says and gets a line in `problems`
// ("FILE: image N: what"), and the listing goes on; a damaged directory ends it there, with a
// line in `problems`. Throws Failure only when the file cannot be read or is no archive at all.
void ListArchive(std::string const& archive, std::ostream& out, std::vector<std::string>& problems);

// Image `number` (from 1) as an indexed PNG in the colours of `palette` (default: shade.ary
// in the archive's folder).
void ExtractImage(std::string const& archive, long long number, std::string const& png, std::optional<std::string> const& palette);

// An archive of the indexed PNGs, in order, each stored plain or coded, whichever is smaller;
// labels are the files' names without folder and extension.
void PackArchive(std::string const& archive, std::vector<std::string> const& pngs);

// Converts between palette files (.ary), PNG swatches (.png) and GIMP palettes (.gpl).
void ConvertPalette(std::string const& in, std::string const& out);

}
