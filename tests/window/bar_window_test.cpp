// The player's bar in a real window, with the mouse and keys sent by xdotool: hidden, the window
// shows the headless frame alone; a mouse move brings the bar over the lower edge and two seconds
// of play take it away; a click and a drag on its timeline land on the frames under the pointer,
// the wheel steps, and G takes a frame typed in.
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "kestova/platform/player/bar_layout.h"
#include "headless_run.h"
#include "window_fixture.h"

namespace kestova::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class BarWindowTest : public XdotoolWindowTest {
protected:
    // The first line xdotool says, without its newline.
    std::string XdotoolSays(std::string const& arguments) const
    {
        std::string said;
        if (FILE* pipe = popen(("DISPLAY=" + x->name() + " xdotool " + arguments + " 2> /dev/null").c_str(), "r")) {
            char line[64] = "";
            if (std::fgets(line, sizeof line, pipe))
                said = line;
            pclose(pipe);
        }
        if (!said.empty() && said.back() == '\n')
            said.pop_back();
        return said;
    }

    // Whether the window stops showing the picture alone (the bar comes) within `timeout`.
    bool AwaitBar(HeadlessPicture const& frame, std::chrono::milliseconds timeout) const
    {
        auto const deadline = Clock::now() + timeout;
        while (Clock::now() < deadline) {
            if (!CheckScaledPicture(Capture("kestova"), frame.screen, frame.colors).empty())
                return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }
};

TEST_F(BarWindowTest, AMouseMoveShowsTheBarAndTwoSecondsOfPlayTakeItAway)
{
    // The end's three-second wait, at a quarter of the speed: twelve seconds of one picture.
    auto const all = RunHeadless({});
    std::uint64_t const frame = all.frames.size() - 2;
    auto const run = RunHeadless({ frame });
    auto const& expected = run.pictures.at(frame);
    ASSERT_GE(run.frames[frame].length_seconds, 3.0);
    auto showcase = Showcase({ "--frame", std::to_string(frame), "--speed", "0.25" });
    unsigned long const window = AwaitWindow("kestova", 10s);
    ASSERT_NE(window, 0u) << "the showcase's window did not appear";
    EXPECT_EQ(AwaitPicture("kestova", expected.screen, expected.colors, 2s, "bar_hidden_at_start"), "") << "no bar before any move";

    auto const moved = Clock::now();
    ASSERT_TRUE(Xdotool("mousemove --window " + std::to_string(window) + " 400 300"));
    ASSERT_TRUE(AwaitBar(expected, 2s)) << "the bar did not come with the mouse";
    auto const shot = Capture("kestova");

    EXPECT_EQ(AwaitPicture("kestova", expected.screen, expected.colors, 6s, "bar_faded"), "") << "the bar did not fade";
    EXPECT_GE(Clock::now() - moved, 1900ms) << "the bar went before two seconds of play";
    // The bar lay over the lower edge only: above it, the picture row for row.
    auto const clean = Capture("kestova");
    ASSERT_EQ(clean.width, shot.width);
    auto const layout = platform::LayOutBar(shot.width, shot.height, 0);
    std::size_t const row_bytes = static_cast<std::size_t>(shot.width) * 3;
    auto const bar_start = static_cast<std::size_t>(layout.bar.y) * row_bytes;
    EXPECT_TRUE(std::equal(shot.rgb.begin(), shot.rgb.begin() + static_cast<std::ptrdiff_t>(bar_start), clean.rgb.begin()));
    EXPECT_FALSE(std::equal(shot.rgb.begin() + static_cast<std::ptrdiff_t>(bar_start), shot.rgb.end(), clean.rgb.begin() + static_cast<std::ptrdiff_t>(bar_start)));
    showcase->signal(SIGTERM);
    EXPECT_TRUE(showcase->wait_exit(2s));
}

// Started paused, the bar is held but not yet on view: a mouse move brings it, as a key does.
TEST_F(BarWindowTest, AfterAPausedStartAMouseMoveShowsTheBar)
{
    std::uint64_t const frame = 2311;
    auto const run = RunHeadless({ frame });
    auto const& expected = run.pictures.at(frame);
    auto showcase = Showcase({ "--paused", "--frame", std::to_string(frame) });
    unsigned long const window = AwaitWindow("kestova", 10s);
    ASSERT_NE(window, 0u) << "the showcase's window did not appear";
    ASSERT_EQ(AwaitPicture("kestova", expected.screen, expected.colors, 5s, "paused_bar_hidden"), "") << "no bar before any move";
    ASSERT_TRUE(Xdotool("mousemove --window " + std::to_string(window) + " 400 300"));
    EXPECT_TRUE(AwaitBar(expected, 3s)) << "the bar did not come with the mouse";
    showcase->signal(SIGTERM);
    EXPECT_TRUE(showcase->wait_exit(2s));
}

TEST_F(BarWindowTest, ClickAndDragOnTheTimelineLandOnTheFramesUnderThePointerAndTheWheelSteps)
{
    auto const run = RunHeadless({});
    auto showcase = Showcase({ "--paused", "--frame", "10" });
    unsigned long const window = AwaitWindow("kestova", 10s);
    ASSERT_NE(window, 0u) << "the showcase's window did not appear";
    ASSERT_EQ(AwaitFrame(window, 10, 3s), 10);
    auto const shot = Capture("kestova");
    auto const layout = platform::LayOutBar(shot.width, shot.height, 0);
    int const y = layout.timeline.y + layout.timeline.height / 2;
    // The middle of a long frame: the pixel under the pointer falls well inside it.
    auto x_of = [&](std::uint64_t frame) {
        auto const& f = run.frames.at(frame);
        return layout.timeline.x + static_cast<int>((f.start_seconds + f.length_seconds / 2) / run.seconds * layout.timeline.width);
    };
    std::string const on = "--window " + std::to_string(window) + " ";
    ASSERT_TRUE(Xdotool("mousemove " + on + std::to_string(x_of(3666)) + " " + std::to_string(y)));
    std::this_thread::sleep_for(100ms); // the bar takes the move before the click
    ASSERT_TRUE(Xdotool("click 1"));
    EXPECT_EQ(AwaitFrame(window, 3666, 3s), 3666) << "the click";

    // A drag: the pictures follow the pointer while the button is held.
    ASSERT_TRUE(Xdotool("mousemove " + on + std::to_string(x_of(3766)) + " " + std::to_string(y) + " mousedown 1"));
    EXPECT_EQ(AwaitFrame(window, 3766, 3s), 3766) << "the press";
    ASSERT_TRUE(Xdotool("mousemove " + on + std::to_string(x_of(3966)) + " " + std::to_string(y - 40)));
    EXPECT_EQ(AwaitFrame(window, 3966, 3s), 3966) << "the drag, above the timeline";
    ASSERT_TRUE(Xdotool("mousemove " + on + std::to_string(x_of(4166)) + " " + std::to_string(y)));
    EXPECT_EQ(AwaitFrame(window, 4166, 3s), 4166) << "the drag";
    ASSERT_TRUE(Xdotool("mouseup 1"));
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(FrameOf(x->title(window)), 4166) << "the release";

    ASSERT_TRUE(Xdotool("mousemove " + on + "400 300 click 5"));
    EXPECT_EQ(AwaitFrame(window, 4167, 3s), 4167) << "the wheel down";
    ASSERT_TRUE(Xdotool("click 4"));
    EXPECT_EQ(AwaitFrame(window, 4166, 3s), 4166) << "the wheel up";

    // A frame typed into the go-to field.
    ASSERT_TRUE(x->send_keys(window, "g numbersign 2 3 1 1 Return"));
    EXPECT_EQ(AwaitFrame(window, 2311, 3s), 2311) << "G #2311 Enter";
    // The help opens in the bar; the title goes on naming the frame.
    ASSERT_TRUE(x->send_keys(window, "F1"));
    std::this_thread::sleep_for(300ms);
    std::string const title = x->title(window);
    EXPECT_EQ(title.find("Space pause"), std::string::npos) << title;
    EXPECT_EQ(FrameOf(title), 2311) << title;
    showcase->signal(SIGTERM);
    EXPECT_TRUE(showcase->wait_exit(2s));
}

// A go-to naming no moment of the run is refused and the run stays where it was: Escape closes
// the field and Right steps on from the same frame.
TEST_F(BarWindowTest, AGoToTheRunLacksStaysWhereItWas)
{
    auto showcase = Showcase({ "--paused", "--frame", "10" });
    unsigned long const window = AwaitWindow("kestova", 10s);
    ASSERT_NE(window, 0u) << "the showcase's window did not appear";
    ASSERT_EQ(AwaitFrame(window, 10, 3s), 10);
    long frame = 10;
    for (char const* keys : { "N o p e", "B o x G r o w colon 2 0", "W i p e T o u r 1 colon 2", "F i n a l e colon 2" }) {
        ASSERT_TRUE(x->send_keys(window, std::string("g ") + keys + " Return Escape Right"));
        ++frame;
        EXPECT_EQ(AwaitFrame(window, frame, 3s), frame) << keys;
        frame = FrameOf(x->title(window));
    }
    showcase->signal(SIGTERM);
    EXPECT_TRUE(showcase->wait_exit(2s));
}

// Fullscreen needs a window manager: openbox, as on a desktop.
// F1 opens the list of keys over an open go-to field, which keeps what was typed.
TEST_F(BarWindowTest, F1OverTheGoToFieldOpensTheListAndTheFieldStillGoes)
{
    auto showcase = Showcase({ "--paused", "--frame", "10" });
    unsigned long const window = AwaitWindow("kestova", 10s);
    ASSERT_NE(window, 0u) << "the showcase's window did not appear";
    ASSERT_EQ(AwaitFrame(window, 10, 2s), 10);
    ASSERT_TRUE(x->send_keys(window, "g numbersign 2"));
    std::this_thread::sleep_for(300ms);
    auto const field = Capture("kestova");
    ASSERT_TRUE(x->send_keys(window, "F1"));
    auto const layout = platform::LayOutBar(field.width, field.height, 0);
    auto const above_bar = static_cast<std::ptrdiff_t>(layout.bar.y) * field.width * 3;
    bool listed = false;
    for (auto const until = Clock::now() + 2s; !listed && Clock::now() < until; std::this_thread::sleep_for(20ms)) {
        auto const shot = Capture("kestova");
        listed = shot.width == field.width && !std::equal(field.rgb.begin(), field.rgb.begin() + above_bar, shot.rgb.begin());
    }
    EXPECT_TRUE(listed) << "F1 did not open the list of keys over the field";
    ASSERT_TRUE(x->send_keys(window, "0 Return"));
    EXPECT_EQ(AwaitFrame(window, 20, 2s), 20) << "the field lost what was typed before F1";
    showcase->signal(SIGTERM);
    EXPECT_TRUE(showcase->wait_exit(2s));
}

TEST_F(BarWindowTest, ADoubleClickGoesFullscreenAndTheBarWorksThere)
{
    if (!std::filesystem::exists("/usr/bin/openbox"))
        GTEST_SKIP() << "openbox is not installed";
    auto const run = RunHeadless({});
    ChildProcess openbox({ "/usr/bin/openbox" }, KESTOVA_DATA_DIR, { "DISPLAY=" + x->name() });
    for (auto const until = Clock::now() + 10s; !x->window_manager_running(); std::this_thread::sleep_for(20ms))
        ASSERT_LT(Clock::now(), until) << "openbox did not start";
    auto showcase = Showcase({ "--paused", "--frame", "10" });
    // The window inside the window manager's frame, once that has made it the active one.
    unsigned long window = 0;
    for (auto const until = Clock::now() + 10s; !window; std::this_thread::sleep_for(20ms)) {
        std::string const found = XdotoolSays("search --name '^kestova'");
        if (!found.empty() && XdotoolSays("getactivewindow") == found)
            window = std::stoul(found);
        ASSERT_LT(Clock::now(), until) << "the showcase's window did not appear, managed";
    }

    std::string const on = "--window " + std::to_string(window) + " ";
    // A window just managed may lose its first button to the window manager: the wheel, until
    // it steps a frame, shows that the buttons arrive before the double click counts.
    ASSERT_TRUE(Xdotool("mousemove " + on + "480 300"));
    for (auto const until = Clock::now() + 10s; AwaitFrame(window, 11, 1s) == 10;) {
        ASSERT_LT(Clock::now(), until) << "the wheel over the picture did not step";
        ASSERT_TRUE(Xdotool("click 5"));
    }
    ASSERT_TRUE(Xdotool("click --repeat 2 --delay 50 1"));
    RgbImage shot;
    for (auto const until = Clock::now() + 10s; Clock::now() < until; std::this_thread::sleep_for(20ms)) {
        shot = x->capture(window); // framed by the window manager: no longer a child of the root
        if (shot.width == 1280 && shot.height == 1024)
            break;
    }
    ASSERT_EQ(shot.width, 1280) << "no fullscreen after the double click";
    ASSERT_EQ(shot.height, 1024);

    auto const layout = platform::LayOutBar(1280, 1024, 0);
    EXPECT_EQ(layout.scale, 2);
    auto const& f = run.frames.at(3666);
    int const x_at = layout.timeline.x + static_cast<int>((f.start_seconds + f.length_seconds / 2) / run.seconds * layout.timeline.width);
    int const y_at = layout.timeline.y + layout.timeline.height / 2;
    ASSERT_TRUE(Xdotool("mousemove " + on + std::to_string(x_at) + " " + std::to_string(y_at)));
    std::this_thread::sleep_for(300ms); // the bar takes the move before the click
    ASSERT_TRUE(Xdotool("click 1"));
    EXPECT_EQ(AwaitFrame(window, 3666, 10s), 3666) << "a click on the fullscreen timeline";
    showcase->signal(SIGTERM);
    EXPECT_TRUE(showcase->wait_exit(2s));
}

}
}
