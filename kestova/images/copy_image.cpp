#include "kestova/images/copy_image.h"

#include <algorithm>

namespace kestova {

ImageBlockBytes CopyImageBlock(ConstByteLocation const& picture, int x, int y, int width, int height)
{
    // Cut to the picture once, in 64 bits so that no sum of ints overflows.
    long long const left = std::max<long long>(x, 0);
    long long const top = std::max<long long>(y, 0);
    long long const right = std::min<long long>(static_cast<long long>(x) + std::max(width, 0), kWidth);
    long long const bottom = std::min<long long>(static_cast<long long>(y) + std::max(height, 0), kHeight);
    bool const empty = right <= left || bottom <= top;
    int const shown_w = empty ? 0 : static_cast<int>(right - left);
    int const h = empty ? 0 : static_cast<int>(bottom - top);

    auto const bits = static_cast<unsigned>(shown_w) * 8u;
    ImageBlockBytes block(kImageHeaderBytes + static_cast<std::size_t>(shown_w) * static_cast<std::size_t>(h), 0);
    block[0] = static_cast<std::uint8_t>(bits);
    block[1] = static_cast<std::uint8_t>(bits >> 8);
    block[2] = static_cast<std::uint8_t>(h);
    block[3] = static_cast<std::uint8_t>(h >> 8);
    // The rows are inside the picture from here on; a short buffer gives what it holds.
    for (int row = 0; row < h; ++row) {
        auto const from = picture.offset + PixelOffset(static_cast<int>(left), static_cast<int>(top) + row);
        auto const run = ConstByteLocation { picture.buffer, from }.run(static_cast<std::size_t>(shown_w));
        std::copy(run.begin(), run.end(), block.begin() + static_cast<std::ptrdiff_t>(kImageHeaderBytes + static_cast<std::size_t>(row) * static_cast<std::size_t>(shown_w)));
    }
    return block;
}

}
