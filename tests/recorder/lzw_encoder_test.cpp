// The LZW coder on made-up pixels, read back by giflib's decoder: every pixel comes back as
// its value or its alternative, across code widths, dictionary fills and clears, and runs.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

#include "programs/showcase-record/gif_parts.h"

namespace kestova::recorder {
namespace {

struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> values, alternatives;
};

struct Reader {
    std::vector<std::uint8_t> const& bytes;
    std::size_t at = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* out, int size)
{
    auto* reader = static_cast<Reader*>(gif->UserData);
    auto const n = std::min(static_cast<std::size_t>(size), reader->bytes.size() - reader->at);
    std::memcpy(out, reader->bytes.data() + reader->at, n);
    reader->at += n;
    return static_cast<int>(n);
}

// One frame of `pixels` coded by LzwEncoder, in a GIF of its own, decoded by giflib.
std::vector<std::uint8_t> RoundTrip(Pixels const& pixels, int min_code_size, std::size_t* coded_bytes = nullptr,
    LzwEncoder::Policy const& policy = LzwEncoder::Policy {})
{
    std::vector<std::uint8_t> file = { 'G', 'I', 'F', '8', '9', 'a' };
    auto u16 = [&](int v) { file.push_back(static_cast<std::uint8_t>(v & 0xff)), file.push_back(static_cast<std::uint8_t>(v >> 8)); };
    u16(pixels.width);
    u16(pixels.height);
    file.insert(file.end(), { 0xf7, 0, 0 });
    for (int i = 0; i < 256; ++i)
        file.insert(file.end(), { static_cast<std::uint8_t>(i), 0, 0 });
    file.push_back(0x2c);
    u16(0), u16(0), u16(pixels.width), u16(pixels.height);
    file.push_back(0);
    std::size_t const before = file.size();
    LzwEncoder encoder;
    encoder.encode(pixels.values, pixels.alternatives, min_code_size, file, policy);
    if (coded_bytes)
        *coded_bytes = file.size() - before;
    file.push_back(0x3b);

    Reader reader { file };
    int code = 0;
    GifFileType* gif = DGifOpen(&reader, ReadFromMemory, &code);
    if (!gif) {
        ADD_FAILURE() << GifErrorString(code);
        return {};
    }
    std::vector<std::uint8_t> decoded;
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount == 1)
        decoded.assign(gif->SavedImages[0].RasterBits, gif->SavedImages[0].RasterBits + pixels.values.size());
    else
        ADD_FAILURE() << "giflib cannot decode the frame: " << GifErrorString(gif->Error);
    DGifCloseFile(gif, &code);
    return decoded;
}

struct Case {
    char const* name;
    int min_code_size;
    std::function<Pixels()> make;
    LzwEncoder::Policy policy {};
};

[[maybe_unused]] void PrintTo(Case const& c, std::ostream* os) { *os << c.name; }

Pixels Make(int width, int height, std::function<std::uint8_t(int)> value, std::function<std::uint8_t(int, std::uint8_t)> alternative)
{
    Pixels p { width, height, {}, {} };
    for (int i = 0; i < width * height; ++i) {
        p.values.push_back(value(i));
        p.alternatives.push_back(alternative(i, p.values.back()));
    }
    return p;
}

auto const Same = [](int, std::uint8_t v) { return v; };

std::uint8_t Noise(int i, int bits)
{
    std::uint32_t x = static_cast<std::uint32_t>(i) * 2'654'435'761u;
    x ^= x >> 15;
    x *= 2'246'822'519u;
    x ^= x >> 13;
    return static_cast<std::uint8_t>(x & ((1u << bits) - 1));
}

class LzwCases : public ::testing::TestWithParam<Case> { };

TEST_P(LzwCases, EveryPixelComesBackAsOneOfItsWays)
{
    Pixels const pixels = GetParam().make();
    std::vector<std::uint8_t> const decoded = RoundTrip(pixels, GetParam().min_code_size, nullptr, GetParam().policy);
    ASSERT_EQ(decoded.size(), pixels.values.size());
    for (std::size_t i = 0; i < decoded.size(); ++i)
        ASSERT_TRUE(decoded[i] == pixels.values[i] || decoded[i] == pixels.alternatives[i])
            << "pixel " << i << ": " << int(decoded[i]) << ", not " << int(pixels.values[i]) << " or " << int(pixels.alternatives[i]);
}

