/*
 * Converts a palette file from one format to another, and holds the check that keeps an output
 * from replacing one of its own inputs.
 */
#include "tools/common/same_file.h"
#include "tools/common/shown_name.h"
#include "tools/kvx/commands.h"
#include "tools/kvx/failure.h"
#include "tools/kvx/palette_files.h"

namespace kvx {

namespace {

PaletteFormat format_of(std::string const& path)
{
    if (auto const format = PaletteFormatOf(path))
        return *format;
    throw Failure(path, "unknown palette format; use .ary, .png or .gpl");
}

}

void RefuseOverwritingAnInput(std::string const& output, std::vector<std::string> const& inputs)
{
    if (auto const input = kestova::tools::SameFileAs(output, inputs))
        throw Failure(output, "is the same file as the input " + kestova::tools::ShownName(*input) + "; nothing was written");
}

void ConvertPalette(std::string const& in, std::string const& out)
{
    // Both formats come from the file extensions before anything is read, so an unknown output
    // extension fails without touching either file.
    PaletteFormat const from = format_of(in);
    PaletteFormat const to = format_of(out);
    RefuseOverwritingAnInput(out, { in });
    WritePalette(out, ReadPalette(in, from), to);
}

}
