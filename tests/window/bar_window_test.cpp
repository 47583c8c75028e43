// The player's bar in a real window, with the mouse and keys sent by xdotool: hidden, the window
// shows the headless frame alone; a mouse move brings the bar over the lower edge and two seconds
// of play take it away; a click and a drag on its timeline land on the frames under the pointer,
// the wheel steps, and G takes a frame typed in.
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "kestova/player/panels/bar_layout.h"
#include "headless_run.h"
#include "window_fixture.h"

namespace kestova::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class BarWindowTest : public XdotoolWindowTest {
protected:
    // The showcase's window inside openbox's frame, once that has made it the active one:
    // fullscreen needs a window manager, as on a desktop. 0, with a failure, when it did not come.
    unsigned long ManagedWindow()
    {
        m_openbox = std::make_unique<ChildProcess>(std::vector<std::string> { "/usr/bin/openbox" }, KESTOVA_DATA_DIR,
            std::vector<std::string> { "DISPLAY=" + x->name() });
        for (auto const until = Clock::now() + kDeadline; !x->window_manager_running(); std::this_thread::sleep_for(20ms))
            if (Clock::now() >= until) {
                ADD_FAILURE() << "openbox did not start";
                return 0;
            }
        for (auto const until = Clock::now() + kDeadline; Clock::now() < until; std::this_thread::sleep_for(20ms)) {
            std::string const found = XdotoolSays("search --name '^kestova'");
            if (!found.empty() && XdotoolSays("getactivewindow") == found)
                return std::stoul(found);
        }
        ADD_FAILURE() << "the showcase's window did not appear, managed";
        return 0;
    }

    // A shot of the window (framed by the window manager: no longer a child of the root) once it
    // is as wide as `width`, or as not, within kDeadline.
    RgbImage AwaitWidth(unsigned long window, int width, bool is = true) const
    {
        RgbImage shot;
        for (auto const until = Clock::now() + kDeadline; Clock::now() < until; std::this_thread::sleep_for(20ms)) {
            shot = x->capture(window);
            if (shot.width > 0 && (shot.width == width) == is)
                break;
        }
        return shot;
    }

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

    // Empty when the window's rows above the bar show `frame`'s picture alone: nothing the bar
    // lays over the picture (the list of keys, a notice) is on view.
    static std::string AboveTheBar(RgbImage const& shot, HeadlessPicture const& frame)
    {
        return CheckScaledPicture(shot, frame.screen, frame.colors, player::LayOutBar(shot.width, shot.height, 0).bar.y);
    }

    // Empty once the list of keys lies over the picture above the bar, within kDeadline.
    std::string AwaitListOfKeys(HeadlessPicture const& frame, std::string const& name) const
    {
        return AwaitCapture(
            "kestova", [&](RgbImage const& shot) { return AboveTheBar(shot, frame).empty() ? "the picture alone above the bar" : ""; },
            kDeadline, name);
    }

private:
    std::unique_ptr<ChildProcess> m_openbox;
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
    unsigned long const window = AwaitWindow("kestova", kDeadline);
    ASSERT_NE(window, 0u) << "the showcase's window did not appear";
    EXPECT_EQ(AwaitPicture("kestova", expected.screen, expected.colors, kDeadline, "bar_hidden_at_start"), "") << "no bar before any move";

    auto const moved = Clock::now();
    ASSERT_TRUE(Xdotool("mousemove --window " + std::to_string(window) + " 400 300"));
    ASSERT_TRUE(AwaitBar(expected, kDeadline)) << "the bar did not come with the mouse";
    auto const shot = Capture("kestova");

