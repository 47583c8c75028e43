// The wide kernels of CrtLook (platform/presenting/crt_look_p.h), for x86-64 only; each is built for its own
// instruction set and called only when the processor has it.
//
// Both blends are byte multiply-adds: the two words to blend are interleaved byte by byte, and
// one multiply-add of unsigned bytes by signed ones gives a * wa + b * wb for every byte at once
// (at most 255 * 128, so it never saturates). The weights are in 128ths for that reason.
#include "kestova/platform/presenting/crt_look_p.h"

#if defined(__x86_64__)

#include <immintrin.h>

#include <algorithm>
#include <cstdint>

namespace kestova::platform::crt_p {

namespace {

// The words of source_row at columns[x] to columns[x + 7], each loaded straight into its place
// (as in IndexedToArgb's AVX2 kernel).
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i Gather(std::uint32_t const* source_row, std::uint32_t const* columns)
{
    __m128i low = _mm_cvtsi32_si128(static_cast<int>(source_row[columns[0]]));
    low = _mm_insert_epi32(low, static_cast<int>(source_row[columns[1]]), 1);
    low = _mm_insert_epi32(low, static_cast<int>(source_row[columns[2]]), 2);
    low = _mm_insert_epi32(low, static_cast<int>(source_row[columns[3]]), 3);
    __m128i high = _mm_cvtsi32_si128(static_cast<int>(source_row[columns[4]]));
    high = _mm_insert_epi32(high, static_cast<int>(source_row[columns[5]]), 1);
    high = _mm_insert_epi32(high, static_cast<int>(source_row[columns[6]]), 2);
    high = _mm_insert_epi32(high, static_cast<int>(source_row[columns[7]]), 3);
    return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}

// Spreads a row across the width: the eight words of output columns x to x + 7. Upscaled by 1.5
// or more, the picture columns they read lie within 8 words from the first one's left
// neighbour: one load and a permute fetch them all; otherwise each is loaded on its own.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i SpreadEight(Passes const& p, std::uint32_t const* source_row, std::size_t x)
{
    int const first = std::clamp(static_cast<int>(p.nearest[x]) - 1, 0, kWidth - 8);
    __m256i const base = _mm256_set1_epi32(first);
    __m256i const nearest = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<__m256i const*>(p.nearest + x)), base);
    __m256i const neighbour = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<__m256i const*>(p.neighbour + x)), base);
    // Unsigned: a column left of `first` wraps round to a large number.
    __m256i const beyond = _mm256_cmpgt_epi32(_mm256_xor_si256(_mm256_or_si256(nearest, neighbour), _mm256_set1_epi32(INT32_MIN)),
        _mm256_set1_epi32(INT32_MIN + 7));
    __m256i a, b;
    if (_mm256_testz_si256(beyond, beyond)) {
        __m256i const words = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(source_row + first));
        a = _mm256_permutevar8x32_epi32(words, nearest);
        b = _mm256_permutevar8x32_epi32(words, neighbour);
    } else {
        a = Gather(source_row, p.nearest + x);
        b = Gather(source_row, p.neighbour + x);
    }
    // Interleaved within 16-byte lanes: the low halves hold columns x, x + 1 | x + 4, x + 5, the
    // high ones x + 2, x + 3 | x + 6, x + 7; their weights are loaded in that order.
    auto const* weights = reinterpret_cast<__m128i const*>(p.column_weights + 8 * x);
    __m256i const low_weights = _mm256_loadu2_m128i(weights + 2, weights);
    __m256i const high_weights = _mm256_loadu2_m128i(weights + 3, weights + 1);
    __m256i const round = _mm256_set1_epi16(64);
    __m256i const low = _mm256_srli_epi16(_mm256_add_epi16(_mm256_maddubs_epi16(_mm256_unpacklo_epi8(a, b), low_weights), round), 7);
    __m256i const high = _mm256_srli_epi16(_mm256_add_epi16(_mm256_maddubs_epi16(_mm256_unpackhi_epi8(a, b), high_weights), round), 7);
    return _mm256_packus_epi16(low, high);
}

[[gnu::target("avx2")]] void SpreadRows(Passes const& p)
{
    auto const width = static_cast<std::size_t>(p.width);
    for (std::size_t i = 0; i < p.rows_used_count; ++i) {
        std::size_t const y = p.rows_used[i];
        std::uint32_t const* source_row = p.source + y * kRowBytes;
        std::uint32_t* line = p.lines + y * width;
        std::size_t x = 0;
        for (; x + 8 <= width; x += 8)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(line + x), SpreadEight(p, source_row, x));
        for (; x < width; ++x)
            line[x] = SpreadPixel(p, source_row, x);
    }
}

// The weights of an output row for every interleaved byte pair.
inline std::int16_t RowWeights(CrtLook::Row const& row) { return static_cast<std::int16_t>(row.upper_weight | row.lower_weight << 8); }

}

[[gnu::target("avx2")]] void PassesAvx2(Passes const& p)
{
    SpreadRows(p);
    auto const width = static_cast<std::size_t>(p.width);
    __m256i const round = _mm256_set1_epi16(64);
    __m256i const alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    for (int y = 0; y < p.height; ++y) {
        CrtLook::Row const& row = p.rows[y];
        std::uint32_t const* upper = p.lines + row.upper * width;
        std::uint32_t const* lower = p.lines + row.lower * width;
        std::uint32_t* out = p.out + static_cast<std::size_t>(y) * p.pitch_words;
        __m256i const weights = _mm256_set1_epi16(RowWeights(row));
        std::size_t x = 0;
        for (; x + 8 <= width; x += 8) {
            __m256i const a = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(upper + x));
            __m256i const b = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(lower + x));
            __m256i const low = _mm256_srli_epi16(_mm256_add_epi16(_mm256_maddubs_epi16(_mm256_unpacklo_epi8(a, b), weights), round), 7);
            __m256i const high = _mm256_srli_epi16(_mm256_add_epi16(_mm256_maddubs_epi16(_mm256_unpackhi_epi8(a, b), weights), round), 7);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_or_si256(_mm256_packus_epi16(low, high), alpha));
        }
        for (; x < width; ++x)
            out[x] = BlendPixel(upper[x], lower[x], row);
    }
}

