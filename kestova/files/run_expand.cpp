#include "kestova/files/run_expand.h"

#include <algorithm>

namespace kestova {

void ExpandRuns(std::span<std::uint8_t const> stream, std::span<std::uint8_t> out, std::size_t count)
{
    // Output positions run up to `count`; writes are cut at the end of `out`, so the bytes
    // inside `out` are exactly those that an unbounded destination would hold there.
    std::size_t const writable = std::min(count, out.size());
    std::size_t at = 0;
    std::size_t p = 0;
    while (at < writable && p < stream.size()) {
        std::uint8_t const b = stream[p];
        std::size_t length = 1;
        // Past the stream's end there is nothing equal to b: a last byte is a literal.
        if (p + 1 < stream.size() && stream[p + 1] == b) {
            if (p + 2 >= stream.size())
                break; // a run without its count byte
            length = stream[p + 2];
            p += 3;
        } else {
            p += 1;
        }
        if (length > count - at)
            break; // the item does not fit: none of it is written
        std::size_t const fill = std::min(length, writable - at);
        std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(at), fill, b);
        at += length;
    }
}

void RunExpand(ConstByteLocation const& source, ByteLocation const& destination, std::uint16_t const& count)
{
    auto const stream = source.run(source.available());
    auto const out = destination.run(destination.available());
    ExpandRuns(stream, out, count);
}

}