    EXPECT_EQ(AwaitPicture("kestova", expected.screen, expected.colors, kDeadline, "bar_faded"), "") << "the bar did not fade";
    EXPECT_GE(Clock::now() - moved, 1900ms) << "the bar went before two seconds of play";
    // The bar lay over the lower edge only: above it, the picture row for row.
    auto const clean = Capture("kestova");
    ASSERT_EQ(clean.width, shot.width);
    auto const layout = player::LayOutBar(shot.width, shot.height, 0);
    std::size_t const row_bytes = static_cast<std::size_t>(shot.width) * 3;
    auto const bar_start = static_cast<std::size_t>(layout.bar.y) * row_bytes;
    EXPECT_TRUE(std::equal(shot.rgb.begin(), shot.rgb.begin() + static_cast<std::ptrdiff_t>(bar_start), clean.rgb.begin()));
    EXPECT_FALSE(std::equal(shot.rgb.begin() + static_cast<std::ptrdiff_t>(bar_start), shot.rgb.end(), clean.rgb.begin() + static_cast<std::ptrdiff_t>(bar_start)));
    showcase->signal(SIGTERM);
    EXPECT_TRUE(showcase->wait_exit(kDeadline));
}

// Started paused, the bar is held but not yet on view: a mouse move brings it, as a key does.
TEST_F(BarWindowTest, AfterAPausedStartAMouseMoveShowsTheBar)
{
    std::uint64_t const frame = 2311;
    auto const run = RunHeadless({ frame });
    auto const& expected = run.pictures.at(frame);
    auto showcase = Showcase({ "--paused", "--frame", std::to_string(frame) });
    unsigned long const window = AwaitWindow("kestova", kDeadline);
    ASSERT_NE(window, 0u) << "the showcase's window did not appear";
    ASSERT_EQ(AwaitPicture("kestova", expected.screen, expected.colors, kDeadline, "paused_bar_hidden"), "") << "no bar before any move";
    ASSERT_TRUE(Xdotool("mousemove --window " + std::to_string(window) + " 400 300"));
    EXPECT_TRUE(AwaitBar(expected, kDeadline)) << "the bar did not come with the mouse";
    showcase->signal(SIGTERM);
    EXPECT_TRUE(showcase->wait_exit(kDeadline));
}

TEST_F(BarWindowTest, ClickAndDragOnTheTimelineLandOnTheFramesUnderThePointerAndTheWheelSteps)
{
    auto const run = RunHeadless({ 10, 2311 });
    auto showcase = Showcase({ "--paused", "--frame", "10" });
    unsigned long const window = AwaitWindow("kestova", kDeadline);
    ASSERT_NE(window, 0u) << "the showcase's window did not appear";
    ASSERT_EQ(AwaitFrame(window, 10, kDeadline), 10);
    auto const& start = run.pictures.at(10);
    ASSERT_EQ(AwaitPicture("kestova", start.screen, start.colors, kDeadline, "timeline_bar_hidden"), "") << "no bar before any move";
    auto const shot = Capture("kestova");
    auto const layout = player::LayOutBar(shot.width, shot.height, 0);
    int const y = layout.timeline.y + layout.timeline.height / 2;
    // The middle of a long frame: the pixel under the pointer falls well inside it.
    auto x_of = [&](std::uint64_t frame) {
        auto const& f = run.frames.at(frame);
        return layout.timeline.x + static_cast<int>((f.start_seconds + f.length_seconds / 2) / run.seconds * layout.timeline.width);
    };
    std::string const on = "--window " + std::to_string(window) + " ";
    ASSERT_TRUE(Xdotool("mousemove " + on + std::to_string(x_of(3666)) + " " + std::to_string(y)));
    ASSERT_TRUE(AwaitBar(start, kDeadline)) << "the bar did not come with the mouse";
    ASSERT_TRUE(Xdotool("click 1"));
    EXPECT_EQ(AwaitFrame(window, 3666, kDeadline), 3666) << "the click";

    // A drag: the pictures follow the pointer while the button is held.
    ASSERT_TRUE(Xdotool("mousemove " + on + std::to_string(x_of(3766)) + " " + std::to_string(y) + " mousedown 1"));
    EXPECT_EQ(AwaitFrame(window, 3766, kDeadline), 3766) << "the press";
    ASSERT_TRUE(Xdotool("mousemove " + on + std::to_string(x_of(3966)) + " " + std::to_string(y - 40)));
    EXPECT_EQ(AwaitFrame(window, 3966, kDeadline), 3966) << "the drag, above the timeline";
    ASSERT_TRUE(Xdotool("mousemove " + on + std::to_string(x_of(4166)) + " " + std::to_string(y)));
    EXPECT_EQ(AwaitFrame(window, 4166, kDeadline), 4166) << "the drag";
    ASSERT_TRUE(Xdotool("mouseup 1"));

    // The release leaves the run where the drag took it, and the drag ends with it: a drag still
    // held would take the move to x 400 to another frame before the wheel steps from there.
    ASSERT_GT(std::abs(x_of(4166) - 400), 10);
    ASSERT_TRUE(Xdotool("mousemove " + on + "400 300 click 5"));
    EXPECT_EQ(AwaitFrame(window, 4167, kDeadline), 4167) << "the release, then the wheel down";
    ASSERT_TRUE(Xdotool("click 4"));
    EXPECT_EQ(AwaitFrame(window, 4166, kDeadline), 4166) << "the wheel up";

    // A frame typed into the go-to field.
    ASSERT_TRUE(x->send_keys(window, "g numbersign 2 3 1 1 Return"));
    EXPECT_EQ(AwaitFrame(window, 2311, kDeadline), 2311) << "G #2311 Enter";
    auto const& typed = run.pictures.at(2311);
    ASSERT_EQ(AwaitCapture("kestova", [&](RgbImage const& s) { return AboveTheBar(s, typed); }, kDeadline, "before_help"), "");
    // The help opens in the bar; the title goes on naming the frame.
    ASSERT_TRUE(x->send_keys(window, "F1"));
    EXPECT_EQ(AwaitListOfKeys(typed, "help_in_bar"), "") << "F1 did not open the list of keys in the bar";
    // What must not come: the help in the title. Bounded, as a wait for nothing to happen must
    // be; the list on view shows F1 was taken.
    std::string const title = AwaitTitle(window, "Space pause", 1s);
    EXPECT_EQ(title.find("Space pause"), std::string::npos) << title;
    EXPECT_EQ(FrameOf(title), 2311) << title;
    showcase->signal(SIGTERM);
    EXPECT_TRUE(showcase->wait_exit(kDeadline));
}

