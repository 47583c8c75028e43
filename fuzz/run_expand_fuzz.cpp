// RunExpand over an arbitrary stream, count and destination, checked against a plain model:
// the destination holds exactly what an unbounded expansion puts inside it, and nothing
// outside the destination buffer or before its offset changes.
// Input: count (2 bytes), destination size (2 bytes), destination offset (1 byte), stream.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "kestova/files/run_expand.h"

namespace {

constexpr std::uint8_t kCanary = 0xA5;

// Item by item, as the code is defined; reads never pass the stream's end.
std::vector<std::uint8_t> model(std::vector<std::uint8_t> const& stream, std::size_t count, std::vector<std::uint8_t> out, std::size_t offset)
{
    std::size_t at = 0;
    std::size_t p = 0;
    while (at < count && p < stream.size()) {
        std::uint8_t const b = stream[p];
        std::size_t length = 1;
        if (p + 1 < stream.size() && stream[p + 1] == b) {
            if (p + 2 >= stream.size())
                break;
            length = stream[p + 2];
            p += 3;
        } else {
            p += 1;
        }
        if (at + length > count)
            break;
        for (std::size_t i = 0; i < length; ++i)
            if (offset + at + i < out.size())
                out[offset + at + i] = b;
        at += length;
    }
    return out;
}

}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (size < 5)
        return 0;
    std::uint16_t const count = static_cast<std::uint16_t>(data[0] | data[1] << 8);
    std::size_t const buffer_size = static_cast<std::size_t>(data[2] | data[3] << 8);
    std::size_t const offset = data[4];
    std::vector<std::uint8_t> const stream(data + 5, data + size);

    std::vector<std::uint8_t> out(buffer_size, kCanary);
    auto const expected = model(stream, count, out, offset);
    kestova::RunExpand(kestova::ConstByteLocation { stream }, kestova::ByteLocation { out, offset }, count);
    if (out != expected)
        std::abort();
    return 0;
}
