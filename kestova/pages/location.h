// A byte location: a buffer and a byte offset into it, where a routine takes an address in
// memory. Because the buffer's bounds travel with the offset, a run that would leave
// its buffer is cut at the buffer's end instead of becoming a stray read or write.
#pragma once

#include "kestova/platform/language_standard.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "kestova/pages/geometry.h"

namespace kestova {

struct ByteLocation {
    std::span<std::uint8_t> buffer;
    std::size_t offset = 0;

    // Bytes from the location to the end of the buffer; 0 when the offset is past the end.
    std::size_t available() const { return offset < buffer.size() ? buffer.size() - offset : 0; }
    // The run of up to `count` bytes that starts here, cut at the buffer's end.
    std::span<std::uint8_t> run(std::size_t count) const
    {
        return buffer.subspan(std::min(offset, buffer.size()), std::min(count, available()));
    }
};

struct ConstByteLocation {
    std::span<const std::uint8_t> buffer;
    std::size_t offset = 0;

    ConstByteLocation() = default;
    ConstByteLocation(std::span<const std::uint8_t> b, std::size_t o = 0)
        : buffer(b)
        , offset(o)
    {
    }
    ConstByteLocation(ByteLocation const& at)
        : buffer(at.buffer)
        , offset(at.offset)
    {
    }

    std::size_t available() const { return offset < buffer.size() ? buffer.size() - offset : 0; }
    std::span<const std::uint8_t> run(std::size_t count) const
    {
        return buffer.subspan(std::min(offset, buffer.size()), std::min(count, available()));
    }
};

// The bytes of an image array (a vector of 16-bit words), low byte of word 0 first.
inline std::span<std::uint8_t> BytesOf(std::vector<std::uint16_t>& words)
{
    return { reinterpret_cast<std::uint8_t*>(words.data()), words.size() * kWordBytes };
}
inline std::span<const std::uint8_t> BytesOf(std::vector<std::uint16_t> const& words)
{
    return { reinterpret_cast<std::uint8_t const*>(words.data()), words.size() * kWordBytes };
}

inline ByteLocation StartOf(Page& page) { return { page, 0 }; }
inline ConstByteLocation StartOf(Page const& page) { return { page, 0 }; }

}