// A go-to naming no moment of the run is refused and the run stays where it was: Escape closes
// the field and Right steps on from the same frame.
TEST_F(BarWindowTest, AGoToTheRunLacksStaysWhereItWas)
{
    auto showcase = Showcase({ "--paused", "--frame", "10" });
    unsigned long const window = AwaitWindow("kestova", kDeadline);
    ASSERT_NE(window, 0u) << "the showcase's window did not appear";
    ASSERT_EQ(AwaitFrame(window, 10, kDeadline), 10);
    long frame = 10;
    for (char const* keys : { "N o p e", "B o x G r o w colon 2 0", "W i p e T o u r 1 colon 2", "F i n a l e colon 2" }) {
        ASSERT_TRUE(x->send_keys(window, std::string("g ") + keys + " Return Escape Right"));
        ++frame;
        EXPECT_EQ(AwaitFrame(window, frame, kDeadline), frame) << keys;
        frame = FrameOf(x->title(window));
    }
    showcase->signal(SIGTERM);
    EXPECT_TRUE(showcase->wait_exit(kDeadline));
}

// F1 opens the list of keys over an open go-to field, which keeps what was typed.
TEST_F(BarWindowTest, F1OverTheGoToFieldOpensTheListAndTheFieldStillGoes)
{
    auto const run = RunHeadless({ 10 });
    auto const& start = run.pictures.at(10);
    auto showcase = Showcase({ "--paused", "--frame", "10" });
    unsigned long const window = AwaitWindow("kestova", kDeadline);
    ASSERT_NE(window, 0u) << "the showcase's window did not appear";
    ASSERT_EQ(AwaitFrame(window, 10, kDeadline), 10);
    ASSERT_EQ(AwaitPicture("kestova", start.screen, start.colors, kDeadline, "field_bar_hidden"), "") << "no bar before any key";
    // The field opens in the bar's own rows: the bar comes with it, the picture above stays.
    ASSERT_TRUE(x->send_keys(window, "g numbersign 2"));
    ASSERT_TRUE(AwaitBar(start, kDeadline)) << "the bar did not come with the go-to field";
    EXPECT_EQ(AboveTheBar(Capture("kestova"), start), "") << "the go-to field lies over the picture";
    ASSERT_TRUE(x->send_keys(window, "F1"));
    EXPECT_EQ(AwaitListOfKeys(start, "field_help"), "") << "F1 did not open the list of keys over the field";
    ASSERT_TRUE(x->send_keys(window, "0 Return"));
    EXPECT_EQ(AwaitFrame(window, 20, kDeadline), 20) << "the field lost what was typed before F1";
    showcase->signal(SIGTERM);
    EXPECT_TRUE(showcase->wait_exit(kDeadline));
}

