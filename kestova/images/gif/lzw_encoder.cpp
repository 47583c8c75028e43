/*
 * encode() walks the pixels once and keeps the list of codes that can stand for the run since the
 * last code written. While one of them can be extended, nothing is written; when none can, the
 * first is written, the run plus the next pixel becomes a new code, and judge() decides whether to
 * clear. BitPacker collects the codes in m_codes, which is cut into sub-blocks at the end. The
 * dictionary lives in the object but starts afresh in each call.
 */
#include "kestova/images/gif/lzw_encoder.h"

#include <algorithm>
#include <cassert>

namespace kestova::images::gif {

namespace {

constexpr int kMaxCodeBits = 12;
constexpr std::size_t kMaxSubBlock = 255;
// How many strings of one length a code follows at once; more rarely pay.
constexpr std::size_t kMaxMatches = 8;

// Packs codes of varying width into bytes, least significant bit first.
class BitPacker {
public:
    explicit BitPacker(std::vector<std::uint8_t>& bytes)
        : m_bytes(bytes)
    {
    }
    void put(int code, int width)
    {
        m_bits |= std::uint64_t(code) << m_count;
        m_count += width;
        m_total += width;
        while (m_count >= 8) {
            m_bytes.push_back(static_cast<std::uint8_t>(m_bits));
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    void finish()
    {
        if (m_count > 0)
            m_bytes.push_back(static_cast<std::uint8_t>(m_bits));
        m_bits = 0;
        m_count = 0;
    }
    std::int64_t total_bits() const { return m_total; }

private:
    std::vector<std::uint8_t>& m_bytes;
    std::uint64_t m_bits { 0 };
    int m_count { 0 };
    std::int64_t m_total { 0 };
};

// A code below 4096 and a value below 256 make a 20-bit key, which leaves 12 bits of a slot for
// the string's own code.
std::uint32_t Key(int code, int value) { return static_cast<std::uint32_t>(code) << 8 | static_cast<std::uint32_t>(value); }

}

void LzwEncoder::clear_dictionary() { m_slots.fill(kEmpty); }

void LzwEncoder::encode(std::span<std::uint8_t const> values, std::span<std::uint8_t const> alternatives, int min_code_size,
    std::vector<std::uint8_t>& out)
{
    encode(values, alternatives, min_code_size, out, Policy {});
}

void LzwEncoder::encode(std::span<std::uint8_t const> values, std::span<std::uint8_t const> alternatives, int min_code_size,
    std::vector<std::uint8_t>& out, Policy const& policy)
{
    // The floor leaves the dictionary room to grow before it is cleared: at 8 bits codes start at
    // 258, and a clear_at of 100 is raised to 512.
    int const full = std::clamp(policy.clear_at, 1 << (min_code_size + 1), kMaxCodes);
    assert(!values.empty() && values.size() == alternatives.size());
    assert(min_code_size >= 2 && min_code_size <= 8);
    int const clear = 1 << min_code_size;
    int const end = clear + 1;
    auto* const slots = m_slots.data();
    auto slot_of = [](std::uint32_t key) { return std::size_t { (key * 2'654'435'761u) >> (32 - kSlotBits) }; };
    auto* const has_child = m_has_child.data();
    // The code of string `code` extended by `value`, or -1.
    auto child = [&](int code, int value) {
        // Values 64 apart, such as 3 and 67, share a bit: a clear bit rules the child out, a set
        // one needs the probe.
        if (!(has_child[code] >> (value & 63) & 1))
            return -1;
        std::uint32_t const key = Key(code, value);
        // The probe ends because fewer than 4096 strings are stored in 8192 slots, so an empty one
        // is always met.
        for (std::size_t slot = slot_of(key);; slot = (slot + 1) & (kSlots - 1)) {
            std::uint32_t const entry = slots[slot];
            if (entry == kEmpty)
                return -1;
            if (entry >> 12 == key)
                return static_cast<int>(entry & 0xfff);
        }
    };

    m_codes.clear();
    BitPacker packer(m_codes);
    int width = min_code_size + 1;
    m_most_codes = 0;
    auto restart = [&] {
        m_most_codes = std::max(m_most_codes, m_next);
        // The clear code goes out at the old width, which the decoder still expects; only then
        // does the width drop back.
        packer.put(clear, width);
        clear_dictionary();
        // Only the words of the single values are reset here; grow() zeroes each other one as its
        // code is assigned.
        std::fill(has_child, has_child + clear, 0);
        m_next = clear + 2;
        width = min_code_size + 1;
    };
    // The string `code` followed by `value` becomes the next code, while there is room.
    auto grow = [&](int code, int value) {
        if (m_next == kMaxCodes)
            return;
        std::uint32_t const key = Key(code, value);
        std::size_t slot = slot_of(key);
        while (slots[slot] != kEmpty)
            slot = (slot + 1) & (kSlots - 1);
        slots[slot] = key << 12 | static_cast<std::uint32_t>(m_next);
        has_child[code] |= std::uint64_t { 1 } << (value & 63);
        has_child[m_next++] = 0;
        // The decoder adds each string one code later than this side, so the width rises only once
        // the code just assigned needs it: at 3 bits, assigning 7 keeps 3 and assigning 8 gives 4.
        if (m_next - 1 >= (1 << width) && width < kMaxCodeBits)
            ++width;
    };
    m_next = 0; // what the last encode left is no measure of this one
    restart();

    // A full dictionary is judged every check_pixels pixels by its rate since the last check,
    // against the rate at which it coded the pixels it was built from.
    std::int64_t restart_pixel = 0, restart_bits = packer.total_bits();
    std::int64_t check_pixel = 0, check_bits = 0;
    double fill_rate = 0;
    auto judge = [&](std::size_t next_pixel) {
        auto const pixel = static_cast<std::int64_t>(next_pixel);
        if (m_next < full) {
            fill_rate = double(packer.total_bits() - restart_bits) / double(std::max<std::int64_t>(pixel - restart_pixel, 1));
            check_pixel = pixel;
            check_bits = packer.total_bits();
            return;
        }
        if (full < kMaxCodes) {
            restart(); // a small dictionary: cleared as soon as it fills
            restart_pixel = pixel;
            restart_bits = packer.total_bits();
            return;
        }
        if (pixel - check_pixel < policy.check_pixels)
            return;
        double const rate = double(packer.total_bits() - check_bits) / double(pixel - check_pixel);
        check_pixel = pixel;
        check_bits = packer.total_bits();
        // fill_rate stays as it was just before the dictionary filled. If that was 2 bits a pixel
        // and slack is 1, then 600 bits for 256 pixels, 2.34 each, clear it.
        if (rate > fill_rate * policy.slack) {
            restart();
            restart_pixel = pixel;
            restart_bits = packer.total_bits();
        }
    };

    // Every code of the current string length that the pixels so far can be written as.
    std::array<int, kMaxMatches> buffers[2] {};
    int* matches = buffers[0].data();
    int* longer = buffers[1].data();
    std::size_t match_count = 1;
    matches[0] = alternatives[0];
    for (std::size_t i = 1; i < values.size(); ++i) {
        int const value = values[i];
        int const alternative = alternatives[i];
        std::size_t longer_count = 0;
        for (std::size_t m = 0; m < match_count; ++m) {
            // The alternative goes first, so it is favoured when matches[0] is written. An equal
            // value is not tried again, or the same code would take two places.
            if (int const c = child(matches[m], alternative); c >= 0)
                longer[longer_count++] = c;
            if (value != alternative && longer_count < kMaxMatches)
                if (int const c = child(matches[m], value); c >= 0)
                    longer[longer_count++] = c;
            if (longer_count == kMaxMatches)
                break;
        }
        if (longer_count > 0) {
            std::swap(matches, longer);
            match_count = longer_count;
            continue;
        }
        packer.put(matches[0], width);
        // The decoder takes the last value of a new string from the first of the next code, so the
        // run that starts below must begin with this same alternative.
        grow(matches[0], alternative);
        judge(i);
        matches[0] = alternative;
        match_count = 1;
    }
    packer.put(matches[0], width);
    packer.put(end, width);
    packer.finish();
    m_most_codes = std::max(m_most_codes, m_next);

    out.push_back(static_cast<std::uint8_t>(min_code_size));
    // 600 bytes become sub-blocks of 255, 255 and 90, each after its size; a size of 0 ends them.
    for (std::size_t at = 0; at < m_codes.size(); at += kMaxSubBlock) {
        std::size_t const size = std::min(kMaxSubBlock, m_codes.size() - at);
        out.push_back(static_cast<std::uint8_t>(size));
        out.insert(out.end(), m_codes.begin() + static_cast<std::ptrdiff_t>(at), m_codes.begin() + static_cast<std::ptrdiff_t>(at + size));
    }
    out.push_back(0);
}

}
