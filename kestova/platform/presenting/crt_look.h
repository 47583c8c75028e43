// A picture of a tube monitor: the 320 x 200 indexed picture drawn through its colour table at
// any output size, with dark lines between the picture's rows (each row a beam whose light
// falls off towards its neighbours), a soft glow of each pixel into the next, and a faint
// aperture mask of red, green and blue columns. The faces draw it for the viewer who asks for
// it; the picture's own bytes are never changed.
//
// Everything that depends only on the size (which rows and columns each output pixel blends,
// with what weights, the mask) is worked out once, when the look is made; a draw converts the
// picture once through the colour table, spreads each row across the output's width, then
// blends the two rows nearest each output row.
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kestova/platform/display.h"
#include "kestova/platform/presenting/indexed_to_argb.h"

namespace kestova::platform {

// The byte order of the table's words, and so of the output: the window's ARGB8888
// (BuildArgbTable) or a canvas's RGBA bytes (BuildRgbaTable). It places the mask's colours.
enum class CrtChannels { Argb, Rgba };

class CrtLook {
public:
    // A look for outputs of `width` x `height` pixels (each 1 or more; at the 4:3 shape the
    // pixels come out square).
    CrtLook(int width, int height, CrtChannels channels = CrtChannels::Argb);

    int width() const { return m_width; }
    int height() const { return m_height; }

    // Writes height() rows of width() words to `out`, whose rows begin `pitch_bytes` apart (at
    // least 4 * width(), a multiple of 4); every word is opaque. `table` is the picture's colours
    // in this look's byte order.
    void draw(ScreenBuffer const& screen, ArgbTable const& table, std::uint32_t* out, std::size_t pitch_bytes);

    // The two picture rows an output row blends, and their weights in 128ths (each at most 127,
    // their sum at most 128); for the kernels (platform/presenting/crt_look_p.h).
    struct Row {
        std::uint16_t upper; // the picture row above the output row's centre, or the top row
        std::uint16_t lower; // the one below it, or the bottom row
        std::uint8_t upper_weight;
        std::uint8_t lower_weight;
    };

private:
    friend struct CrtLookAccess;

    int m_width;
    int m_height;
    // For each output column: the picture column nearest its centre, the one beside it on the
    // nearer side (or itself), and for each byte b of a word their weights in 128ths at [8 x + 2 b]
    // and [8 x + 2 b + 1] (each at most 127, their sum at most 128).
    std::vector<std::uint32_t> m_nearest;
    std::vector<std::uint32_t> m_neighbour;
    std::vector<std::uint8_t> m_column_weights;
    std::vector<Row> m_rows;
    std::vector<std::uint16_t> m_rows_used; // picture rows some output row reads, in order
    // Per draw: the picture in the look's colours (kPictureBytes words), and each used row spread
    // across the output's width (kHeight rows of width() words).
    std::vector<std::uint32_t> m_source;
    std::vector<std::uint32_t> m_lines;
};

}