TEST_F(BarWindowTest, ADoubleClickGoesFullscreenAndTheBarWorksThere)
{
    if (!std::filesystem::exists("/usr/bin/openbox"))
        GTEST_SKIP() << "openbox is not installed";
    auto const run = RunHeadless({});
    auto showcase = Showcase({ "--paused", "--frame", "10" });
    unsigned long const window = ManagedWindow();
    ASSERT_NE(window, 0u);

    std::string const on = "--window " + std::to_string(window) + " ";
    // A window just managed may lose its first button to the window manager: the wheel, until
    // it steps a frame, shows that the buttons arrive before the double click counts. A notch
    // not taken within a second is sent again: one lost and one late both leave frame 10.
    ASSERT_TRUE(Xdotool("mousemove " + on + "480 300"));
    for (auto const until = Clock::now() + kDeadline; AwaitFrame(window, 11, 1s) == 10;) {
        ASSERT_LT(Clock::now(), until) << "the wheel over the picture did not step";
        ASSERT_TRUE(Xdotool("click 5"));
    }
    // The two clicks' spacing is the double click's own, well inside its 400 ms.
    ASSERT_TRUE(Xdotool("click --repeat 2 --delay 50 1"));
    RgbImage const shot = AwaitWidth(window, 1280);
    ASSERT_EQ(shot.width, 1280) << "no fullscreen after the double click";
    ASSERT_EQ(shot.height, 1024);

    auto const layout = player::LayOutBar(1280, 1024, 0);
    EXPECT_EQ(layout.scale, 2);
    auto const& f = run.frames.at(3666);
    int const x_at = layout.timeline.x + static_cast<int>((f.start_seconds + f.length_seconds / 2) / run.seconds * layout.timeline.width);
    int const y_at = layout.timeline.y + layout.timeline.height / 2;
    // The second click gave back the first one's pause: the bar is held on view, and the press
    // brings its own place, so the click needs nothing of the move but where it puts the pointer.
    ASSERT_TRUE(Xdotool("mousemove " + on + std::to_string(x_at) + " " + std::to_string(y_at) + " click 1"));
    EXPECT_EQ(AwaitFrame(window, 3666, kDeadline), 3666) << "a click on the fullscreen timeline";
    showcase->signal(SIGTERM);
    EXPECT_TRUE(showcase->wait_exit(kDeadline));
}

// F11 toggles fullscreen, and Alt+Enter too, with the go-to field open as well: the player asks
// the window for it.
TEST_F(BarWindowTest, F11AndAltEnterToggleFullscreen)
{
    if (!std::filesystem::exists("/usr/bin/openbox"))
        GTEST_SKIP() << "openbox is not installed";
    auto showcase = Showcase({ "--paused", "--frame", "10" });
    unsigned long const window = ManagedWindow();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(x->send_keys(window, "F11"));
    EXPECT_EQ(AwaitWidth(window, 1280).width, 1280) << "no fullscreen after F11";
    ASSERT_TRUE(x->send_keys(window, "g alt+Return"));
    EXPECT_NE(AwaitWidth(window, 1280, false).width, 1280) << "still fullscreen after Alt+Enter in the go-to field";
    // The field stayed open: what is typed goes there.
    ASSERT_TRUE(x->send_keys(window, "numbersign 2 0 Return"));
    EXPECT_EQ(AwaitFrame(window, 20, kDeadline), 20) << "the go-to field lost its place to Alt+Enter";
    showcase->signal(SIGTERM);
    EXPECT_TRUE(showcase->wait_exit(kDeadline));
}

}
}
