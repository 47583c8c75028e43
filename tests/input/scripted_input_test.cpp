// Keys, characters, the mouse and quit requests on the headless display, driven by scripts on
// its virtual clock.
#include <gtest/gtest.h>

#include "kestova/input/keyboard.h"
#include "kestova/input/mouse.h"
#include "kestova/input/quit.h"
#include "kestova/palette/palette_registers.h"
#include "kestova/palette/wait_retrace.h"
#include "kestova/platform/headless/headless_display.h"
#include "kestova/platform/host.h"
#include "support/headless.h"

namespace kestova {
namespace {

using platform::FrameReason;

class ScriptedInputTest : public testing::HeadlessTest {
protected:
    void Script(std::string_view text)
    {
        std::string error;
        auto script = platform::ParseInputScript(text, error);
        ASSERT_TRUE(script) << error;
        display.set_input_script(*script);
    }

    static void Pause(std::uint32_t us) { Delay(us); }
};

TEST_F(ScriptedInputTest, PressHoldAndReleaseAsTheClockReachesThem)
{
    Script("0.1 down left\n"
           "+0.5 up left\n");
    EXPECT_FALSE(KeyDown(Key::Left)) << "nothing is due at time 0";
    Pause(100'000);
    EXPECT_TRUE(KeyDown(Key::Left));
    EXPECT_FALSE(KeyDown(Key::Right));
    Pause(499'999);
    EXPECT_TRUE(KeyDown(Key::Left)) << "held until 0.6 s";
    Pause(1);
    EXPECT_FALSE(KeyDown(Key::Left));
    // One press in the queue, however long the key was held.
    EXPECT_TRUE(KeyPressed());
    EXPECT_EQ(ReadKey(), (KeyPress { Key::Left, 0 }));
    EXPECT_FALSE(KeyPressed());
    EXPECT_FALSE(ReadKey());
}

TEST_F(ScriptedInputTest, CharactersFollowTheShiftKeysHeld)
{
    Script("0 press a\n"
           "0 down lshift\n"
           "0 press a\n"
           "0 press 1\n"
           "0 up lshift\n"
           "0 down rshift\n"
           "0 press slash\n"
           "0 up rshift\n"
           "0 press enter\n"
           "0 press space\n"
           "0 press left\n"
           "0 press e U+E9\n");
    std::vector<KeyPress> presses;
    while (auto press = ReadKey())
        presses.push_back(press);
    // Shift keys are held, never queued: a "press any key" is not ended by one.
    std::vector<KeyPress> const expected { { Key::A, 'a' }, { Key::A, 'A' }, { Key::Digit1, '!' }, { Key::Slash, '?' },
        { Key::Enter, '\r' }, { Key::Space, ' ' }, { Key::Left, 0 }, { Key::E, U'\u00e9' } };
    EXPECT_EQ(presses, expected);
}

TEST_F(ScriptedInputTest, MouseInPictureCoordinatesClampedAtTheEdgesWithClicksQueued)
{
    Script("0 move 100 50\n"
           "0.1 move 500 -3\n"
           "0.2 mousedown right 10 20\n"
           "0.3 mouseup right 12 22\n"
           "0.3 click left -5 250\n");
    EXPECT_EQ(MousePosition(), (PicturePoint { 100, 50 }));
    Pause(100'000);
    EXPECT_EQ(MousePosition(), (PicturePoint { 319, 0 }));
    Pause(100'000);
    EXPECT_TRUE(MouseButtonDown(MouseButton::Right));
    EXPECT_FALSE(MouseButtonDown(MouseButton::Left));
    Pause(100'000);
    EXPECT_FALSE(MouseButtonDown(MouseButton::Right));
    EXPECT_EQ(MousePosition(), (PicturePoint { 0, 199 }));
    ASSERT_TRUE(MouseClicked());
    auto const first = ReadClick();
    EXPECT_EQ(first.button, MouseButton::Right);
    EXPECT_EQ(first.at, (PicturePoint { 10, 20 }));
    auto const second = ReadClick();
    EXPECT_EQ(second.button, MouseButton::Left);
    EXPECT_EQ(second.at, (PicturePoint { 0, 199 }));
    EXPECT_FALSE(ReadClick());
}

TEST_F(ScriptedInputTest, AProgramThatReadsInputSeesTheQuitAndEndsItself)
{
    Script("0.5 quit\n");
    int retraces = 0;
    int const status = platform::RunProgram([&] {
        while (!QuitRequested()) {
            WaitRetrace();
            ++retraces;
        }
        platform::EndProgramWithStatus(7);
    });
    EXPECT_EQ(status, 7);
    // 0.5 s at 70.086 Hz: the 36th refresh is the first at or past the quit.
    EXPECT_EQ(retraces, 36);
    EXPECT_EQ(count(FrameReason::Step), 36u);
}

TEST_F(ScriptedInputTest, AProgramThatReadsNoInputEndsAtTheQuit)
{
    Script("0.25 quit\n");
    bool went_on = false;
    int const status = platform::RunProgram([&] {
        Pause(200'000);
        Pause(100'000); // the quit comes during this one
        went_on = true;
    });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(went_on);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames.back().reason, FrameReason::End);
}

TEST_F(ScriptedInputTest, WaitKeyWaitsOnTheClockUntilTheNextPress)
{
    Script("2 press x\n");
    auto const press = WaitKey();
    EXPECT_EQ(press, (KeyPress { Key::X, 'x' }));
    EXPECT_DOUBLE_EQ(display.now_us(), 2e6);
    ASSERT_EQ(count(FrameReason::Wait), 1u) << "one wait up to the press, not a refresh at a time";
    // The script has run out: nothing can come any more, so waiting asks the program to quit.
    EXPECT_FALSE(WaitKey());
    EXPECT_TRUE(QuitRequested());
}

TEST_F(ScriptedInputTest, KeyHitSeesEachPressUntilTheNextFrameEvenATap)
{
    Script("0.01 press a\n" // down and up between two refreshes
           "0.02 down b\n");
    WaitRetrace();
    EXPECT_TRUE(KeyHit(Key::A));
    EXPECT_FALSE(KeyDown(Key::A));
    EXPECT_FALSE(KeyHit(Key::B));
    WaitRetrace();
    EXPECT_FALSE(KeyHit(Key::A)) << "a hit lasts until the next frame";
    EXPECT_TRUE(KeyHit(Key::B));
    display.input().feed({ InputEvent::Type::KeyDown, Key::B, 'b', true });
    WaitRetrace();
    EXPECT_TRUE(KeyDown(Key::B));
    EXPECT_FALSE(KeyHit(Key::B)) << "a key held and repeating is hit once";
}

TEST_F(ScriptedInputTest, PollsPresentAStepOnlyWhenARefreshOfThemComesWithoutAFrame)
{
    keep_frames = false;
    // A frame loop that polls up to a refresh's worth of times a frame keeps its frames.
    for (int frame = 0; frame < 3; ++frame) {
        for (std::uint32_t i = 1; i < platform::kPollsPerRefresh; ++i)
            KeyDown(Key::A);
        WaitRetrace();
    }
    EXPECT_EQ(frames.size(), 3u);
    // A loop with no frame of its own: each refresh of polls is one step of the clock.
    for (std::uint32_t i = 0; i < 2 * platform::kPollsPerRefresh + 10; ++i)
        KeyPressed();
    EXPECT_EQ(count(FrameReason::Step), 5u);
    EXPECT_EQ(TimeUs(), static_cast<std::uint64_t>(5 * platform::kStepDurationUs));
}

TEST_F(ScriptedInputTest, AProgramPollingOnceItsInputHasRunOutIsEndedAtTheIdleLimit)
{
    Script("0.1 press a\n");
    platform::SetIdleLimitUs(100'000);
    bool quit_seen = false;
    int const status = platform::RunProgram([&] {
        for (;;) {
            if (QuitRequested())
                quit_seen = true;
            WaitRetrace();
        }
    });
    platform::SetIdleLimitUs(platform::kDefaultIdleLimitUs);
    EXPECT_EQ(status, platform::kIdleStatus);
    EXPECT_TRUE(quit_seen);
    // The press comes with refresh 8 (0.114 s); from refresh 9 on, 8 refreshes reach 0.1 s.
    EXPECT_EQ(count(FrameReason::Step), 16u);
    EXPECT_EQ(frames.back().reason, FrameReason::End);
}

}
}
