/*
 * Checks the word fills, word copies and whole-picture copies byte by byte, including the bytes
 * they must leave alone. Buffers start as guard bytes, the call under test writes a run at some
 * offset, and the surroundings are then compared with the guard value. Counts are in 16-bit words
 * while offsets and buffer sizes are in bytes, so a count doubles before it meets an index. The
 * whole-picture tests compare a Page with the platform's screen instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "kestova/pages/block_copy.h"
#include "kestova/platform/bios.h"
#include "support/headless.h"

namespace kestova {
namespace {

constexpr std::uint8_t kGuard = 0xEE;

// A buffer of guard bytes; runs are placed at `offset` so that bytes on both sides can be checked.
std::vector<std::uint8_t> Guarded(std::size_t size) { return std::vector<std::uint8_t>(size, kGuard); }

TEST(FillWords, StoresLowByteAtTheLeftPixel)
{
    struct Case {
        std::uint16_t value;
        std::uint16_t count;
        std::uint8_t even; // bytes 0, 2, 4, ... of the run
        std::uint8_t odd;
    };
    // Offsets move the run against the alignment that the wide stores look for.
    for (Case c : { Case { 0x0F0F, 5, 15, 15 }, Case { 0x0102, 5, 2, 1 }, Case { 0x0102, 200, 2, 1 }, Case { 0xFF00, 33, 0, 255 } })
        for (std::size_t offset : { 0, 1, 2, 3, 17, 32 }) {
            SCOPED_TRACE(::testing::Message() << "value " << c.value << " count " << c.count << " offset " << offset);
            // The run takes two bytes for each word, and three guards stay behind it: count 5 at
            // offset 1 gives 1 + 10 + 3 = 14 bytes.
            auto buffer = Guarded(offset + 2 * c.count + 3);
            FillWords(ByteLocation { buffer, offset }, c.value, c.count);
            for (std::size_t i = 0; i < 2u * c.count; ++i)
                ASSERT_EQ(buffer[offset + i], i % 2 ? c.odd : c.even) << "byte " << i;
            EXPECT_TRUE(std::all_of(buffer.begin(), buffer.begin() + static_cast<long>(offset), [](auto b) { return b == kGuard; }));
            EXPECT_TRUE(std::all_of(buffer.end() - 3, buffer.end(), [](auto b) { return b == kGuard; }));
        }
}

TEST(FillWords, CountZeroChangesNothing)
{
    auto buffer = Guarded(16);
    FillWords(ByteLocation { buffer, 4 }, std::uint16_t { 0x0102 }, std::uint16_t { 0 });
    EXPECT_EQ(buffer, Guarded(16));
}

TEST(FillWords, RunIsCutAtTheEndOfItsBuffer)
{
    // 101 bytes from the location: 50 whole words and the low byte of a 51st.
    auto buffer = Guarded(104);
    FillWords(ByteLocation { buffer, 3 }, std::uint16_t { 0x0102 }, std::uint16_t { 1000 });
    // The three guards left are the ones before the location. The last byte, i = 100, is even and
    // so holds the low byte, 2.
    EXPECT_EQ(std::count(buffer.begin(), buffer.end(), kGuard), 3);
    for (std::size_t i = 0; i < 101; ++i)
        ASSERT_EQ(buffer[3 + i], i % 2 ? 1 : 2) << "byte " << i;
}

TEST(CopyWords, CopiesExactlyCountWords)
{
    // 160 words are 320 bytes, one picture row; 161 goes one word past it.
    for (std::uint16_t count : std::initializer_list<std::uint16_t> { 0, 1, 160, 161 }) {
        SCOPED_TRACE(::testing::Message() << "count " << count);
        std::vector<std::uint8_t> from(400);
        std::iota(from.begin(), from.end(), std::uint8_t { 1 });
        auto to = Guarded(400);
        CopyWords(ConstByteLocation { from, 2 }, ByteLocation { to, 6 }, count);
        for (std::size_t i = 0; i < to.size(); ++i) {
            bool const inside = i >= 6 && i < 6 + 2u * count;
            // The destination starts at 6 and the source at 2, so byte i comes from i - 4.
            ASSERT_EQ(to[i], inside ? from[i - 4] : kGuard) << "byte " << i;
        }
    }
}

TEST(CopyWords, OverlappingRunsGiveTheAscendingWordOrder)
{
    // Each word is read whole, then stored, lowest word first.
    struct Case {
        std::size_t from, to;
        std::uint16_t count;
        std::vector<std::uint8_t> expected;
    };
    // In the second case word 0 (1, 2) lands on bytes 1 and 2, so word 1 is then read as (2, 4)
    // and lands on bytes 3 and 4.
    for (auto const& c : {
             Case { 0, 2, 3, { 1, 2, 1, 2, 1, 2, 1, 2 } }, // one word above: word 0 spreads
             Case { 0, 1, 2, { 1, 1, 2, 2, 4, 6, 7, 8 } }, // one byte above: a word's high byte lands first
             Case { 2, 0, 3, { 3, 4, 5, 6, 7, 8, 7, 8 } }, // below: a plain move
             Case { 1, 0, 3, { 2, 3, 4, 5, 6, 7, 7, 8 } },
         }) {
        std::vector<std::uint8_t> buffer { 1, 2, 3, 4, 5, 6, 7, 8 };
        CopyWords(ConstByteLocation { buffer, c.from }, ByteLocation { buffer, c.to }, c.count);
        EXPECT_EQ(buffer, c.expected) << c.from << " -> " << c.to;
    }
}

TEST(CopyWords, RunIsCutAtTheEndOfEitherBuffer)
{
    std::vector<std::uint8_t> from(9, 7);
    std::vector<std::uint8_t> to(5, 0);
    // Five bytes hold two whole words. Unlike FillWords, a copy stores no half word, so the last
    // byte stays 0.
    CopyWords(ConstByteLocation { from, 0 }, ByteLocation { to, 0 }, std::uint16_t { 0xFFFF });
    EXPECT_EQ(to, (std::vector<std::uint8_t> { 7, 7, 7, 7, 0 }));
    std::vector<std::uint8_t> wide(12, 0);
    // Here the source is the shorter side: 9 - 4 = 5 bytes, again two words.
    CopyWords(ConstByteLocation { from, 4 }, ByteLocation { wide, 0 }, std::uint16_t { 0xFFFF });
    EXPECT_EQ(wide, (std::vector<std::uint8_t> { 7, 7, 7, 7, 0, 0, 0, 0, 0, 0, 0, 0 }));
}

class WholePicture : public testing::HeadlessTest { };

TEST_F(WholePicture, PageToScreenThenScreenToPageRoundTrips)
{
    Page page {};
    // The i / 320 term makes neighbouring rows differ by 193 instead of 192 modulo 256. With 192
    // the picture would repeat every four rows, and a copy displaced by four rows could go
    // unnoticed.
    for (std::size_t i = 0; i < page.size(); ++i)
        page[i] = static_cast<std::uint8_t>(i * 7 + i / 320);
    PageToScreen(page);
    EXPECT_TRUE(std::equal(page.begin(), page.end(), platform::Screen().begin()));
    Page back {};
    ScreenToPage(back);
    EXPECT_EQ(back, page);
}

TEST(ClearPage, ZeroesThePageAndNothingAfterIt)
{
    // Members are laid out in declaration order, so a clear that runs too far reaches `after`.
    struct {
        Page page;
        std::array<std::uint8_t, 16> after;
    } memory;
    memory.page.fill(9);
    memory.after.fill(kGuard);
    ClearPage(memory.page);
    EXPECT_TRUE(std::all_of(memory.page.begin(), memory.page.end(), [](auto b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(memory.after.begin(), memory.after.end(), [](auto b) { return b == kGuard; }));
}

}
}