INSTANTIATE_TEST_SUITE_P(Pixels, LzwCases,
    ::testing::Values(
        Case { "OnePixel", 8, [] { return Make(1, 1, [](int) { return std::uint8_t { 200 }; }, Same); } },
        // Noise fills the dictionary again and again: every width, every clear.
        Case { "NoiseOf8Bits", 8, [] { return Make(320, 200, [](int i) { return Noise(i, 8); }, Same); } },
        Case { "NoiseOf2Bits", 2, [] { return Make(320, 200, [](int i) { return Noise(i, 2); }, Same); } },
        Case { "NoiseOf5Bits", 5, [] { return Make(320, 200, [](int i) { return Noise(i, 5); }, Same); } },
        // Small dictionaries cleared as soon as they fill, at a width's last code and the least
        // a code size allows; full ones judged over a short stretch.
        Case { "NoiseOf8BitsSmallDictionary", 8, [] { return Make(320, 200, [](int i) { return Noise(i, 8); }, Same); }, { 1024, 0, 1.0 } },
        Case { "NoiseOf2BitsSmallestDictionary", 2, [] { return Make(320, 200, [](int i) { return Noise(i, 2); }, Same); }, { 1, 0, 1.0 } },
        Case { "StripesThenNoiseJudgedOften", 8,
            [] { return Make(320, 200, [](int i) { return i < 32000 ? static_cast<std::uint8_t>(i % 97) : Noise(i, 8); }, Same); },
            { 4096, 64, 1.0 } },
        // Long runs make strings as long as the dictionary allows.
        Case { "OneLongRun", 8, [] { return Make(960, 720, [](int) { return std::uint8_t { 7 }; }, Same); } },
        // A full dictionary that suits the pixels for a while, then does not.
        Case { "StripesThenNoise", 8,
            [] { return Make(320, 200, [](int i) { return i < 32000 ? static_cast<std::uint8_t>(i % 97) : Noise(i, 8); }, Same); } },
        // Choices everywhere: noise whose pixels may also be written as 0, in stretches.
        Case { "NoiseWithTransparentStretches", 8,
            [] { return Make(320, 200, [](int i) { return static_cast<std::uint8_t>(1 + Noise(i, 7)); },
                     [](int i, std::uint8_t v) { return (i / 50) % 3 ? std::uint8_t { 0 } : v; }); } },
        // Two ways for every pixel of a repeating pattern.
        Case { "PatternOrTransparent", 4,
            [] { return Make(320, 200, [](int i) { return static_cast<std::uint8_t>(1 + i % 7); },
                     [](int i, std::uint8_t v) { return Noise(i, 1) ? std::uint8_t { 0 } : v; }); } }),
    [](auto const& test) { return std::string(test.param.name); });

// Where many pixels may be transparent, the choice pays: the frame codes far shorter than the
// same pixels without it.
TEST(LzwChoices, CodeMostlyStayingPixelsShorter)
{
    Pixels const with_choices = Make(320, 200, [](int i) { return static_cast<std::uint8_t>(1 + Noise(i, 7)); },
        [](int i, std::uint8_t v) { return i % 320 < 300 ? std::uint8_t { 0 } : v; });
    Pixels without = with_choices;
    without.alternatives = without.values;
    std::size_t with_bytes = 0, without_bytes = 0;
    RoundTrip(with_choices, 8, &with_bytes);
    RoundTrip(without, 8, &without_bytes);
    EXPECT_LT(with_bytes * 5, without_bytes);
}

// Noise gains nothing from long strings: a small dictionary cleared often keeps its codes narrow.
TEST(LzwPolicy, SmallDictionaryCodesNoiseShorter)
{
    Pixels const noise = Make(320, 200, [](int i) { return Noise(i, 8); }, Same);
    std::size_t full_bytes = 0, small_bytes = 0;
    RoundTrip(noise, 8, &full_bytes);
    RoundTrip(noise, 8, &small_bytes, { 1024, 0, 1.0 });
    EXPECT_LT(small_bytes, full_bytes);
}
// most_codes() tells whether another policy can act: it measures the last encode alone, not one
// before it on the same encoder.
TEST(LzwPolicy, MostCodesMeasuresTheLastEncodeOnly)
{
    Pixels const noise = Make(320, 200, [](int i) { return Noise(i, 8); }, Same);
    Pixels const flat = Make(16, 16, [](int) { return std::uint8_t { 3 }; }, Same);
    LzwEncoder encoder;
    std::vector<std::uint8_t> out;
    encoder.encode(noise.values, noise.alternatives, 8, out);
    EXPECT_EQ(encoder.most_codes(), 4096);
    encoder.encode(flat.values, flat.alternatives, 8, out);
    EXPECT_LT(encoder.most_codes(), 300);
}

}
}
