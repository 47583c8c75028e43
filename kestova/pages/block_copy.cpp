#include "kestova/pages/block_copy.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "kestova/pages/wide_kernel.h"
#include "kestova/platform/bios.h"

namespace kestova {

namespace {

// Two colours: byte i of the run gets the low byte when i is even. Bytes up to a 32-byte
// boundary go one at a time so that the wide stores after them are aligned (unaligned ones run
// at about two thirds of memset's speed); then the word in phase with that boundary goes into
// fixed-size chunks of words, which the compiler vectorises. Built for AVX2 as well as the
// baseline, whose 16-byte stores fall behind memset.
KESTOVA_WIDE_KERNEL void FillPattern(std::uint8_t* bytes, std::size_t size, std::uint8_t low, std::uint8_t high)
{
    constexpr std::size_t kAlign = 32;
    auto const misalignment = reinterpret_cast<std::uintptr_t>(bytes) % kAlign;
    std::size_t const head = std::min(size, misalignment == 0 ? 0 : kAlign - misalignment);
    for (std::size_t i = 0; i < head; ++i)
        bytes[i] = (i % 2) ? high : low;
    bytes += head;
    size -= head;
    if (head % 2 != 0)
        std::swap(low, high);

    std::uint16_t const word = static_cast<std::uint16_t>(low | (high << 8));
    constexpr std::size_t kChunkWords = 32;
    std::size_t const words = size / kWordBytes;
    std::size_t i = 0;
    for (; i + kChunkWords <= words; i += kChunkWords) {
        for (std::size_t j = 0; j < kChunkWords; ++j)
            std::memcpy(bytes + (i + j) * kWordBytes, &word, kWordBytes);
    }
    for (; i < words; ++i)
        std::memcpy(bytes + i * kWordBytes, &word, kWordBytes);
    if (size % kWordBytes != 0)
        bytes[size - 1] = low;
}

}

void FillWords(ByteLocation const& at, std::uint16_t const& value, std::uint16_t const& count)
{
    auto run = at.run(std::size_t { count } * kWordBytes);
    if (run.empty())
        return;
    auto const low = static_cast<std::uint8_t>(value & 0xFF);
    auto const high = static_cast<std::uint8_t>(value >> 8);
    if (low == high) {
        std::memset(run.data(), low, run.size());
        return;
    }
    FillPattern(run.data(), run.size(), low, high);
}

void CopyWords(ConstByteLocation const& from, ByteLocation const& to, std::uint16_t const& count)
{
    std::size_t bytes = std::size_t { count } * kWordBytes;
    // A run cut by the end of either buffer stops at the last whole word that fits both.
    bytes = std::min({ bytes, from.available() & ~std::size_t { 1 }, to.available() & ~std::size_t { 1 } });
    if (bytes == 0)
        return;
    auto const* source = from.buffer.data() + from.offset;
    auto* destination = to.buffer.data() + to.offset;
    bool const overlaps = source < destination + bytes && destination < source + bytes;
    if (!overlaps || destination <= source) {
        // Ascending order reads each source word before it could be overwritten.
        std::memmove(destination, source, bytes);
        return;
    }
    // Overlapping with the destination above the source: an ascending word copy repeats the
    // leading words, which memmove would not.
    // Each word is read whole before it is stored, as a 16-bit move does: at an odd distance
    // its second byte is the destination's first.
    for (std::size_t i = 0; i < bytes; i += kWordBytes) {
        std::uint8_t const low = source[i], high = source[i + 1];
        destination[i] = low;
        destination[i + 1] = high;
    }
}

void PageToScreen(Page const& page) { std::memcpy(platform::Screen().data(), page.data(), kPictureBytes); }

void ScreenToPage(Page& page) { std::memcpy(page.data(), platform::Screen().data(), kPictureBytes); }

void ClearPage(Page& page) { std::memset(page.data(), 0, kPictureBytes); }

}
