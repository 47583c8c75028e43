// The LZW coding of GIF image data, for pixels that may each be written one of two ways.
//
// A pixel comes with its value and an alternative that shows the same: the transparent index
// where the frame leaves the pixel as it was, or the value itself when there is no choice. Each
// code starts with the alternative of its first pixel and then follows every way of writing the
// pixels after it that the dictionary holds, so it covers the longest run the choices allow. A
// full dictionary is kept while it codes no worse than it did while it was built, then cleared,
// or a smaller one is cleared as soon as it fills (see Policy).
#pragma once

#include "kestova/platform/language_standard.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace kestova::images::gif {

class LzwEncoder {
public:
    // When the dictionary is cleared. Which codes a picture best is found by trying.
    struct Policy {
        int clear_at = 4096;             // below 4096: cleared as soon as it holds this many codes
        std::int64_t check_pixels = 256; // a full dictionary is judged over this many pixels
        double slack = 1.0;              // and cleared when it codes worse than this times its rate while built
    };

    // Appends to `out` the image data of a GIF frame: the minimum code size byte, the codes in
    // sub-blocks of at most 255 bytes, the block terminator. `values` and `alternatives` have
    // the same length (>= 1) and hold values below 2^min_code_size; 2 <= min_code_size <= 8.
    void encode(std::span<std::uint8_t const> values, std::span<std::uint8_t const> alternatives, int min_code_size,
        std::vector<std::uint8_t>& out, Policy const& policy);
    void encode(std::span<std::uint8_t const> values, std::span<std::uint8_t const> alternatives, int min_code_size,
        std::vector<std::uint8_t>& out);
    // The most codes the dictionary held during the last encode: a policy that clears it only
    // past that would code the same.
    int most_codes() const { return m_most_codes; }

private:
    static constexpr int kMaxCodes = 4096;
    // The dictionary: each string as (code of the string without its last value, last value)
    // in an open-addressed hash table, small enough to stay in the nearest cache.
    static constexpr std::size_t kSlotBits = 13;
    static constexpr std::size_t kSlots = std::size_t { 1 } << kSlotBits;
    static constexpr std::uint32_t kEmpty = 0xffff'ffff;

    void clear_dictionary();

    std::array<std::uint32_t, kSlots> m_slots {}; // key << 12 | code
    // Bit v % 64 of a code's word is set when the code has a child of value v: most lookups
    // that find nothing stop there.
    std::array<std::uint64_t, kMaxCodes> m_has_child {};
    int m_next { 0 }; // the next code to assign
    int m_most_codes { 0 };
    std::vector<std::uint8_t> m_codes;
};

}
