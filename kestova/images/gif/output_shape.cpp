/*
 * The constructor works out once which picture row each output row shows and where each picture
 * row starts in the output; scale() then follows the first table. Factor 0 marks the native shape,
 * so Scaled() must not accept it.
 */
#include "kestova/images/gif/output_shape.h"

#include <algorithm>
#include <cassert>

namespace kestova::images::gif {

OutputShape OutputShape::Native() { return OutputShape(0); }

OutputShape OutputShape::Scaled(int factor)
{
    assert(factor >= 1 && factor <= kMaxFactor);
    return OutputShape(factor);
}

OutputShape::OutputShape(int factor)
    : m_factor(factor)
    , m_column_factor(factor == 0 ? 1 : factor)
    , m_width(kWidth * m_column_factor)
    , m_height(factor == 0 ? kHeight : kHeight * 6 / 5 * factor)
    , m_source_row(std::size_t(m_height))
    , m_first_row(std::size_t(kHeight) + 1)
{
    for (int y = 0; y < m_height; ++y)
        m_source_row[std::size_t(y)] = y * kHeight / m_height;
    // The rows never decrease, so a binary search finds each start. At N = 1 they run 0 0 1 2 3 4
    // 5 5, so picture row 5 starts at output row 6; row kHeight is never reached and gives
    // m_height.
    for (int row = 0; row <= kHeight; ++row)
        m_first_row[std::size_t(row)] = static_cast<int>(std::lower_bound(m_source_row.begin(), m_source_row.end(), row) - m_source_row.begin());
}

void OutputShape::scale(std::span<std::uint8_t const, kPictureBytes> picture, std::span<std::uint8_t> out) const
{
    assert(out.size() == pixels());
    auto* row_out = out.data();
    for (int y = 0; y < m_height; ++y, row_out += m_width) {
        // A repeated row is copied from the one above, already widened.
        if (y > 0 && source_row(y) == source_row(y - 1)) {
            std::copy(row_out - m_width, row_out, row_out);
            continue;
        }
        auto const* source = &picture[RowOffset(source_row(y))];
        if (m_column_factor == 1) {
            std::copy(source, source + kWidth, row_out);
            continue;
        }
        auto* at = row_out;
        for (int x = 0; x < kWidth; ++x, at += m_column_factor)
            std::fill(at, at + m_column_factor, source[x]);
    }
}

}
