#include "kestova/pages/image_block.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "kestova/pages/geometry.h"
#include "kestova/pages/wide_kernel.h"

namespace kestova {

namespace {

std::uint16_t ReadWord(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

// Rows of `width` bytes that lie wholly in `bytes_available`, at most `height`.
std::size_t WholeRows(std::size_t bytes_available, std::size_t width, std::size_t height)
{
    return width == 0 ? 0 : std::min(height, bytes_available / width);
}

bool Overlaps(std::uint8_t const* a, std::size_t a_size, std::uint8_t const* b, std::size_t b_size)
{
    std::less<std::uint8_t const*> below;
    return below(a, b + b_size) && below(b, a + a_size);
}

// The cut of a put, in pixels: which block columns and rows land where in the frame.
struct Cut {
    std::size_t block_column = 0;
    std::size_t block_row = 0;
    std::size_t frame_column = 0;
    std::size_t frame_row = 0;
    std::size_t columns = 0; // run length of every drawn row
    std::size_t rows = 0;
};

// One axis of the cut: a block of `length` at signed `position` on an axis of `extent`.
// Returns false when nothing of the block falls on the axis.
bool CutAxis(int position, int length, int extent, std::size_t& block_start, std::size_t& frame_start, std::size_t& run)
{
    int const first = std::max(position, 0);
    int const end = std::min(position + length, extent);
    if (first >= end)
        return false;
    block_start = static_cast<std::size_t>(first - position);
    frame_start = static_cast<std::size_t>(first);
    run = static_cast<std::size_t>(end - first);
    return true;
}

// The kernels: `rows` rows of `columns` pixels, known to lie inside both the block's and the
// frame's buffers (the caller has clipped). `rule` gives the new frame pixel from the block
// pixel and the old frame pixel. Each frame pixel of the cut is stored once, changed or not:
// branch-free loops in fixed-size chunks, which the compiler vectorises.
constexpr std::size_t kChunkBytes = 32;

struct Rows {
    std::uint8_t const* source;
    std::size_t source_stride; // the block's width
    std::uint8_t* target;      // frame rows are kRowBytes apart
    std::size_t columns;
    std::size_t rows;
};

template <typename Rule>
[[gnu::always_inline]] inline void PutRows(std::uint8_t const* __restrict source, std::uint8_t* __restrict target, Rows const& cut, Rule rule)
{
    for (std::size_t r = 0; r < cut.rows; ++r, source += cut.source_stride, target += kRowBytes) {
        std::size_t i = 0;
        for (; i + kChunkBytes <= cut.columns; i += kChunkBytes) {
            for (std::size_t j = 0; j < kChunkBytes; ++j)
                target[i + j] = rule(source[i + j], target[i + j]);
        }
        for (; i < cut.columns; ++i)
            target[i] = rule(source[i], target[i]);
    }
}

// Block and frame in the same memory: the pixel-by-pixel walk, in order, as the rule reads.
template <typename Rule>
void PutRowsInOrder(Rows const& cut, Rule rule)
{
    std::uint8_t const* source = cut.source;
    std::uint8_t* target = cut.target;
    for (std::size_t r = 0; r < cut.rows; ++r, source += cut.source_stride, target += kRowBytes) {
        for (std::size_t i = 0; i < cut.columns; ++i)
            target[i] = rule(source[i], target[i]);
    }
}

std::uint8_t TransparentRule(std::uint8_t pixel, std::uint8_t under) { return pixel != 0 ? pixel : under; }
std::uint8_t BehindRule(std::uint8_t pixel, std::uint8_t under) { return under == 0 ? pixel : under; }

// Built for AVX2 as well as the baseline, chosen when the program loads: the baseline's
// 16-byte vectors fall far behind the C library's memcpy.
KESTOVA_WIDE_KERNEL void TransparentRows(Rows const& cut) { PutRows(cut.source, cut.target, cut, TransparentRule); }
KESTOVA_WIDE_KERNEL void BehindRows(Rows const& cut) { PutRows(cut.source, cut.target, cut, BehindRule); }

enum class Mask { Transparent, Behind };

void Put(ConstByteLocation const& block, ByteLocation const& frame, std::int16_t x, std::int16_t y, Mask mask)
{
    // The cut is settled here, once; the kernels then touch only pixels inside it.
    ImageSize const size = ReadImageSize(block);
    auto const width = static_cast<std::size_t>(size.width);
    std::size_t const pixels_available = block.available() > kImageHeaderBytes ? block.available() - kImageHeaderBytes : 0;
    auto const block_rows = static_cast<int>(WholeRows(pixels_available, width, static_cast<std::size_t>(size.height)));
    auto const frame_rows = static_cast<int>(WholeRows(frame.available(), kRowBytes, kHeight));

    Cut cut;
    if (!CutAxis(x, size.width, kWidth, cut.block_column, cut.frame_column, cut.columns))
        return;
    if (!CutAxis(y, block_rows, frame_rows, cut.block_row, cut.frame_row, cut.rows))
        return;

    std::uint8_t const* pixels = block.buffer.data() + block.offset + kImageHeaderBytes;
    std::uint8_t* picture = frame.buffer.data() + frame.offset;
    Rows const rows {
        pixels + cut.block_row * width + cut.block_column,
        width,
        picture + RowOffset(static_cast<int>(cut.frame_row)) + cut.frame_column,
        cut.columns,
        cut.rows,
    };
    if (Overlaps(pixels, static_cast<std::size_t>(block_rows) * width, picture, static_cast<std::size_t>(frame_rows) * kRowBytes))
        PutRowsInOrder(rows, mask == Mask::Transparent ? TransparentRule : BehindRule);
    else if (mask == Mask::Transparent)
        TransparentRows(rows);
    else
        BehindRows(rows);
}

}

ImageSize ReadImageSize(ConstByteLocation const& block)
{
    if (block.available() < kImageHeaderBytes)
        return {};
    auto header = block.run(kImageHeaderBytes);
    return { ReadWord(header, 0) >> 3, ReadWord(header, 2) };
}

void MirrorImage(ConstByteLocation const& source, ByteLocation const& destination)
{
    if (source.available() < kImageHeaderBytes || destination.available() < kImageHeaderBytes)
        return;
    // memmove and the index walk below keep an overlapping call (a misuse) inside both buffers.
    std::memmove(destination.buffer.data() + destination.offset, source.buffer.data() + source.offset, kImageHeaderBytes);

    ImageSize const size = ReadImageSize(source);
    auto const width = static_cast<std::size_t>(size.width);
    auto rows = static_cast<std::size_t>(size.height);
    rows = WholeRows(source.available() - kImageHeaderBytes, width, rows);
    rows = WholeRows(destination.available() - kImageHeaderBytes, width, rows);

    std::uint8_t const* from = source.buffer.data() + source.offset + kImageHeaderBytes;
    std::uint8_t* to = destination.buffer.data() + destination.offset + kImageHeaderBytes;
    for (std::size_t r = 0; r < rows; ++r, from += width, to += width) {
        for (std::size_t i = 0; i < width; ++i)
            to[width - 1 - i] = from[i];
    }
}

void PutTransparent(ConstByteLocation const& block, ByteLocation const& frame, std::int16_t const& x, std::int16_t const& y)
{
    Put(block, frame, x, y, Mask::Transparent);
}

void PutBehind(ConstByteLocation const& block, ByteLocation const& frame, std::int16_t const& x, std::int16_t const& y)
{
    Put(block, frame, x, y, Mask::Behind);
}

}
