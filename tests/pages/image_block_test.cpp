/*
 * Tests drawing image blocks into a frame, reading their size and mirroring them. A block is a
 * four-byte header, the width in bits and then the height, each low byte first, followed by its
 * pixels row by row. MakeBlock builds such blocks, and GuardedFrame supplies a known picture
 * between guard bytes. The main test draws the same block into two equal frames, once through the
 * library and once through ReferencePut, and compares the whole memory. The other tests state
 * single edges, short buffers and overlaps with literal numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "kestova/pages/image_block.h"
#include "kestova/platform/bios.h"
#include "support/headless.h"

namespace kestova {
namespace {

// The picture in GuardedFrame can hold this value too (200 + 38), so guards are checked by their
// position and not by counting.
constexpr std::uint8_t kGuard = 0xEE;
constexpr std::size_t kGuardBytes = 64;

// A block of w x h pixels from `pixel(column, row)`; `width_bits` overrides the first word.
std::vector<std::uint8_t> MakeBlock(int w, int h, std::function<std::uint8_t(int, int)> pixel, int width_bits = -1)
{
    // The default gives the exact width, 7 pixels as 56 bits. An explicit value lets a test set
    // the three low bits or claim a width that the pixels don't have.
    if (width_bits < 0)
        width_bits = w * 8;
    // The size follows w and h, not the header, so a zero in either leaves a bare header.
    std::vector<std::uint8_t> block(kImageHeaderBytes + static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // Low byte first: 320 pixels are 2560 bits, 0x0A00, stored as 0x00, 0x0A.
    block[0] = static_cast<std::uint8_t>(width_bits & 0xFF);
    block[1] = static_cast<std::uint8_t>(width_bits >> 8);
    block[2] = static_cast<std::uint8_t>(h & 0xFF);
    block[3] = static_cast<std::uint8_t>(h >> 8);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            block[kImageHeaderBytes + static_cast<std::size_t>(j * w + i)] = pixel(i, j);
    return block;
}

// Distinct colours with a sprinkling of 0.
std::uint8_t Sprite(int i, int j) { return static_cast<std::uint8_t>((i * 7 + j * 13) % 251); }

// A frame with guard bytes on both sides; the picture has 0 at every third pixel.
struct GuardedFrame {
    // Written with parentheses because a braced pair would be taken as a list of two elements, not
    // as a size and a fill value.
    std::vector<std::uint8_t> memory = std::vector<std::uint8_t>(kGuardBytes + kPictureBytes + kGuardBytes, kGuard);

    GuardedFrame()
    {
        // The zeros are the places where PutBehind may draw. The other pixels lie in 200..249, so
        // none of them is 0 by accident.
        for (std::size_t k = 0; k < kPictureBytes; ++k)
            memory[kGuardBytes + k] = k % 3 == 0 ? 0 : static_cast<std::uint8_t>(200 + k % 50);
    }
    ByteLocation location() { return { memory, kGuardBytes }; }
    std::uint8_t& at(int x, int y) { return memory[kGuardBytes + PixelOffset(x, y)]; }
    bool guards_intact() const
    {
        auto intact = [](auto first, auto last) { return std::all_of(first, last, [](auto b) { return b == kGuard; }); };
        return intact(memory.begin(), memory.begin() + kGuardBytes) && intact(memory.end() - kGuardBytes, memory.end());
    }
};

// Transparent skips block pixels that are 0 and overwrites the frame with the rest. Behind looks
// at the frame instead and stores the block pixel where the frame holds 0.
enum class Rule { Transparent, Behind };

void Put(Rule rule, std::vector<std::uint8_t> const& block, ByteLocation const& frame, int x, int y)
{
    // The tests compute positions as int while the library takes 16-bit coordinates, so callers
    // must stay within -32768..32767.
    auto const px = static_cast<std::int16_t>(x), py = static_cast<std::int16_t>(y);
    if (rule == Rule::Transparent)
        PutTransparent(ConstByteLocation { block }, frame, px, py);
    else
        PutBehind(ConstByteLocation { block }, frame, px, py);
}

// The reference: every block pixel on its own, drawn if its frame position is on the frame.
void ReferencePut(Rule rule, std::span<const std::uint8_t> block, int w, int h, std::span<std::uint8_t> frame, int x, int y)
{
    // Rows run downwards and columns from left to right, each pixel read just before it is stored.
    // That order counts when `block` and `frame` share memory, as in
    // BlockInsideItsOwnFrameIsWalkedInOrder.
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            int const fx = x + i, fy = y + j;
            // Without this test a column beyond the right edge would be drawn at the start of the
            // next row.
            if (fx < 0 || fx >= kWidth || fy < 0 || fy >= kHeight)
                continue;
            std::uint8_t const pixel = block[kImageHeaderBytes + static_cast<std::size_t>(j * w + i)];
            std::uint8_t& under = frame[PixelOffset(fx, fy)];
            if (rule == Rule::Transparent ? pixel != 0 : under == 0)
                under = pixel;
        }
}

struct Placement {
    int w, h, x, y;
};

std::vector<Placement> EdgePlacements()
{
    std::vector<Placement> cases;
    int const w = 7, h = 5;
    // For a width of 7 these are the left edge, flush right (313), one column cut (314), only the
    // last column left (-6), only the first left (319), a partial cut on the left and a place well
    // inside. The rows follow the same plan.
    for (int x : { 0, kWidth - w, kWidth + 1 - w, -(w - 1), kWidth - 1, -3, 150 })
        for (int y : { 0, kHeight - h, kHeight + 1 - h, -(h - 1), kHeight - 1, -2, 90 })
            cases.push_back({ w, h, x, y });
    // Picture-sized blocks, moved until a part remains: (160, 100) leaves a quarter, while (-319,
    // 199) and (319, -199) leave a single pixel in a corner.
    for (auto xy : { std::pair { -159, -99 }, { 160, 100 }, { 0, 0 }, { -319, 199 }, { 319, -199 } })
        cases.push_back({ kWidth, kHeight, xy.first, xy.second });
    cases.push_back({ 400, 3, -40, 10 });   // wider than the frame: both sides cut
    cases.push_back({ 2, 260, 100, -30 });  // taller than the frame
    cases.push_back({ 45, 9, 275, 195 });   // runs of 45: chunk and tail in the kernel
    return cases;
}

TEST(Put, MatchesThePixelByPixelReferenceAtEveryEdge)
{
    for (Rule rule : { Rule::Transparent, Rule::Behind })
        for (auto const& c : EdgePlacements()) {
            SCOPED_TRACE(::testing::Message() << (rule == Rule::Transparent ? "transparent " : "behind ") << c.w << "x" << c.h << " at (" << c.x << ", " << c.y << ")");
            auto const block = MakeBlock(c.w, c.h, Sprite);
            GuardedFrame frame, expected;
            Put(rule, block, frame.location(), c.x, c.y);
            ReferencePut(rule, block, c.w, c.h, std::span(expected.memory).subspan(kGuardBytes, kPictureBytes), c.x, c.y);
            // Checked before the comparison, so that a write outside the picture is reported as
            // such and not as a differing pixel.
            ASSERT_TRUE(frame.guards_intact());
            auto const mismatch = std::mismatch(frame.memory.begin(), frame.memory.end(), expected.memory.begin());
            // Subtracting the guards makes the printed number an offset into the picture: 325 is
            // column 5 of row 1.
            ASSERT_EQ(mismatch.first, frame.memory.end()) << "first differing frame byte " << (mismatch.first - frame.memory.begin()) - static_cast<long>(kGuardBytes);
        }
}

TEST(Put, CutsAsTheEdgeExamplesSay)
{
    // Values run from 1 to 250 and are never 0, so PutTransparent has to draw each pixel that
    // falls on the frame.
    auto const opaque = [](int i, int j) { return static_cast<std::uint8_t>(1 + (i + 3 * j) % 250); };
    {
        // Width 7 at x = -6: only its last column, at frame column 0.
        auto const block = MakeBlock(7, 5, opaque);
        GuardedFrame frame;
        // No pixel of the block is 0, so a second column drawn by mistake would show here.
        frame.at(1, 10) = 0;
        PutTransparent(ConstByteLocation { block }, frame.location(), std::int16_t { -6 }, std::int16_t { 10 });
        EXPECT_EQ(frame.at(0, 10), opaque(6, 0));
        EXPECT_EQ(frame.at(1, 10), 0);
    }
    auto const full = MakeBlock(kWidth, kHeight, opaque);
    {
        GuardedFrame frame;
        PutTransparent(ConstByteLocation { full }, frame.location(), std::int16_t { 160 }, std::int16_t { 100 });
        EXPECT_EQ(frame.at(160, 100), opaque(0, 0));
        EXPECT_EQ(frame.at(319, 199), opaque(159, 99));
        // A fresh frame supplies the value this pixel had before the draw.
        EXPECT_EQ(frame.at(159, 100), GuardedFrame().at(159, 100));
    }
    {
        GuardedFrame frame;
        PutTransparent(ConstByteLocation { full }, frame.location(), std::int16_t { -159 }, std::int16_t { -99 });
        // Frame column 0 shows block column 0 + 159, and row 0 shows block row 99. The last block
        // column, 319, therefore lands at 160, and 161 is the first column left alone.
        EXPECT_EQ(frame.at(0, 0), opaque(159, 99));
        EXPECT_EQ(frame.at(160, 100), opaque(319, 199)); // 161 columns and 101 rows
        EXPECT_EQ(frame.at(161, 100), GuardedFrame().at(161, 100));
        EXPECT_EQ(frame.at(160, 101), GuardedFrame().at(160, 101));
    }
}

TEST(Put, AllZeroBlockLeavesTheFrame)
{
    auto const block = MakeBlock(50, 40, [](int, int) { return std::uint8_t { 0 }; });
    GuardedFrame frame;
    Put(Rule::Transparent, block, frame.location(), 100, 100);
    EXPECT_EQ(frame.memory, GuardedFrame().memory);
}

TEST(PutBehind, OnAnAllZeroFrameEqualsPutTransparent)
{
    auto const block = MakeBlock(33, 21, Sprite);
    Page behind {}, transparent {};
    // At (-5, 190) five columns and eleven rows are cut, leaving 28 by 10 pixels. The zeros that
    // PutBehind stores there change nothing on a zero frame, so both rules must agree.
    PutBehind(ConstByteLocation { block }, StartOf(behind), std::int16_t { -5 }, std::int16_t { 190 });
    PutTransparent(ConstByteLocation { block }, StartOf(transparent), std::int16_t { -5 }, std::int16_t { 190 });
    EXPECT_EQ(behind, transparent);
    // Guards against both calls agreeing because neither drew.
    EXPECT_NE(behind, Page {});
}

TEST(PutBehind, OnAZeroFreeFrameChangesNothing)
{
    auto const block = MakeBlock(kWidth, kHeight, Sprite);
    Page frame;
    frame.fill(77);
    PutBehind(ConstByteLocation { block }, StartOf(frame), std::int16_t { 0 }, std::int16_t { 0 });
    EXPECT_TRUE(std::all_of(frame.begin(), frame.end(), [](auto b) { return b == 77; }));
}

TEST(Put, NoPixelInsideTheFrameDrawsNothing)
{
    auto const block = MakeBlock(7, 5, [](int, int) { return std::uint8_t { 1 }; });
    for (Rule rule : { Rule::Transparent, Rule::Behind })
        for (auto xy : { std::pair { 320, 0 }, { -7, 0 }, { 0, 200 }, { 0, -5 }, { -32768, -32768 }, { 32767, 32767 }, { -32768, 100 } }) {
            SCOPED_TRACE(::testing::Message() << "at (" << xy.first << ", " << xy.second << ")");
            GuardedFrame frame;
            Put(rule, block, frame.location(), xy.first, xy.second);
            EXPECT_EQ(frame.memory, GuardedFrame().memory);
        }
}

TEST(Put, EmptyAndTruncatedBlocksStayInsideTheirBuffers)
{
    auto const one = [](int, int) { return std::uint8_t { 1 }; };
    struct Case {
        char const* name;
        std::vector<std::uint8_t> block;
        int rows_drawn; // at (0, 0), each of 10 columns
    };
    // The width word says 80 bits, 10 pixels, but the block is made without any.
    auto header_only = MakeBlock(0, 0, one, 10 * 8);
    header_only[2] = 10; // claims 10 x 10, holds no pixel
    // 30 pixels and the 5 added below make three and a half rows; the half row must not be drawn.
    auto short_rows = MakeBlock(10, 3, one);
    short_rows[2] = 10; // claims 10 rows, holds 3 and a half
    short_rows.insert(short_rows.end(), 5, 1);
    std::vector<Case> const cases {
        { "width 0", MakeBlock(0, 5, one, 7), 0 }, // 7 bits: width 0 after the shift
        { "height 0", MakeBlock(10, 0, one), 0 },
        { "header only", header_only, 0 },
        { "3.5 rows of 10", short_rows, 3 },
        { "2 bytes", { 80, 0 }, 0 },
        { "no bytes", {}, 0 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Both frames start equal, and `expected` gets its rows of ones by hand, so a draw beyond
        // `rows_drawn` shows as a difference.
        GuardedFrame frame, expected;
        for (int y = 0; y < c.rows_drawn; ++y)
            for (int x = 0; x < 10; ++x)
                expected.at(x, y) = 1;
        Put(Rule::Transparent, c.block, frame.location(), 0, 0);
        EXPECT_EQ(frame.memory, expected.memory);
    }
}

TEST(Put, ShortFrameReceivesOnlyItsWholeRows)
{
    // Ten whole rows and five bytes of an eleventh. Those five stay 0 although the block covers
    // them, because a row that doesn't fit is left out altogether.
    std::vector<std::uint8_t> frame(kRowBytes * 10 + 5, 0);
    auto const block = MakeBlock(kWidth, kHeight, [](int, int) { return std::uint8_t { 3 }; });
    PutTransparent(ConstByteLocation { block }, ByteLocation { frame, 0 }, std::int16_t { 0 }, std::int16_t { 0 });
    EXPECT_TRUE(std::all_of(frame.begin(), frame.end() - 5, [](auto b) { return b == 3; }));
    EXPECT_TRUE(std::all_of(frame.end() - 5, frame.end(), [](auto b) { return b == 0; }));
}

TEST(Put, BlockInsideItsOwnFrameIsWalkedInOrder)
{
    // The block's bytes lie in the frame it is drawn into, under the rows it draws over.
    int const w = 40, h = 6;
    std::vector<std::uint8_t> memory(kPictureBytes, 0);
    auto const block = MakeBlock(w, h, Sprite);
    // The header takes columns 10 to 13 of row 50 and the pixels follow from column 14. Drawing at
    // column 12 moves the first row two bytes down in memory, over pixels already read. Its second
    // pixel, 7, also replaces the header's last byte at column 13, so the size must be read before
    // drawing starts.
    std::size_t const at = PixelOffset(10, 50);
    std::copy(block.begin(), block.end(), memory.begin() + static_cast<long>(at));
    auto expected = memory;
    ReferencePut(Rule::Transparent, std::span(expected).subspan(at), w, h, expected, 12, 50);
    PutTransparent(ConstByteLocation { memory, at }, ByteLocation { memory, 0 }, std::int16_t { 12 }, std::int16_t { 50 });
    EXPECT_EQ(memory, expected);
}

class PutOnScreen : public testing::HeadlessTest { };

TEST_F(PutOnScreen, DrawsIntoTheScreen)
{
    auto const block = MakeBlock(3, 2, [](int i, int j) { return static_cast<std::uint8_t>(1 + i + 3 * j); });
    // Two columns and two rows fit. Block pixel (1, 1), which is 1 + 1 + 3 = 5, lands in the
    // bottom right corner.
    PutTransparent(ConstByteLocation { block }, ByteLocation { platform::Screen(), 0 }, std::int16_t { 318 }, std::int16_t { 198 });
    EXPECT_EQ(screen()[PixelOffset(318, 198)], 1);
    EXPECT_EQ(screen()[PixelOffset(319, 199)], 5);
    EXPECT_EQ(screen()[PixelOffset(317, 198)], 0);
}

TEST(ReadImageSize, ShiftsTheWidthWordAndNeedsAWholeHeader)
{
    // 37 * 8 + 7 is 303, and 303 >> 3 is 37: the three low bits don't count.
    auto const block = MakeBlock(0, 0, Sprite, 37 * 8 + 7);
    auto header = block;
    header[2] = 0x34;
    header[3] = 0x12;
    ImageSize const size = ReadImageSize(ConstByteLocation { header });
    EXPECT_EQ(size.width, 37);
    EXPECT_EQ(size.height, 0x1234);
    // The width word alone would give 1, but with the height incomplete the width reads as 0.
    std::vector<std::uint8_t> const three { 8, 0, 1 };
    EXPECT_EQ(ReadImageSize(ConstByteLocation { three }).width, 0);
}

TEST(MirrorImage, ReversesEveryRowAndKeepsTheHeader)
{
    // The width word is 29, which still means 3 pixels; the mirror must carry it over unchanged,
    // low bits included.
    auto const source = MakeBlock(3, 2, [](int i, int j) { return static_cast<std::uint8_t>(1 + i + 3 * j); }, 3 * 8 + 5);
    std::vector<std::uint8_t> mirrored(source.size());
    MirrorImage(ConstByteLocation { source }, ByteLocation { mirrored });
    EXPECT_EQ(mirrored, (std::vector<std::uint8_t> { 3 * 8 + 5, 0, 2, 0, 3, 2, 1, 6, 5, 4 }));
}

TEST(MirrorImage, WidthOneIsACopyAndTheMirrorOfTheMirrorIsTheSource)
{
    auto const column = MakeBlock(1, 9, Sprite);
    std::vector<std::uint8_t> copy(column.size());
    MirrorImage(ConstByteLocation { column }, ByteLocation { copy });
    EXPECT_EQ(copy, column);

    // An odd width has a middle pixel that stays in place, and the source isn't symmetric, so
    // `once` has to differ.
    auto const source = MakeBlock(37, 11, Sprite, 37 * 8 + 3);
    std::vector<std::uint8_t> once(source.size()), twice(source.size());
    MirrorImage(ConstByteLocation { source }, ByteLocation { once });
    MirrorImage(ConstByteLocation { once }, ByteLocation { twice });
    EXPECT_NE(once, source);
    EXPECT_EQ(twice, source);
}

TEST(MirrorImage, WritesOnlyRowsThatFitBothBuffers)
{
    auto const source = MakeBlock(4, 5, [](int i, int) { return static_cast<std::uint8_t>(i + 1); });
    // The destination holds 3 rows and 2 more bytes.
    std::vector<std::uint8_t> destination(kImageHeaderBytes + 3 * 4 + 2, kGuard);
    // The header is copied as it stands and still says 5 rows, although only 3 are written.
    MirrorImage(ConstByteLocation { source }, ByteLocation { destination });
    EXPECT_EQ(destination, (std::vector<std::uint8_t> { 32, 0, 5, 0, 4, 3, 2, 1, 4, 3, 2, 1, 4, 3, 2, 1, kGuard, kGuard }));

    // The source claims 5 rows and holds 2.
    std::vector<std::uint8_t> truncated(source.begin(), source.begin() + kImageHeaderBytes + 2 * 4);
    std::vector<std::uint8_t> wide(source.size(), kGuard);
    MirrorImage(ConstByteLocation { truncated }, ByteLocation { wide });
    // Two of the five rows are written, so 3 * 4 guards remain; the last byte written is the end
    // of row 1, the source's first pixel, 1.
    EXPECT_EQ(std::count(wide.begin(), wide.end(), kGuard), 3 * 4);
    EXPECT_EQ(wide[kImageHeaderBytes + 4 + 3], 1);

    // Without a whole header nothing is written, not even the three bytes present.
    std::vector<std::uint8_t> const tiny { 8, 0, 1 };
    std::vector<std::uint8_t> untouched(8, kGuard);
    MirrorImage(ConstByteLocation { tiny }, ByteLocation { untouched });
    EXPECT_EQ(untouched, std::vector<std::uint8_t>(8, kGuard));
}

}
}
