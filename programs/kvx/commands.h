// The kvx subcommands. Each gives a Failure (failure.h) on malformed input or a file that
// cannot be read or written; main turns that into one line on stderr and exit status 1. No command writes an output that is the same file as one
// of its inputs.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "programs/kvx/palette_formats.h"

namespace kestova::kvx {

// One line for each image: number, label, entry and record offsets, storage, sizes, picture.
// A damaged image is listed with what its entry says and gets a line in `problems`
// ("FILE: image N: what"), and the listing goes on; a damaged directory ends it there, with a
// line in `problems`. A Failure only when the file cannot be read or is no archive at all
// (ReadDirectory's failures).
Status ListArchive(std::string const& archive, std::ostream& out, std::vector<std::string>& problems);

// Image `number` (from 1) as an indexed PNG in the colours of `palette` (default: shade.ary
// in the archive's folder), written to `out`, or into it when it is a folder: as LABEL.png
// when the label is a plain file name, else as NUMBER.png. An existing PNG there is replaced
// as any output is.
Status ExtractImage(std::string const& archive, std::uint64_t number, std::string const& out, std::optional<std::string> const& palette);

// An archive of the PNGs, in order, each stored plain or coded, whichever is smaller; labels
// are the files' names without folder and extension. Pixels are mapped by their colours to
// the colour table `palette` (default: shade.ary in the archive's folder), exactly, or to the
// nearest entry with `nearest` (color_mapping.h).
Status PackArchive(std::string const& archive, std::vector<std::string> const& pngs, std::optional<std::string> const& palette, bool nearest);

// Converts between palette files (.ary), PNG swatches or indexed PNGs (.png) and GIMP
// palettes (.gpl).
Status ConvertPalette(std::string const& in, std::string const& out);

// Shared by the commands.
// The palette asked for, or shade.ary beside the archive.
std::string PaletteFor(std::string const& archive, std::optional<std::string> const& palette);
// A --palette file in the format of its extension; any other extension is read as .ary. When
// the file was not asked for (`defaulted`) and is missing, the Failure says to give --palette.
Result<Vga6Table> ReadPaletteOption(std::string const& path, bool defaulted);
// A Failure naming `output` when it is the same file as one of `inputs`.
Status RefuseOverwritingAnInput(std::string const& output, std::vector<std::string> const& inputs);

}
