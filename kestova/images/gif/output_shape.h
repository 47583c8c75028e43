// The shape pictures are written at: the recorder's outputs, a clip saved from the player.
//
// Native: the 320 x 200 pixels as they are, which a viewer shows at 4:3 only if it honours the
// file's pixel aspect (5 wide, 6 high). Scaled by N: 320N x 240N square pixels, the 4:3 shape of
// the window, by nearest neighbour: each pixel N columns wide, and output row y showing picture
// row y * 200 / (240N), so that at N = 1 every fifth row (0, 5, 10, ...) is shown twice.
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstdint>
#include <span>
#include <vector>

#include "kestova/pages/geometry.h"

namespace kestova::images::gif {

class OutputShape {
public:
    static constexpr int kMaxFactor = 10;

    static OutputShape Native();
    // 1 <= factor <= kMaxFactor.
    static OutputShape Scaled(int factor);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool native() const { return m_factor == 0; }
    std::size_t pixels() const { return std::size_t(m_width) * std::size_t(m_height); }

    // The picture pixel an output pixel shows; x < width(), y < height().
    int source_column(int x) const { return x / m_column_factor; }
    int source_row(int y) const { return m_source_row[std::size_t(y)]; }
    // The first output row showing picture row `row` or a later one; `row` = kHeight gives height().
    int first_row_of(int row) const { return m_first_row[std::size_t(row)]; }

    // Writes the scaled picture, width() x height() bytes row by row, to `out`.
    void scale(std::span<std::uint8_t const, kPictureBytes> picture, std::span<std::uint8_t> out) const;

private:
    explicit OutputShape(int factor);

    int m_factor;
    int m_column_factor;
    int m_width;
    int m_height;
    std::vector<int> m_source_row;
    std::vector<int> m_first_row; // kHeight + 1 entries
};

}
