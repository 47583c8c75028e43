// The inline row runs of the transitions against the C library: every length up to a little
// over a row, every overlap a step makes (and some more), both directions, at every alignment
// of a 32-byte chunk; the bytes around each run keep theirs.
#include "kestova/transitions/short_runs_p.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace kestova::transitions_p::short_runs {
namespace {

constexpr std::size_t kBuffer = 512;
constexpr std::size_t kBase = 64;

std::array<std::uint8_t, kBuffer> Numbered()
{
    std::array<std::uint8_t, kBuffer> bytes {};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return bytes;
}

TEST(ShortRuns, MoveGivesTheResultOfReadingTheWholeSourceFirst)
{
    for (int distance : { -40, -20, -10, -2, -1, 1, 2, 10, 20, 33 })
        for (std::size_t start = kBase; start < kBase + 32; ++start)
            for (std::size_t bytes = 0; bytes <= 330; ++bytes) {
                SCOPED_TRACE(::testing::Message() << "distance " << distance << " start " << start << " bytes " << bytes);
                auto actual = Numbered();
                auto expected = actual;
                std::size_t const from = start + static_cast<std::size_t>(std::max(0, -distance));
                std::size_t const to = start + static_cast<std::size_t>(std::max(0, distance));
                Move(actual.data() + to, actual.data() + from, bytes);
                std::memmove(expected.data() + to, expected.data() + from, bytes);
                ASSERT_EQ(actual, expected);
            }
}

TEST(ShortRuns, CopyAndClearWriteExactlyTheirRun)
{
    auto const source = Numbered();
    for (std::size_t start = kBase; start < kBase + 32; ++start)
        for (std::size_t bytes = 0; bytes <= 330; ++bytes) {
            SCOPED_TRACE(::testing::Message() << "start " << start << " bytes " << bytes);
            std::array<std::uint8_t, kBuffer> actual {};
            actual.fill(0xEE);
            auto expected = actual;
            Copy(actual.data() + start, source.data() + 5, bytes);
            std::memcpy(expected.data() + start, source.data() + 5, bytes);
            ASSERT_EQ(actual, expected);
            Clear(actual.data() + start, bytes);
            std::memset(expected.data() + start, 0, bytes);
            ASSERT_EQ(actual, expected);
        }
}

}
}
