/*
 * Turns each set of built-in drawings into a Font on first use and returns that object afterwards.
 */
#include "kestova/text/builtin_fonts.h"

#include "kestova/text/glyph_drawing_p.h"

namespace kestova {

Font const& Font8x8()
{
    static Font const font = FontFromDrawings(platform::Glyphs8x8());
    return font;
}

Font const& Font8x16()
{
    static Font const font = FontFromDrawings(platform::Glyphs8x16());
    return font;
}

}
