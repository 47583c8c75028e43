/*
 * Converts a palette file from one format to another, both chosen by extension, with the 6-bit
 * table as the form in between. Also holds the check against writing over an input, which pack
 * uses too.
 */
#include "programs/common/same_file.h"
#include "kestova/files/shown_name.h"
#include "programs/kvx/commands.h"
#include "programs/kvx/failure.h"
#include "programs/kvx/palette_files.h"

namespace kestova::kvx {

namespace {

Result<PaletteFormat> format_of(std::string const& path)
{
    if (auto const format = PaletteFormatOf(path))
        return *format;
    return Failure(path, "unknown palette format; use .ary, .png or .gpl");
}

}

Status RefuseOverwritingAnInput(std::string const& output, std::vector<std::string> const& inputs)
{
    if (auto const input = programs::SameFileAs(output, inputs))
        return Failure(output, "is the same file as the input " + ShownName(*input) + "; nothing was written");
    return {};
}

Status ConvertPalette(std::string const& in, std::string const& out)
{
    auto const from = format_of(in);
    if (!from)
        return Failure::Passed(from.error());
    // Both formats are settled before anything is read, so a wrong output name fails early.
    auto const to = format_of(out);
    if (!to)
        return Failure::Passed(to.error());
    // Must come before WritePalette, which replaces the file at that path.
    if (auto const refused = RefuseOverwritingAnInput(out, { in }); !refused)
        return refused;
    auto const table = ReadPalette(in, *from);
    if (!table)
        return Failure::Passed(table.error());
    return WritePalette(out, *table, *to);
}

}
