#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "archive_fixture.h"
#include "kestova/files/file_access.h"
#include "kestova/files/read_image.h"

namespace kestova {
namespace {

using namespace kestova::testing;

class ReadImageTest : public ArchiveFileTest { };

Bytes counting(std::size_t n, std::uint8_t first = 1)
{
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<std::uint8_t>(first + i);
    return out;
}

TEST_F(ReadImageTest, PlainRecordsGetPayloadThenZeroWords)
{
    // M = 10: 8 payload bytes in words 0 to 3, word 4 = 0.
    open(SingleImageArchive(Record(0, counting(8))));
    Bytes expected = counting(8);
    Append(expected, { 0, 0 });
    EXPECT_EQ(read(1), expected);

    // M = 11: 9 payload bytes, a 0 byte, word 5 = 0.
    open(SingleImageArchive(Record(0, counting(9))));
    expected = counting(9);
    Append(expected, { 0, 0, 0 });
    EXPECT_EQ(read(1), expected);
}

TEST_F(ReadImageTest, CodedRecordGetsExactlyVWords)
{
    open(SingleImageArchive(Record(3, { 4, 4, 3, 5, 6, 7, 8 })));
    EXPECT_EQ(read(1), (Bytes { 4, 4, 4, 5, 6, 7 }));

    // The run of nine 3s does not fit the 4 bytes left: it and all after it stay 0.
    open(SingleImageArchive(Record(3, { 1, 2, 3, 3, 9, 8 })));
    EXPECT_EQ(read(1), (Bytes { 1, 2, 0, 0, 0, 0 }));
}

TEST_F(ReadImageTest, WalksLabelsOfAnyLengthAndReadsInAnyOrder)
{
    std::vector<std::string> const labels { "abc", "", std::string(255, 'x'), "z" };
    std::vector<Bytes> records;
    for (std::uint8_t i = 0; i < 4; ++i)
        records.push_back(Record(0, counting(4 + i, static_cast<std::uint8_t>(16 * i))));

    Bytes archive { 0x5A };
    std::uint32_t offset = 1;
    for (auto const& l : labels)
        offset += static_cast<std::uint32_t>(l.size() + 5);
    for (std::size_t i = 0; i < 4; ++i) {
        Append(archive, Entry(labels[i], offset));
        offset += static_cast<std::uint32_t>(records[i].size());
    }
    // Entry 1's offset field sits at file offsets 5 to 8; entry 2 (empty label) is 5 bytes.
    ASSERT_EQ(archive[1], 3);
    ASSERT_EQ(archive[9], 0);
    for (auto const& r : records)
        Append(archive, r);
    open(archive);

    auto expected = [&](std::size_t i) {
        Bytes b(records[i].begin() + 4, records[i].end());
        b.resize((records[i].size() - 2 + 1) / 2 * 2, 0);
        return b;
    };
    Bytes const fourth = read(4);
    Bytes const second = read(2);
    EXPECT_EQ(fourth, expected(3));
    EXPECT_EQ(second, expected(1));
    for (std::uint16_t n = 1; n <= 4; ++n)
        EXPECT_EQ(read(n), expected(n - 1u)) << "image " << n;
    EXPECT_EQ(read(2), second);
}

TEST_F(ReadImageTest, ArrayTakesExactlyTheNewLength)
{
    open(SingleImageArchive(Record(0, counting(8))));
    std::vector<std::uint16_t> image(40000, 0xFFFF);
    ReadImage(image, handle(), 1);
    EXPECT_EQ(image.size(), 5u);
    EXPECT_EQ(image[4], 0);
}

TEST_F(ReadImageTest, WorksWhateverTheFilePosition)
{
    open(SingleImageArchive(Record(0, counting(6))));
    Bytes const first = read(1);
    FileSeek(handle(), 7);
    EXPECT_EQ(read(1), first);
}

// Malformed archives and their documented outcomes.
struct MalformedCase {
    char const* name;
    Bytes archive;
    std::uint16_t number;
    Bytes expected;
};

Bytes with(Bytes a, Bytes const& b)
{
    Append(a, b);
    return a;
}

std::vector<MalformedCase> malformed_cases()
{
    // A run of 4s followed in the file by more 4s: the last literal of the payload stays one.
    Bytes const literal_before_equal = with(SingleImageArchive(Record(2, { 1, 2, 3, 4 })), { 4, 4, 9 });
    // Byte 0 and an empty label make M = 0 at offset 0, where N of 0 and N past the last entry
    // find their record.
    Bytes const unlabelled = SingleImageArchive(Record(0, counting(4)), "");
    // At offset 0: M = 9 (byte 0, and the label length 0), V = 0 (the offset field's low half),
    // then 7 payload bytes from the offset field's high half on.
    Bytes const record_at_0 = with(Bytes { 9 }, with(Entry("", 0), { 1, 2, 3, 4, 5 }));
    return {
        { "number_0", unlabelled, 0, {} },
        { "past_the_last_entry", unlabelled, 60, {} },
        { "number_0_reads_the_record_at_offset_0", record_at_0, 0, { 0, 0, 1, 2, 3, 4, 5, 0, 0, 0 } },
        { "record_offset_past_the_end", with(Bytes { 0 }, Entry("a", 5000)), 1, {} },
        { "record_offset_0_is_read_like_any_record", record_at_0, 1, { 0, 0, 1, 2, 3, 4, 5, 0, 0, 0 } },
        { "offset_field_cut_short", Bytes { 0, 1, 'a', 8 }, 1, {} },
        { "stored_length_0", SingleImageArchive(RecordWithLength(0, 0, counting(6))), 1, {} },
        { "stored_length_1", SingleImageArchive(RecordWithLength(1, 0, counting(6))), 1, {} },
        { "stored_length_2_is_one_zero_word", SingleImageArchive(Record(0, {})), 1, { 0, 0 } },
        // M's low byte only: M = 9, its bytes all missing, so a plain record of 5 zero words.
        { "stored_length_cut_short", with(Bytes { 0 }, with(Entry("", 6), { 9 })), 1, Bytes(10, 0) },
        { "stored_length_past_the_file_reads_zeros",
            SingleImageArchive(RecordWithLength(12, 0, counting(3))), 1, with(counting(3), Bytes(9, 0)) },
        { "coded_payload_cut_short", SingleImageArchive(RecordWithLength(9, 3, { 5, 6 })), 1, { 5, 6, 0, 0, 0, 0 } },
        { "stream_ends_before_its_count", SingleImageArchive(Record(4, { 5, 6, 7 })), 1, { 5, 6, 7, 0, 0, 0, 0, 0 } },
        { "run_missing_its_count", SingleImageArchive(Record(2, { 1, 2, 2 })), 1, { 1, 0, 0, 0 } },
        { "last_literal_meets_an_equal_byte_past_the_stream", literal_before_equal, 1, { 1, 2, 3, 4 } },
        { "last_literal_0_then_zeros", with(SingleImageArchive(Record(1, { 7, 0 })), { 0, 0, 0 }), 1, { 7, 0 } },
    };
}

class ReadImageMalformed : public ArchiveFileTest, public ::testing::WithParamInterface<MalformedCase> { };

TEST_P(ReadImageMalformed, HasItsDocumentedOutcome)
{
    auto const& c = GetParam();
    open(c.archive);
    EXPECT_EQ(read(c.number), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Archives, ReadImageMalformed, ::testing::ValuesIn(malformed_cases()),
    CaseName {});

TEST_F(ReadImageTest, LargestStoredLengthIsReadWhole)
{
    // M = 65535 with a plain payload of 65533 bytes: 32768 words, the last one 0.
    Bytes payload(65533, 0x3C);
    payload.back() = 0x77;
    open(SingleImageArchive(RecordWithLength(65535, 0, payload)));
    Bytes const got = read(1);
    ASSERT_EQ(got.size(), 65536u);
    EXPECT_EQ(got[65532], 0x77);
    EXPECT_EQ(Bytes(got.begin() + 65533, got.end()), Bytes(3, 0));
}

TEST_F(ReadImageTest, ExpandedWordCountPast32767ExpandsAll2VBytes)
{
    // V = 32769: 65538 bytes, more than a 16-bit count can say; all are expanded.
    Bytes stream;
    for (int i = 0; i < 257; ++i)
        Append(stream, { 7, 7, 255 });
    Append(stream, { 7, 7, 3 });
    open(SingleImageArchive(Record(32769, stream)));
    EXPECT_EQ(read(1), Bytes(65538, 7));
}

}
}
