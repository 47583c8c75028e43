// What the page says of an archive it is given before it plays it: the first of the six
// images the script reads that does not read, in kvx's words, and nothing when they all read,
// whatever lies past them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/archive_fixture.h"
#include "kestova/files/archive_writer.h"
#include "showcase/archive_report.h"

namespace kestova::showcase {
namespace {

using testing::Bytes;

Bytes ShippedArchive()
{
    std::ifstream in(std::string(KESTOVA_DATA_DIR) + "/KESTOVA.KVX", std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes Built(std::size_t count, Bytes last_block = { 8, 0, 1, 0, 3 })
{
    std::vector<ArchiveImage> images(count, ArchiveImage { "i", { 16, 0, 1, 0, 1, 2 }, RecordStorage::Plain });
    images.back().block = std::move(last_block);
    return *BuildArchive(images);
}

TEST(PageArchiveCheck, RefusesOnlyWhatTheScriptCannotRead)
{
    Bytes const shipped = ShippedArchive();
    ASSERT_GT(shipped.size(), 64000u);
    Bytes cut = shipped;
    cut.resize(cut.size() - 7);
    struct Case {
        char const* name;
        Bytes bytes;
        std::string said; // "" when it plays, else how the message begins
    };
    Case const cases[] {
        { "shipped", shipped, "" },
        { "filler after the directory", testing::WithFillerAfterTheDirectory(shipped, { 1, 2, 3 }), "" },
        { "zeros after the directory", testing::WithFillerAfterTheDirectory(shipped, Bytes(16, 0)), "" },
        // A block shorter than its header says, in an image the script never reads.
        { "a seventh image damaged", Built(7, { 80, 0, 10, 0 }), "" },
        { "empty", {}, "KESTOVA.KVX: empty file, not an image archive" },
        { "cut in its last image", cut, "KESTOVA.KVX: image 6: truncated archive: the record at " },
        { "three images", Built(3), "KESTOVA.KVX: no image 4 (the archive holds 3 images, numbered from 1)" },
    };
    for (auto const& c : cases) {
        std::string const said = FirstImageNotRead(ArchiveInMemory(c.bytes));
        if (c.said.empty())
            EXPECT_EQ(said, "") << c.name;
        else
            EXPECT_EQ(said.rfind(c.said, 0), 0u) << c.name << ": " << said;
    }
}

}
}
