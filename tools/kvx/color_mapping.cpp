/*
 * Runs the library's colour matching for the tool and turns a failed match into a Failure that
 * names the picture's file.
 */
#include "tools/kvx/colour_mapping.h"

#include "images/colour_matching.h"
#include "tools/common/shown_name.h"
#include "tools/kvx/failure.h"

namespace kvx {

MappedPixels MapColours(ColouredPicture const& picture, Rgb8Table const& table, bool nearest, std::string const& file,
    std::string const& palette_file)
{
    auto matched = kestova::MatchColours(picture, table, nearest);
    // Only a missing colour brings in the palette's name and the --nearest hint; other errors keep
    // their own text.
    if (!matched)
        throw Failure(file, matched.colour_missing
                ? matched.error + ", which the colour table " + kestova::tools::ShownName(palette_file)
                    + " does not hold; give --nearest to take the nearest colour"
                : matched.error);
    return { std::move(matched.indices), matched.moved };
}

}
