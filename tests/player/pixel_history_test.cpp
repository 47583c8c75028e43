// The pixel history on hand-made frames: who changed a pixel when a marker splits the drawing of
// a frame, and what counts as a change.
#include <gtest/gtest.h>

#include <random>

#include "kestova/player/study/pixel_history.h"
#include "kestova/player/study/pixel_history_p.h"

namespace kestova::player {
namespace {

constexpr std::uint32_t kPhase = 0;
constexpr std::uint32_t kTransition = 1;

struct Fixture {
    PixelHistory history;
    ScreenBuffer screen {};
    ColorTable colors {};

    void put(int x, int y, std::uint8_t index) { screen[PixelOffset(x, y)] = index; }
    void frame(std::uint64_t number, bool on_view = false) { history.frame(screen, colors, number, on_view); }
};

// Each test runs with every kernel of the processor, the widest last (the one in use).
class PixelHistoryKernels : public ::testing::TestWithParam<Kernel> {
protected:
    void SetUp() override { history_p::UseKernel(GetParam()); }
    void TearDown() override { history_p::UseKernel(history_p::Kernels().widest()); }
};

INSTANTIATE_TEST_SUITE_P(EveryKernel, PixelHistoryKernels, ::testing::ValuesIn(history_p::Kernels().available().begin(), history_p::Kernels().available().end()),
    [](auto const& test) { return std::string(KernelName(test.param)); });

TEST_P(PixelHistoryKernels, APixelBelongsToWhoeverLastChangedItBeforeItWasShown)
{
    Fixture f;
    f.history.mark(f.screen, 0, kPhase);
    f.put(1, 0, 5);
    f.frame(0);                          // (1,0): the phase, frame 0
    f.history.mark(f.screen, 1, kTransition);
    f.put(2, 0, 6);                      // drawn by the transition, shown only after it ends
    f.put(3, 0, 7);                      // drawn by the transition, put back by the phase
    f.put(4, 0, 8);                      // drawn by both: the phase's colour is shown
    f.history.mark(f.screen, 1, kPhase);
    f.put(3, 0, 0);
    f.put(4, 0, 9);
    f.put(1, 0, 5);                      // written again with the same colour: no change
    f.frame(1);

    struct Case {
        int x;
        std::optional<std::uint64_t> frame;
        std::uint32_t writer;
    };
    Case const cases[] = {
        { 0, std::nullopt, 0 },
        { 1, 0, kPhase },
        { 2, 1, kTransition },
        { 3, std::nullopt, 0 },
        { 4, 1, kPhase },
    };
    for (auto const& c : cases) {
        auto const change = f.history.last_change(c.x, 0);
        ASSERT_EQ(change.has_value(), c.frame.has_value()) << "pixel " << c.x;
        if (change) {
            EXPECT_EQ(change->frame, *c.frame) << "pixel " << c.x;
            EXPECT_EQ(change->writer, c.writer) << "pixel " << c.x;
        }
    }
}

TEST_P(PixelHistoryKernels, KeepsTheFrameBeforeTheOneOnViewAndForgetsEverythingOnReset)
{
    Fixture f;
    f.put(0, 0, 1);
    f.colors[3] = 63;
    f.frame(0);
    f.put(0, 0, 2);
    f.frame(1);                          // not on view: passed over by a seek
    f.put(0, 0, 3);
    f.colors[3] = 10;
    f.frame(2, true);
    EXPECT_EQ(f.history.on_view_frame(), 2u);
    EXPECT_EQ(f.history.before_screen()[0], 2);
    EXPECT_EQ(f.history.before_colors()[3], 63);
    EXPECT_EQ(f.history.last_change(0, 0)->writer, PixelHistory::kNoWriter);

    f.history.reset();
    EXPECT_FALSE(f.history.last_change(0, 0));
    EXPECT_FALSE(f.history.on_view_frame());
    f.frame(0, true);                    // the first frame is compared with black
    EXPECT_EQ(f.history.before_screen()[0], 0);
    EXPECT_EQ(f.history.last_change(0, 0)->frame, 0u);
}

// Every difference of a byte is a change, in every place of a word or vector: pixel p changes by
// p % 255 + 1, all pixels in frame 1, every third one again in frame 2.
TEST_P(PixelHistoryKernels, EveryDifferenceOfAPixelIsAChange)
{
    Fixture f;
    f.frame(0);
    auto change = [&](std::size_t every) {
        for (std::size_t p = 0; p < kPictureBytes; p += every)
            f.screen[p] = static_cast<std::uint8_t>(f.screen[p] ^ (p % 255 + 1));
    };
    change(1);
    f.frame(1);
    change(3);
    f.frame(2);
    for (std::size_t p = 0; p < kPictureBytes; ++p) {
        auto const got = f.history.last_change(static_cast<int>(p % kRowBytes), static_cast<int>(p / kRowBytes));
        ASSERT_TRUE(got) << "pixel " << p;
        ASSERT_EQ(got->frame, p % 3 == 0 ? 2u : 1u) << "pixel " << p;
    }
}

// Random frames: runs of pixels changed, put back, drawn in pieces around markers, for longer
// than the history can name at once; every pixel's answer as a plain pixel-by-pixel record has it.
TEST_P(PixelHistoryKernels, AgreesWithAPlainRecordOnRandomFrames)
{
    Fixture f;
    std::vector<std::optional<PixelHistory::Change>> want(kPictureBytes);
    ScreenBuffer shown {};
    std::vector<std::uint32_t> drawn_by(kPictureBytes, PixelHistory::kNoWriter);
    ScreenBuffer drawn {};
    std::uint32_t writer = PixelHistory::kNoWriter;
    std::mt19937 random(7);
    auto draw = [&] {
        int const runs = std::uniform_int_distribution<int>(0, 40)(random);
        for (int r = 0; r < runs; ++r) {
            std::size_t const at = std::uniform_int_distribution<std::size_t>(0, kPictureBytes - 1)(random);
            std::size_t const length = std::min<std::size_t>(kPictureBytes - at, std::uniform_int_distribution<std::size_t>(1, 700)(random));
            auto const color = static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 3)(random));
            std::fill_n(f.screen.begin() + static_cast<std::ptrdiff_t>(at), length, color);
        }
        for (std::size_t i = 0; i < kPictureBytes; ++i)
            if (f.screen[i] != drawn[i]) {
                drawn[i] = f.screen[i];
                drawn_by[i] = writer;
            }
    };
    for (std::uint64_t frame = 0; frame < UINT16_MAX + 500; ++frame) {
        // Long runs of small frames make the names run out; busy ones check the pieces.
        bool const busy = frame < 300 || frame % 1000 == 0;
        if (busy) {
            draw();
            if (frame % 3 == 0) {
                writer = static_cast<std::uint32_t>(frame % 5);
                f.history.mark(f.screen, frame, writer);
                draw();
            }
        } else {
            std::size_t const i = std::uniform_int_distribution<std::size_t>(0, 99)(random);
            f.screen[i] = static_cast<std::uint8_t>(f.screen[i] + 1);
            drawn[i] = f.screen[i];
            drawn_by[i] = writer;
        }
        f.frame(frame);
        for (std::size_t i = 0; i < (busy ? kPictureBytes : 100); ++i)
            if (f.screen[i] != shown[i]) {
                shown[i] = f.screen[i];
                want[i] = PixelHistory::Change { frame, drawn_by[i] };
            }
        if (!busy && frame % 7919 != 0)
            continue;
        for (std::size_t i = 0; i < kPictureBytes; ++i) {
            auto const got = f.history.last_change(static_cast<int>(i % kRowBytes), static_cast<int>(i / kRowBytes));
            ASSERT_EQ(got.has_value(), want[i].has_value()) << "pixel " << i << " after frame " << frame;
            if (got) {
                ASSERT_EQ(got->frame, want[i]->frame) << "pixel " << i << " after frame " << frame;
                ASSERT_EQ(got->writer, want[i]->writer) << "pixel " << i << " after frame " << frame;
            }
        }
    }
}

}
}
