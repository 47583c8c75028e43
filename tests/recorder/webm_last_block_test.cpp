// The last block's length written over its placeholder, on small made-up files: the same
// number of bytes, only where the placeholder was, and nothing on a file of another shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "programs/showcase-record/webm_last_block.h"

namespace kestova::recorder {
namespace {

using Bytes = std::vector<std::uint8_t>;

// An element with a one-byte size.
Bytes Element(Bytes id, Bytes body)
{
    Bytes out = std::move(id);
    // The high bit marks a one-byte size and the low seven bits hold it, so a six-byte body gives
    // 0x86. Bodies must stay under 127 bytes: 127 would give 0xFF, which means an unknown size,
    // and longer ones would lose bits.
    out.push_back(std::uint8_t(0x80 | body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (Bytes const& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

Bytes const kSegmentId { 0x18, 0x53, 0x80, 0x67 }, kClusterId { 0x1F, 0x43, 0xB6, 0x75 };
Bytes const kBlock = Element({ 0xA1 }, { 0x81, 0x00, 0x05, 0x00, 0xAA, 0xBB });
Bytes const kReference = Element({ 0xFB }, { 0xF4 });
// What the muxer writes for an empty block addition of id 1.
Bytes const kPlaceholder = Element({ 0x75, 0xA1 }, Element({ 0xA6 }, Join({ Element({ 0xEE }, { 0x01 }), Element({ 0xA5 }, {}) })));

// The caller's element closes the cluster, but the cues still follow it, so the last block has to
// be found through the structure and not at the end of the file.
Bytes File(Bytes last_in_cluster)
{
    Bytes const cluster = Element(kClusterId,
        Join({ Element({ 0xE7 }, { 0x00 }), Element({ 0xA3 }, { 0x81, 0x00, 0x00, 0x80, 0x11 }), last_in_cluster }));
    Bytes const cues = Element({ 0x1C, 0x53, 0xBB, 0x6B }, Element({ 0xBB }, Element({ 0xB3 }, { 0x00 })));
    return Join({ Element({ 0x1A, 0x45, 0xDF, 0xA3 }, { 0x42, 0x82, 0x84, 'w', 'e', 'b', 'm' }), Element(kSegmentId, Join({ cluster, cues })) });
}

std::optional<BlockDurationEdit> Plan(Bytes const& file, std::uint64_t duration)
{
    ReadAt const read = [&file](std::uint64_t at, std::span<std::uint8_t> into) {
        // Testing the offset first keeps the subtraction from wrapping below zero, and no sum is
        // formed that a huge offset could overflow.
        if (at > file.size() || into.size() > file.size() - at)
            return false;
        std::memcpy(into.data(), file.data() + at, into.size());
        return true;
    };
    return PlanLastBlockDuration(read, file.size(), duration);
}

TEST(WebmLastBlock, LengthTakesThePlaceholdersBytes)
{
    struct Case {
        // Each result fills the placeholder's ten bytes. For 3000, 0x0BB8, the length element
        // takes four, and a void with a two-byte header and four zeros takes the other six.
        std::uint64_t duration;
        Bytes written;
    } const cases[] = {
        { 3000, { 0x9B, 0x82, 0x0B, 0xB8, 0xEC, 0x84, 0, 0, 0, 0 } },
        { 7, { 0x9B, 0x81, 0x07, 0xEC, 0x85, 0, 0, 0, 0, 0 } },
        { 0x010203040506, { 0x9B, 0x86, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0xEC, 0x80 } },
        // Seven bytes of length would leave one byte, too few for a void: the length takes eight.
        { 0x01020304050607, { 0x9B, 0x88, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07 } },
    };
    Bytes const group = Element({ 0xA0 }, Join({ kBlock, kPlaceholder, kReference }));
    Bytes const file = File(group);
    // This comes to 42: 12 bytes of header element, 5 each for the segment and cluster heads, 3
    // and 7 for the elements before the group, 2 for the group's head and 8 for its block.
    auto const at = std::uint64_t(std::search(file.begin(), file.end(), kPlaceholder.begin(), kPlaceholder.end()) - file.begin());
    for (Case const& c : cases) {
        SCOPED_TRACE(c.duration);
        auto const edit = Plan(file, c.duration);
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->at, at);
        EXPECT_EQ(edit->bytes, c.written);
    }
}

TEST(WebmLastBlock, NothingOnAFileOfAnotherShape)
{
    Bytes const with_placeholder = File(Element({ 0xA0 }, Join({ kBlock, kPlaceholder })));
    // Of 62 bytes 42 stay: the ten of the cues and the ten of the placeholder go, while the
    // segment and cluster sizes still count them.
    Bytes const cut(with_placeholder.begin(), with_placeholder.end() - 20); // inside the cluster
    struct Case {
        char const* name;
        Bytes file;
    } const cases[] = {
        { "last frame a simple block", File(Element({ 0xA3 }, { 0x81, 0x00, 0x09, 0x00, 0x22 })) },
        { "block group without the placeholder", File(Element({ 0xA0 }, Join({ kBlock, kReference }))) },
        { "cut short", cut },
        { "no segment", Element({ 0x1A, 0x45, 0xDF, 0xA3 }, { 0x42, 0x82, 0x80 }) },
        { "empty", {} },
    };
    // The whole file must give an edit first, or the refusals below would prove nothing.
    ASSERT_TRUE(Plan(with_placeholder, 3000));
    for (Case const& c : cases)
        EXPECT_FALSE(Plan(c.file, 3000)) << c.name;
}

}
}
