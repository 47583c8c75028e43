/*
 * Checks the strict archive reader in two ways. Damaged archives, built byte by byte, must be
 * refused with an exact message that names the image and the offset; good ones must give the same
 * images as ReadImage, which the fixture runs on the same bytes written to a temporary file. The
 * last test covers the one-line summary of images that did not read. Offsets in the expected
 * messages follow from the sizes of the hand-built parts, so changing a label or a payload means
 * working them out again.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "archive_fixture.h"
#include "kestova/files/archive_view.h"
#include "kestova/files/archive_writer.h"
#include "kestova/files/run_expand.h"

namespace kestova {
namespace {

using namespace kestova::testing;

// The messages name the file as a terminal shows it.
std::string const kFile = "in\x01.kvx";
// Expected messages start with this escaped name, so a message that printed the raw control
// character would fail the comparison.
std::string const kShown = "in\\x01.kvx: ";

struct DamagedArchive {
    // Becomes part of the test's name through CaseName, so GoogleTest needs it unique and made of
    // letters, digits or underscores.
    std::string name;
    Bytes bytes;
    std::string message; // after "FILE: "
};

// The leading 0 puts the first entry at offset 1. An entry takes 5 bytes plus its label, so after
// one entry without a label the next free offset is 6, and after two it is 11.
Bytes Archive(std::initializer_list<Bytes> parts)
{
    Bytes out { 0 };
    for (auto const& part : parts)
        Append(out, part);
    return out;
}

class DamagedArchiveTest : public ::testing::TestWithParam<DamagedArchive> { };

TEST_P(DamagedArchiveTest, IsNamedWithWhatIsWrong)
{
    auto const& c = GetParam();
    auto const read = ReadArchive(c.bytes, kFile);
    ASSERT_FALSE(read) << "accepted";
    EXPECT_EQ(read.error(), kShown + c.message);
}

// Numbers in the messages can be traced. SingleImageArchive uses the label "img", so its record is
// at 1 + 3 + 5 = 9. A stored length of 20 needs 22 bytes with its own field, while 2 + 2 + 4 = 8
// are there. A header of 16, 0, 3, 0 means 2 x 3 pixels, which need 4 + 6 = 10 bytes; the stored
// length is 6 + 2 = 8. An offset of 0 reads the file's first two bytes as a stored length, here 0.
INSTANTIATE_TEST_SUITE_P(ArchiveView, DamagedArchiveTest,
    ::testing::Values(
        DamagedArchive { "Empty", {}, "empty file, not an image archive" },
        DamagedArchive { "EntryCutShort", { 0, 3, 'a' }, "truncated archive: directory entry 1 at 1 runs past the end of the file" },
        DamagedArchive { "OffsetIntoTheDirectory", Archive({ Entry("", 3) }), "image 1: record offset 3 points into the directory" },
        // The two bytes before the record at 8 are filler; the record is cut short.
        DamagedArchive { "FillerBeforeARecordCutShort", Archive({ Entry("", 8), { 9, 9, 4, 0, 0 } }),
            "image 1: truncated archive: the record at 8 is cut short" },
        // Room for a whole entry before the first record, not all of it 0: an entry, as
        // ReadImage reads it.
        DamagedArchive { "WholeEntryBeforeTheFirstRecord", Archive({ Entry("", 12), Entry("a", 0), Record(0, { 8, 0, 1, 0, 7 }) }),
            "image 2: stored length 0 is outside 2..65534" },
        // Entry 2 runs past the end, and no record is in the file: a palette file or a picture
        // read as an archive.
        DamagedArchive { "NoArchive", Archive({ Entry("ab", 5000), { 3, 9 } }),
            "not an image archive: its directory does not fit: entry 2 at 8 runs past the end of the file, and no entry before "
            "it has its record inside the file (10 bytes)" },
        // A record at 0 is in the file: an archive cut short, not something else.
        DamagedArchive { "CutAfterARecordAtZero", Archive({ Entry("", 0), { 3 } }),
            "truncated archive: directory entry 2 at 6 runs past the end of the file" },
        DamagedArchive { "RecordPastTheEnd", Archive({ Entry("", 50) }),
            "image 1: truncated archive: the record at 50 is past the end of the file (6 bytes)" },
        DamagedArchive { "RecordFieldsCutShort", Archive({ Entry("", 6), { 4, 0 } }), "image 1: truncated archive: the record at 6 is cut short" },
        DamagedArchive { "StoredLengthOne", Archive({ Entry("", 6), RecordWithLength(1, 0, {}) }), "image 1: stored length 1 is outside 2..65534" },
        DamagedArchive { "StoredLengthPastTheEnd", SingleImageArchive(RecordWithLength(20, 0, { 8, 0, 1, 0 })),
            "image 1: truncated archive: the record at 9 needs 22 bytes, the file has 8" },
        DamagedArchive { "TooManyWords", SingleImageArchive(Record(32768, {})), "image 1: expanded word count 32768 is over 32767" },
        DamagedArchive { "StreamEndsEarly", SingleImageArchive(Record(3, { 1 })), "image 1: coded payload ends after 1 of its 6 bytes" },
        DamagedArchive { "StreamEndsInARun", SingleImageArchive(Record(3, { 1, 1 })), "image 1: coded payload ends inside a run" },
        DamagedArchive { "RunPastTheCount", SingleImageArchive(Record(2, { 5, 5, 9 })), "image 1: coded payload has a run past its 4 bytes" },
        DamagedArchive { "NoRoomForAHeader", SingleImageArchive(Record(0, {})), "image 1: too short for an image block (2 bytes)" },
        DamagedArchive { "FewerPixelsThanTheHeaderSays", SingleImageArchive(Record(0, { 16, 0, 3, 0, 1, 2 })),
            "image 1: 2x3 pixels need 10 bytes, the record holds 8" },
        // Image 1 is whole: the failure names the image it is in.
        DamagedArchive { "LaterImage", Archive({ Entry("", 11), Entry("", 99), Record(0, { 8, 0, 1, 0, 7 }) }),
            "image 2: truncated archive: the record at 99 is past the end of the file (20 bytes)" }),
    CaseName {});

class ArchiveViewTest : public ArchiveFileTest { };

// What the strict reader accepts, it reads as ReadImage does: the same sizes and pixels, for
// plain and coded records and for entries that share a record.
TEST_F(ArchiveViewTest, AcceptedImagesAreWhatReadImageGives)
{
    // The first header word is eight times the width: 24 for 3 pixels. The block has 10 bytes, an
    // even number, because a coded record states its expanded size in words.
    Bytes const coded_block { 24, 0, 2, 0, 9, 9, 9, 9, 9, 4 }; // 3 x 2
    Bytes const coded = RunCompress(coded_block);
    Bytes const plain_record = Record(0, { 8, 0, 3, 0, 1, 2, 3 }); // 1 x 3, M odd
    // The leading byte, three entries of 5 bytes and the one letter of the label "p": 17. Entries
    // 1 and 3 share the coded record there; the plain one follows after its 4 bytes of fields and
    // the coded payload.
    std::uint32_t const records_at = 1 + 3 * 5 + 1;
    Bytes const bytes = Archive({ Entry("", records_at), Entry("p", records_at + 4 + static_cast<std::uint32_t>(coded.size())),
        Entry("", records_at), Record(static_cast<std::uint16_t>(coded_block.size() / 2), coded), plain_record });
    auto const view = ReadArchive(bytes, kFile);
    ASSERT_TRUE(view) << view.error();
    ASSERT_EQ(view->size(), 3u);
    // Writes the same bytes to a file, so that read() below goes through ReadImage rather than the
    // strict reader.
    open(bytes);
    struct Expected {
        int width;
        int height;
        bool coded;
        std::string label;
    };
    Expected const expected[] { { 3, 2, true, "" }, { 1, 3, false, "p" }, { 3, 2, true, "" } };
    for (std::size_t i = 0; i < 3; ++i) {
        auto const& r = (*view)[i];
        EXPECT_EQ(r.width, expected[i].width) << i;
        EXPECT_EQ(r.height, expected[i].height) << i;
        EXPECT_EQ(r.coded(), expected[i].coded) << i;
        EXPECT_EQ(r.label, expected[i].label) << i;
        Bytes const library = read(static_cast<std::uint16_t>(i + 1));
        // An image array holds whole words, so its size is even although the plain block has 7
        // bytes; block_bytes() must give the array's size, not the block's.
        EXPECT_EQ(r.block_bytes(), library.size()) << i;
        auto const pixels = ReadPixels(bytes, r);
        ASSERT_TRUE(pixels) << pixels.error();
        // The array starts with the 4-byte header and may be longer than its pixels, so exactly
        // width times height bytes after the header are compared.
        EXPECT_EQ(*pixels, Bytes(library.begin() + 4, library.begin() + 4 + r.width * r.height)) << i;
    }
}

// Bytes between the directory and the first record that hold no entry are filler: the images
// are those ReadImage reads, found where it finds them, and none after them.
TEST_F(ArchiveViewTest, FillerAfterTheDirectoryHoldsNoImage)
{
    // Blocks of 8, 7 and 5 bytes, plain and coded, with and without labels, so moved offsets are
    // tested for each kind of record.
    std::vector<ArchiveImage> const images {
        { "one", { 16, 0, 2, 0, 1, 2, 3, 4 }, RecordStorage::Plain },
        { "", { 24, 0, 1, 0, 5, 5, 5 }, RecordStorage::Coded },
        { "three", { 8, 0, 1, 0, 9 }, RecordStorage::Plain },
    };
    auto const built = BuildArchive(images);
    ASSERT_TRUE(built);
    struct Filler {
        char const* name;
        Bytes bytes;
    };
    // The shortest entry is 5 bytes, a label length and a 4-byte offset, so 3 or 4 bytes can't
    // hold one. The label of 200 bytes would pass the first record. The 13 zeros do have room for
    // entries without a label, but must still count as filler because they are all 0.
    Filler const fillers[] {
        { "too few for an entry", { 0xAA, 0xBB, 0xCC } },
        { "a label that would run over the first record", { 200, 1, 2, 3, 4, 5, 6, 7, 8 } },
        { "zeros", Bytes(13, 0) },
        { "zeros short of an entry", Bytes(4, 0) },
    };
    for (auto const& filler : fillers) {
        Bytes const bytes = WithFillerAfterTheDirectory(*built, filler.bytes);
        ArchiveInMemory const archive(bytes);
        auto const directory = ReadDirectory(archive, kFile);
        ASSERT_TRUE(directory) << filler.name << ": " << directory.error();
        EXPECT_EQ(directory->problem, "") << filler.name;
        EXPECT_EQ(directory->entries.size(), 3u) << filler.name;
        // The reader must report the exact number of bytes it skipped, not just find the right
        // images.
        EXPECT_EQ(directory->filler, filler.bytes.size()) << filler.name;
        auto const view = ReadArchive(bytes, kFile);
        ASSERT_TRUE(view) << filler.name << ": " << view.error();
        EXPECT_EQ(view->size(), 3u) << filler.name;
        // The fixture closes the handle of the previous round first, then writes the file again.
        open(bytes);
        for (std::uint16_t n = 1; n <= 3; ++n) {
            auto const found = FindImage(archive, kFile, n);
            ASSERT_TRUE(found) << filler.name << ": " << found.error();
            auto const pixels = ReadPixels(bytes, *found);
            ASSERT_TRUE(pixels);
            Bytes const library = read(n);
            auto const& block = images[n - 1u].block;
            // ReadImage may give more bytes than the block, as with the 7-byte one, whose array
            // needs at least 8. So only the front is compared, after checking that it is long
            // enough to copy.
            ASSERT_GE(library.size(), block.size()) << filler.name << ": image " << n;
            EXPECT_EQ(Bytes(library.begin(), library.begin() + static_cast<std::ptrdiff_t>(block.size())), block) << filler.name << ": image " << n;
            EXPECT_EQ(*pixels, Bytes(block.begin() + 4, block.end())) << filler.name << ": image " << n;
        }
        // All three images read, so there is nothing to say: an empty string, without the file
        // name.
        EXPECT_EQ(ImagesNotRead(archive, kFile, 3), "") << filler.name;
        // One past the last image: the directory must end at the filler and not take it for a
        // fourth entry.
        EXPECT_EQ(FindImage(archive, kFile, 4).error(), kShown + "no image 4 (the archive holds 3 images, numbered from 1)") << filler.name;
    }
}

// The images that do not read, in one line: their numbers, then why, in the words of the
// strict reader, each reason once.
TEST(ImagesNotRead, NamesTheImagesAndWhy)
{
    struct Case {
        char const* name;
        Bytes bytes;
        // How many images are asked for; it may be more than the archive holds, and the surplus
        // numbers are then reported too.
        std::size_t count;
        std::string message; // after "FILE: "
    };
    Bytes const whole = Record(0, { 8, 0, 1, 0, 7 });
    // A bad entry ends the directory, so image 3 is lost with image 2 although its own record is
    // whole. Two entries that share a bad record give one reason without an image number; where
    // the reasons differ, each is led by the image it belongs to. Offsets add up as before: three
    // entries without labels end at 16, a record with no payload takes 4 bytes, and the whole one
    // 9, which makes 29.
    Case const cases[] {
        { "empty", {}, 3, "images 1, 2, 3 did not read: empty file, not an image archive" },
        { "fewer images", SingleImageArchive(whole), 3, "images 2, 3 did not read: the archive holds 1 image" },
        { "a damaged entry ends the directory", Archive({ Entry("", 16), Entry("", 3), Entry("", 16), whole }), 3,
            "images 2, 3 did not read: image 2: record offset 3 points into the directory" },
        { "one record for two entries", Archive({ Entry("", 16), Entry("", 16), Entry("", 20), RecordWithLength(1, 0, {}), whole }), 3,
            "images 1, 2 did not read: stored length 1 is outside 2..65534" },
        { "reasons of their own", Archive({ Entry("", 16), Entry("", 20), Entry("", 99), RecordWithLength(1, 0, {}), whole }), 4,
            "images 1, 3, 4 did not read: image 1: stored length 1 is outside 2..65534; image 3: truncated archive: the record at 99 is "
            "past the end of the file (29 bytes); image 4: the archive holds 3 images" },
        { "all read", Archive({ Entry("", 12), Entry("x", 12), whole }), 2, "" },
    };
    for (auto const& c : cases) {
        std::string const said = ImagesNotRead(ArchiveInMemory(c.bytes), kFile, c.count);
        // The file name is expected only in front of a real message; when all images read, the
        // result must be completely empty.
        EXPECT_EQ(said, c.message.empty() ? "" : kShown + c.message) << c.name;
    }
}

}
}