namespace {

// Spreads rows 16 output columns at a time. Upscaled, the picture columns that 16 output columns
// read lie within 32 words from the first one's left neighbour: two loads and a permute of two
// registers fetch them all. Blocks of a narrower output (reading further) take the AVX2 way.
[[gnu::target("avx2,avx512f,avx512bw")]] void SpreadRowsAvx512(Passes const& p)
{
    auto const width = static_cast<std::size_t>(p.width);
    __m512i const round = _mm512_set1_epi16(64);
    __m512i const reach = _mm512_set1_epi32(32);
    for (std::size_t i = 0; i < p.rows_used_count; ++i) {
        std::size_t const y = p.rows_used[i];
        std::uint32_t const* source_row = p.source + y * kRowBytes;
        std::uint32_t* line = p.lines + y * width;
        std::size_t x = 0;
        for (; x + 16 <= width; x += 16) {
            int const first = std::clamp(static_cast<int>(p.nearest[x]) - 1, 0, kWidth - 32);
            __m512i const base = _mm512_set1_epi32(first);
            __m512i const nearest = _mm512_sub_epi32(_mm512_loadu_si512(p.nearest + x), base);
            __m512i const neighbour = _mm512_sub_epi32(_mm512_loadu_si512(p.neighbour + x), base);
            if (_mm512_cmpge_epu32_mask(_mm512_or_si512(nearest, neighbour), reach) != 0) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(line + x), SpreadEight(p, source_row, x));
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(line + x + 8), SpreadEight(p, source_row, x + 8));
                continue;
            }
            __m512i const low_words = _mm512_loadu_si512(source_row + first);
            __m512i const high_words = _mm512_loadu_si512(source_row + first + 16);
            __m512i const a = _mm512_permutex2var_epi32(low_words, nearest, high_words);
            __m512i const b = _mm512_permutex2var_epi32(low_words, neighbour, high_words);
            // Interleaved within 16-byte lanes, lane k holds columns 4 k, 4 k + 1 in its low
            // half and 4 k + 2, 4 k + 3 in its high one: the weights' 16-byte quarters 0, 2, 4, 6
            // and 1, 3, 5, 7. (Through the zero-masked shuffle, whose plain form starts from an
            // undefined register that GCC 12 warns about.)
            __m512i const weights_first = _mm512_loadu_si512(p.column_weights + 8 * x);
            __m512i const weights_second = _mm512_loadu_si512(p.column_weights + 8 * x + 64);
            __m512i const low_weights = _mm512_maskz_shuffle_i64x2(0xFF, weights_first, weights_second, 0x88);
            __m512i const high_weights = _mm512_maskz_shuffle_i64x2(0xFF, weights_first, weights_second, 0xDD);
            __m512i const low = _mm512_srli_epi16(_mm512_add_epi16(_mm512_maddubs_epi16(_mm512_unpacklo_epi8(a, b), low_weights), round), 7);
            __m512i const high = _mm512_srli_epi16(_mm512_add_epi16(_mm512_maddubs_epi16(_mm512_unpackhi_epi8(a, b), high_weights), round), 7);
            _mm512_storeu_si512(line + x, _mm512_packus_epi16(low, high));
        }
        for (; x + 8 <= width; x += 8)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(line + x), SpreadEight(p, source_row, x));
        for (; x < width; ++x)
            line[x] = SpreadPixel(p, source_row, x);
    }
}

}

// The output rows, most of the work, 16 words at a time.
[[gnu::target("avx2,avx512f,avx512bw")]] void PassesAvx512(Passes const& p)
{
    SpreadRowsAvx512(p);
    auto const width = static_cast<std::size_t>(p.width);
    __m512i const round = _mm512_set1_epi16(64);
    __m512i const alpha = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
    for (int y = 0; y < p.height; ++y) {
        CrtLook::Row const& row = p.rows[y];
        std::uint32_t const* upper = p.lines + row.upper * width;
        std::uint32_t const* lower = p.lines + row.lower * width;
        std::uint32_t* out = p.out + static_cast<std::size_t>(y) * p.pitch_words;
        __m512i const weights = _mm512_set1_epi16(RowWeights(row));
        std::size_t x = 0;
        for (; x + 16 <= width; x += 16) {
            __m512i const a = _mm512_loadu_si512(upper + x);
            __m512i const b = _mm512_loadu_si512(lower + x);
            __m512i const low = _mm512_srli_epi16(_mm512_add_epi16(_mm512_maddubs_epi16(_mm512_unpacklo_epi8(a, b), weights), round), 7);
            __m512i const high = _mm512_srli_epi16(_mm512_add_epi16(_mm512_maddubs_epi16(_mm512_unpackhi_epi8(a, b), weights), round), 7);
            _mm512_storeu_si512(out + x, _mm512_or_si512(_mm512_packus_epi16(low, high), alpha));
        }
        for (; x < width; ++x)
            out[x] = BlendPixel(upper[x], lower[x], row);
    }
}

}

#endif
