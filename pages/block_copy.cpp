#include "pages/block_copy.h"

#include <cstring>

#include "platform/bios.h"

namespace kestova {

namespace {

// Two colours: the word, low byte first, into every whole word of the run, in fixed-size
// chunks that the compiler vectorises; an odd last byte (a run cut by its buffer) gets the low
// byte. Built for AVX2 as well as the baseline, whose 16-byte stores reach only about two
// thirds of memset's speed.
[[gnu::target_clones("avx2", "default")]] void FillPattern(std::uint8_t* bytes, std::size_t size, std::uint16_t word)
{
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
        bytes[size - 1] = static_cast<std::uint8_t>(word & 0xFF);
}

}

void FillWords(ByteLocation const& at, std::uint16_t const& value, std::uint16_t const& count)
{
    auto run = at.run(std::size_t { count } * kWordBytes);
    auto const low = static_cast<std::uint8_t>(value & 0xFF);
    auto const high = static_cast<std::uint8_t>(value >> 8);
    if (low == high) {
        std::memset(run.data(), low, run.size());
        return;
    }
    FillPattern(run.data(), run.size(), value);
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
    for (std::size_t i = 0; i < bytes; i += kWordBytes) {
        destination[i] = source[i];
        destination[i + 1] = source[i + 1];
    }
}

void PageToScreen(Page const& page) { std::memcpy(platform::Screen().data(), page.data(), kPictureBytes); }

void ScreenToPage(Page& page) { std::memcpy(page.data(), platform::Screen().data(), kPictureBytes); }

void ClearPage(Page& page) { std::memset(page.data(), 0, kPictureBytes); }

}
