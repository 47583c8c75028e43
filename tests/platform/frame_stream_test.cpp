// The frame stream between a recorded program and the recorder: what is written reads back
// the same in pieces of any size, unchanged pictures are left out, and damaged streams fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kestova/platform/frame_stream.h"

namespace kestova::platform {
namespace {

struct ReadResult {
    std::vector<std::string> seen; // "REASON US STATUS <screen byte 100> <colour 1 red>", "mark NAME/LABEL"
    bool failed, boundary;
    std::uint64_t frames;
    std::string error;
};

// Feeds the stream in pieces of the given size and notes what the callbacks deliver. A piece of 0
// would never advance the loop. Feeding goes on after a failure, so the first error must survive
// later calls.
ReadResult ReadBack(std::string const& bytes, std::size_t piece)
{
    ReadResult result;
    // The callbacks write into result by reference, so it is declared before the reader and
    // outlives it. Index 3 of the colours is the red of entry 1, as entries take three bytes.
    FrameStreamReader reader({ [&](Frame const& frame) {
                                  result.seen.push_back(std::to_string(int(frame.reason)) + " " + std::to_string(frame.duration_us) + " "
                                      + std::to_string(frame.status) + " " + std::to_string(frame.screen[100]) + " "
                                      + std::to_string(frame.colors_vga6[3]));
                              },
        [&](Marker const& marker) { result.seen.push_back("mark " + std::string(marker.name) + "/" + std::string(marker.label)); } });
    auto const* data = reinterpret_cast<std::uint8_t const*>(bytes.data());
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        reader.feed(std::span(data + at, std::min(piece, bytes.size() - at)));
    result.failed = reader.failed();
    result.boundary = reader.at_record_boundary();
    result.frames = reader.frames();
    result.error = reader.error();
    return result;
}

// Builds the stream the tests read: the header once, then four frames with a marker after the
// second. The size of each frame record is appended to sizes. The same writer serves all four
// frames, because it leaves out a picture by comparing with what it wrote before.
std::string WrittenRun(std::string& sizes)
{
    FrameStreamWriter writer;
    std::string stream(FrameStreamWriter::header()), record;
    ScreenBuffer screen {};
    ColorTable colors {};
    auto add = [&](FrameReason reason, std::uint32_t us, int status) {
        writer.frame({ reason, us, status, screen, colors }, record);
        sizes += std::to_string(record.size()) + " ";
        stream += record;
    };
    add(FrameReason::Wait, 1000, 0);          // nothing drawn yet: no picture
    screen[100] = 7;
    add(FrameReason::Step, 0, 0);             // the screen only
    FrameStreamWriter::marker({ MarkerKind::Phase, "Level2", "level two" }, record);
    stream += record;
    colors[3] = 63;
    add(FrameReason::Wait, 4'000'000'000u, 0); // the colours only
    // Nothing has changed since the last frame, so no picture is written. The negative status
    // checks that the sign survives.
    add(FrameReason::End, 0, -3);
    return stream;
}

TEST(FrameStream, ReadsBackWhatWasWrittenInPiecesOfAnySize)
{
    std::string sizes;
    std::string const stream = WrittenRun(sizes);
    // A frame without a picture takes 11 bytes. The screen adds 320 * 200 = 64000 bytes and the
    // colour table 256 * 3 = 768, which gives 64011 and 779.
    EXPECT_EQ(sizes, "11 64011 779 11 ");
    std::vector<std::string> const expected { "0 1000 0 0 0", "1 0 0 7 0", "mark Level2/level two", "0 4000000000 0 7 63", "2 0 -3 7 63" };
    for (std::size_t piece : { stream.size(), std::size_t { 1 }, std::size_t { 7 }, std::size_t { 65536 } }) {
        auto const read = ReadBack(stream, piece);
        EXPECT_EQ(read.seen, expected) << piece;
        EXPECT_FALSE(read.failed);
        EXPECT_TRUE(read.boundary);
        EXPECT_EQ(read.frames, 4u);
    }
    // Cut inside a record: what came before is read, the rest waits.
    auto const cut = ReadBack(stream.substr(0, stream.size() - 5), 4096);
    // The last record has 11 bytes, so 6 of them remain. Three frames and the marker are
    // delivered; the unfinished end frame is neither delivered nor taken as damage.
    EXPECT_EQ(cut.seen.size(), 4u);
    EXPECT_FALSE(cut.failed);
    EXPECT_FALSE(cut.boundary);
}

TEST(FrameStream, DamagedStreamsFailWithTheirReason)
{
    std::string const header(kFrameStreamHeader);
    struct Case {
        std::string bytes, error;
    };
    // Records with zero bytes in them need an explicit length, or the string would stop at the
    // first zero. The fourth case has reason 3, one past End (2); the fifth differs from a plain
    // wait only in its last byte. The frame number in a message is the count of frames read before
    // it, 0 here.
    Case const cases[] = {
        { "GIF89a", "it does not begin as a frame stream of this version" },
        { "kestova-frames 2\n", "it does not begin as a frame stream of this version" },
        { header + "X", "an unknown record follows frame 0" },
        { header + std::string("F\x03\0\0\0\0\0\0\0\0\0", 11), "frame 0 is damaged" },
        { header + std::string("F\0\0\0\0\0\0\0\0\0\x04", 11), "frame 0 is damaged" },
        { header + std::string("M\x02\0\0\0\0", 6), "a marker after frame 0 is damaged" },
    };
    for (auto const& c : cases) {
        // Pieces of 3 bytes split the header and the 11-byte records, so damage has to be found
        // across calls to feed.
        auto const read = ReadBack(c.bytes, 3);
        EXPECT_TRUE(read.seen.empty());
        EXPECT_TRUE(read.failed);
        EXPECT_EQ(read.error, c.error);
    }
}

}
}
