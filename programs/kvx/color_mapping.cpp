/*
 * Wraps MatchColors for the tool: its result becomes MappedPixels, or a Failure naming the PNG.
 */
#include "programs/kvx/color_mapping.h"

#include "kestova/images/color_matching.h"
#include "kestova/files/shown_name.h"
#include "programs/kvx/failure.h"

namespace kestova::kvx {

Result<MappedPixels> MapColors(ColoredPicture const& picture, Rgb8Table const& table, bool nearest, std::string const& file,
    std::string const& palette_file)
{
    auto matched = MatchColors(picture, table, nearest);
    // Only a missing colour brings the advice about --nearest; other errors, which that option
    // would not cure, keep their own text.
    if (!matched)
        return Failure(file, matched.color_missing
                ? matched.error + ", which the colour table " + ShownName(palette_file)
                    + " does not hold; give --nearest to take the nearest colour"
                : matched.error);
    return MappedPixels { std::move(matched.indices), matched.moved };
}

}
