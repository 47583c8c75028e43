#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "archive_fixture.h"
#include "kestova/files/run_expand.h"

namespace kestova {
namespace {

using kestova::testing::Bytes;
using kestova::testing::CaseName;
constexpr std::uint8_t kUntouched = 0xEE;

// Expands `stream` (the whole source buffer) into `count` bytes of a destination that holds
// `count` untouched bytes.
Bytes expand(Bytes const& stream, std::uint16_t count)
{
    Bytes out(count, kUntouched);
    RunExpand(ConstByteLocation { stream }, ByteLocation { out, 0 }, count);
    return out;
}

Bytes repeat(std::size_t n, std::uint8_t b) { return Bytes(n, b); }

struct ExpandCase {
    char const* name;
    Bytes stream;
    std::uint16_t count;
    Bytes expected;
};

// Test listings name a case by its name, not its bytes.
[[maybe_unused]] void PrintTo(ExpandCase const& c, std::ostream* os) { *os << c.name; }

class RunExpandCases : public ::testing::TestWithParam<ExpandCase> { };

TEST_P(RunExpandCases, GivesTheExpectedBytes)
{
    auto const& c = GetParam();
    EXPECT_EQ(expand(c.stream, c.count), c.expected);
}

constexpr std::uint8_t U = kUntouched;

INSTANTIATE_TEST_SUITE_P(Examples, RunExpandCases,
    ::testing::Values(
        ExpandCase { "count_0_writes_nothing", { 1, 2, 3 }, 0, {} },
        ExpandCase { "run_between_literals", { 5, 9, 9, 3, 4 }, 5, { 5, 9, 9, 9, 4 } },
        ExpandCase { "run_of_zero_copies_is_passed_over", { 7, 7, 0, 8 }, 1, { 8 } },
        ExpandCase { "run_of_one_copy", { 7, 7, 1, 8 }, 2, { 7, 8 } },
        ExpandCase { "stream_bytes_after_the_count_are_unused", { 1, 2, 3, 4, 5 }, 3, { 1, 2, 3 } },
        ExpandCase { "run_that_does_not_fit_is_not_written", { 1, 2, 3, 3, 5 }, 4, { 1, 2, U, U } },
        ExpandCase { "first_run_too_long_writes_nothing", { 9, 9, 6 }, 4, { U, U, U, U } },
        ExpandCase { "items_after_a_misfit_are_not_written", { 1, 1, 9, 2 }, 3, { U, U, U } },
        ExpandCase { "runs_past_255_take_several_items", { 9, 9, 255, 9, 9, 45 }, 300, repeat(300, 9) },
        // Bounded reads: the byte after the stream never equals its last byte.
        ExpandCase { "last_byte_is_a_literal_even_if_0", { 1, 0 }, 3, { 1, 0, U } },
        ExpandCase { "stream_ending_early_leaves_the_rest", { 4, 5 }, 5, { 4, 5, U, U, U } },
        ExpandCase { "run_missing_its_count_stops", { 4, 6, 6 }, 3, { 4, U, U } },
        ExpandCase { "empty_stream_writes_nothing", {}, 2, { U, U } }),
    CaseName {});

TEST(RunExpand, UsesBothOffsetsAndStaysInsideTheDestination)
{
    Bytes const source { 0xAA, 0xAA, 3, 3, 200 };
    Bytes out(6, kUntouched);
    // From source byte 2: a run of 200 threes, into 4 bytes left in the buffer. The run is
    // written as far as the buffer reaches, and nothing beyond it.
    RunExpand(ConstByteLocation { source, 2 }, ByteLocation { out, 2 }, 200);
    EXPECT_EQ(out, (Bytes { U, U, 3, 3, 3, 3 }));

    // A run too long for the count is still refused, though the buffer would hold it.
    Bytes big(8, kUntouched);
    RunExpand(ConstByteLocation { Bytes { 5, 5, 6 } }, ByteLocation { big, 0 }, 4);
    EXPECT_EQ(big, Bytes(8, kUntouched));
}

TEST(RunCompress, RoundTripsThroughRunExpand)
{
    std::mt19937 rng(12345);
    // Long flat stretches (past 255), pairs, and noise, over a small alphabet so that
    // neighbours often meet; lengths odd and even, the last byte often 0.
    for (int trial = 0; trial < 200; ++trial) {
        Bytes block;
        std::size_t const target = std::uniform_int_distribution<std::size_t>(0, 3000)(rng);
        while (block.size() < target) {
            auto const value = static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 3)(rng));
            std::size_t const length = std::uniform_int_distribution<int>(0, 4)(rng) == 0
                ? std::uniform_int_distribution<std::size_t>(200, 700)(rng)
                : std::uniform_int_distribution<std::size_t>(1, 3)(rng);
            block.insert(block.end(), length, value);
        }
        auto const stream = RunCompress(block);
        auto const count = static_cast<std::uint16_t>(block.size());
        ASSERT_EQ(expand(stream, count), block) << "trial " << trial;
    }
}

}
}
