#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "archive_fixture.h"
#include "kestova/files/archive_writer.h"
#include "kestova/files/archive_writer_p.h"
#include "kestova/files/run_expand.h"

namespace kestova {
namespace {

using namespace kestova::testing;

class ArchiveWriterTest : public ArchiveFileTest { };

// An image block: width in bits, height, pixels.
Bytes block(std::uint16_t width, std::uint16_t height, bool noisy, std::uint32_t seed)
{
    Bytes out = Le16(width * 8u);
    Append(out, Le16(height));
    std::mt19937 rng(seed);
    for (std::size_t i = 0; i < std::size_t { width } * height; ++i)
        out.push_back(static_cast<std::uint8_t>(noisy ? rng() : (i / 37) % 3));
    return out;
}

// The expanded word count V of entry `index` (0-based) of a built archive.
std::uint16_t expanded_words(Bytes const& archive, std::size_t index)
{
    std::size_t p = 1;
    for (std::size_t i = 0; i < index; ++i)
        p += archive[p] + 5u;
    p += archive[p] + 1u;
    std::size_t const record = archive[p] | archive[p + 1] << 8 | archive[p + 2] << 16 | std::size_t { archive[p + 3] } << 24;
    return static_cast<std::uint16_t>(archive[record + 2] | archive[record + 3] << 8);
}

TEST_F(ArchiveWriterTest, ReadImageGivesEveryBlockBack)
{
    std::vector<ArchiveImage> images {
        { "flat", block(320, 200, false, 1), RecordStorage::Smaller },
        { "noise", block(17, 5, true, 2), RecordStorage::Smaller },
        { "", block(3, 3, false, 3), RecordStorage::Coded }, // odd size, coded
        { "p", block(3, 3, true, 4), RecordStorage::Plain },  // odd size, plain
        { std::string(255, 'L'), block(1, 1, false, 5), RecordStorage::Coded },
    };
    auto archive = BuildArchive(images);
    ASSERT_TRUE(archive);
    EXPECT_NE(expanded_words(*archive, 0), 0) << "a flat picture is smaller coded";
    EXPECT_EQ(expanded_words(*archive, 1), 0) << "noise is smaller plain";
    EXPECT_NE(expanded_words(*archive, 2), 0);
    EXPECT_EQ(expanded_words(*archive, 3), 0);

    open(*archive);
    for (std::uint16_t n = 5; n >= 1; --n) {
        Bytes const got = read(n);
        auto const& want = images[n - 1u].block;
        ASSERT_GE(got.size(), want.size()) << "image " << n;
        EXPECT_EQ(Bytes(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(want.size())), want) << "image " << n;
        // What follows the block is padding: zeros, less than two words of it.
        EXPECT_EQ(Bytes(got.begin() + static_cast<std::ptrdiff_t>(want.size()), got.end()), Bytes(got.size() - want.size(), 0));
        EXPECT_LE(got.size() - want.size(), 3u);
    }
}

TEST(BuildArchive, RefusesWhatCannotBeStored)
{
    struct Case {
        char const* name;
        ArchiveImage image;
    };
    std::vector<Case> const cases {
        { "label_over_255", { std::string(256, 'a'), Bytes(4, 0), RecordStorage::Smaller } },
        { "plain_record_over_65534", { "a", Bytes(65533, 1), RecordStorage::Plain } },
        { "coded_over_32767_words", { "a", Bytes(65536, 1), RecordStorage::Coded } },
        { "coded_empty_block", { "a", Bytes {}, RecordStorage::Coded } },
    };
    for (auto const& c : cases)
        EXPECT_FALSE(BuildArchive(std::span(&c.image, 1))) << c.name;

    // Too big plain, but fine coded: Smaller takes the one that can be stored.
    ArchiveImage const flat { "a", Bytes(65533, 1), RecordStorage::Smaller };
    EXPECT_TRUE(BuildArchive(std::span(&flat, 1)));
}


// Record offsets are 32 bits: an archive that would pass 4 GiB is refused, never written with
// offsets that wrap.
TEST(BuildArchive, RefusesAnArchivePastFourGiB)
{
    std::vector<std::size_t> const labels { 3, 0 };
    // Byte 0, then entries of 8 and 5 bytes: the first record at 14.
    std::size_t const fits = 0xFFFF'FFFFu - 14 - 100;
    struct Case {
        char const* name;
        std::vector<std::size_t> records;
        bool fits;
    };
    std::vector<Case> const cases {
        { "ends_at_the_last_byte_reachable", { fits, 100 }, true },
        { "one_byte_more", { fits, 101 }, false },
        { "first_record_alone_too_long", { 0x1'0000'0000u, 10 }, false },
    };
    for (auto const& c : cases) {
        auto const offsets = detail::RecordOffsets(labels, c.records);
        EXPECT_EQ(offsets.has_value(), c.fits) << c.name;
        if (offsets && c.fits) {
            EXPECT_EQ((*offsets)[0], 14u) << c.name;
            EXPECT_EQ((*offsets)[1], 14u + fits) << c.name;
        }
    }
}
}
}
