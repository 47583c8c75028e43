// The showcase's player keys in a real window, sent with xdotool: Space pauses (the picture
// holds), Right shows the next frame of the headless run, End brings the finale's picture at
// once, and the title names the phase, the frame and the pause.
#include <signal.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "headless_run.h"
#include "kestova/images/png_codec.h"
#include "window_fixture.h"

namespace kestova::testing {
namespace {

using namespace std::chrono_literals;

// The first frame held a second or more: the hold after the fly-by's first wipe.
std::uint64_t FirstHoldFrame()
{
    auto const frames = RunHeadless({}).frames;
    for (std::uint64_t i = 0; i < frames.size(); ++i)
        if (frames[i].reason == platform::FrameReason::Wait && frames[i].length_seconds >= 1.0)
            return i;
    return 0;
}

std::uint64_t FinaleFrame()
{
    for (auto const& marker : RunHeadless({}).markers)
        if (marker.name == "Finale")
            return marker.at.frame;
    return 0;
}

// The number of the run's last frame, the end's.
std::uint64_t EndFrame() { return RunHeadless({}).frames.size() - 1; }

class PlayerWindowTest : public XdotoolWindowTest { };

TEST_F(PlayerWindowTest, SpacePausesRightStepsEndSeeksTheFinaleAndTheTitleFollows)
{
    std::uint64_t const finale = FinaleFrame();
    ASSERT_GT(finale, 0u);
    auto const hold = static_cast<long>(FirstHoldFrame());
    ASSERT_GT(hold, 0);
    // The picture alone, as before the bar: the help then shows in the title.
    auto showcase = Showcase({ "--no-bar" }, kTestsLocale);
    ASSERT_TRUE(showcase->started());
    unsigned long const window = AwaitWindow("kestova", kDeadline);
    ASSERT_NE(window, 0u) << "the showcase's window did not appear";

    // Into the one-second hold after the first wipe of the fly-by, once the title names it.
    ASSERT_EQ(AwaitFrame(window, hold, kDeadline), hold) << "the run did not come to its first hold";
    ASSERT_TRUE(x->send_keys(window, "space"));
    std::string title = AwaitTitle(window, "paused", kDeadline);
    ASSERT_NE(title.find("paused"), std::string::npos) << title;
    EXPECT_NE(title.find("fly-by"), std::string::npos) << title;
    long const paused_at = FrameOf(title);
    ASSERT_GE(paused_at, 0) << title;

    auto const stepped = static_cast<std::uint64_t>(paused_at + 1);
    auto const reference = RunHeadless({ static_cast<std::uint64_t>(paused_at), stepped, finale });
    auto const& held = reference.pictures.at(static_cast<std::uint64_t>(paused_at));
    EXPECT_EQ(AwaitPicture("kestova", held.screen, held.colors, kDeadline, "player_paused"), "");
    // What must not come: a change while paused. Bounded, as a wait for nothing to happen must be.
    auto const before = Capture("kestova");
    std::this_thread::sleep_for(1s);
    auto const after = Capture("kestova");
    ASSERT_GT(before.width, 0);
    EXPECT_TRUE(before.rgb == after.rgb) << "the picture changed while paused";
    EXPECT_EQ(FrameOf(x->title(window)), paused_at);

    ASSERT_TRUE(x->send_keys(window, "Right"));
    title = AwaitTitle(window, "frame " + std::to_string(stepped) + " ", kDeadline);
    EXPECT_EQ(FrameOf(title), static_cast<long>(stepped)) << title;
    auto const& next = reference.pictures.at(stepped);
    EXPECT_EQ(AwaitPicture("kestova", next.screen, next.colors, kDeadline, "player_step"), "");

    // How soon the finale comes is the seek benchmark's matter.
    ASSERT_TRUE(x->send_keys(window, "End"));
    auto const& last = reference.pictures.at(finale);
    EXPECT_EQ(AwaitPicture("kestova", last.screen, last.colors, kDeadline, "player_end"), "") << "the finale did not come";
    title = AwaitTitle(window, "finale", kDeadline);
    EXPECT_NE(title.find("finale"), std::string::npos) << title;
    EXPECT_EQ(FrameOf(title), static_cast<long>(finale)) << title;

    // Without the bar, what has no place to show says so in the title.
    ASSERT_TRUE(x->send_keys(window, "g"));
    title = AwaitTitle(window, "go-to field", kDeadline);
    EXPECT_NE(title.find("go-to field"), std::string::npos) << title;

    ASSERT_TRUE(x->send_keys(window, "F1"));
    title = AwaitTitle(window, "Space pause", kDeadline);
    EXPECT_NE(title.find("Space pause"), std::string::npos) << title;
    EXPECT_EQ(title.find("G go to"), std::string::npos) << "the go-to field is the bar's: " << title;

    // Escape closes the list first, then the window.
    ASSERT_TRUE(x->send_keys(window, "Escape"));
    title = AwaitTitle(window, "finale", kDeadline);
    EXPECT_NE(title.find("finale"), std::string::npos) << "Escape did not close the help: " << title;
    // What must not come: the end of the program. Bounded, as a wait for nothing to happen must
    // be; the help gone from the title shows the Escape was taken.
    EXPECT_FALSE(showcase->wait_exit(1s)) << "Escape closed the window over the help";

    // The window goes with the press: xdotool's release then fails, which does not matter.
    x->send_keys(window, "Escape");
    auto const status = showcase->wait_exit(kDeadline);
    ASSERT_TRUE(status) << "Escape did not end the showcase";
    EXPECT_EQ(*status, 0);
}

TEST_F(PlayerWindowTest, StartsPausedOnTheFrameAskedFor)
{
    std::uint64_t const frame = 2311;
    auto const reference = RunHeadless({ frame });
    auto showcase = Showcase({ "--paused", "--frame", std::to_string(frame) }, kTestsLocale);
    ASSERT_TRUE(showcase->started());
    unsigned long const window = AwaitWindow("kestova", kDeadline);
    ASSERT_NE(window, 0u) << "the showcase's window did not appear";
    auto const& expected = reference.pictures.at(frame);
    EXPECT_EQ(AwaitPicture("kestova", expected.screen, expected.colors, kDeadline, "player_start"), "");
    std::string const title = AwaitTitle(window, "paused", kDeadline);
    EXPECT_EQ(FrameOf(title), static_cast<long>(frame)) << title;
    EXPECT_NE(title.find("wipe tour"), std::string::npos) << title;
    showcase->signal(SIGTERM);
    EXPECT_TRUE(showcase->wait_exit(kDeadline));
}

// The title's punctuation follows the locale the showcase is started in: proper under UTF-8,
// ASCII where the desktop could not take it.
TEST_F(PlayerWindowTest, TitlePunctuationFollowsTheLocale)
{
    struct Case {
        char const* locale;
        char const* separator;
    };
    for (auto const& c : { Case { "LC_ALL=C.UTF-8", " \xC2\xB7 frame " }, Case { "LC_ALL=C", " | frame " } }) {
        auto showcase = Showcase({ "--paused", "--frame", "10" }, { c.locale });
        ASSERT_TRUE(showcase->started());
        unsigned long const window = AwaitWindow("kestova", kDeadline);
        ASSERT_NE(window, 0u) << "the showcase's window did not appear";
        std::string const title = AwaitTitle(window, "paused", kDeadline);
        EXPECT_NE(title.find(c.separator), std::string::npos) << c.locale << ": " << title;
        showcase->signal(SIGTERM);
        EXPECT_TRUE(showcase->wait_exit(kDeadline));
    }
}

// Right on the last frame shows the end's picture and keeps the window: stepping never ends
// the program; Left goes back.
TEST_F(PlayerWindowTest, RightOnTheLastFrameKeepsTheWindow)
{
    std::uint64_t const end = EndFrame();
    ASSERT_GT(end, 1u);
    auto showcase = Showcase({ "--paused", "--frame", std::to_string(end - 1) }, kTestsLocale);
    ASSERT_TRUE(showcase->started());
    unsigned long const window = AwaitWindow("kestova", kDeadline);
    ASSERT_NE(window, 0u) << "the showcase's window did not appear";
    ASSERT_EQ(FrameOf(AwaitTitle(window, "paused", kDeadline)), static_cast<long>(end - 1));
    for (char const* key : { "Right", "Right", "Next" }) {
        ASSERT_TRUE(x->send_keys(window, key));
        std::string const title = AwaitTitle(window, "frame " + std::to_string(end) + " ", kDeadline);
        EXPECT_EQ(FrameOf(title), static_cast<long>(end)) << key << ": " << title;
    }
    // Left, taken after the three, shows the window stayed for them.
    ASSERT_TRUE(x->send_keys(window, "Left"));
    EXPECT_EQ(FrameOf(AwaitTitle(window, "frame " + std::to_string(end - 1) + " ", kDeadline)), static_cast<long>(end - 1));
    EXPECT_FALSE(showcase->wait_exit(0ms)) << "the showcase ended";
    showcase->signal(SIGTERM);
    EXPECT_TRUE(showcase->wait_exit(kDeadline));
}


// Started a second before the end: untouched, the window goes at the end as ever; after a key
// (one that commands nothing), the end's picture stays, paused, until Escape. (Without the bar,
// so that the window shows the picture alone.)
TEST_F(PlayerWindowTest, TheEndIsHeldAfterAKeyAndNotWithoutOne)
{
    std::uint64_t const end = EndFrame();
    auto const reference = RunHeadless({ end });
    for (bool const key : { false, true }) {
        SCOPED_TRACE(key ? "after a key" : "untouched");
        auto showcase = Showcase({ "--no-bar", "--at", "102.5" }, kTestsLocale);
        ASSERT_TRUE(showcase->started());
        unsigned long const window = AwaitWindow("kestova", kDeadline);
        ASSERT_NE(window, 0u) << "the showcase's window did not appear";
        if (!key) {
            auto const status = showcase->wait_exit(kDeadline);
            ASSERT_TRUE(status) << "the showcase did not end at its end";
            EXPECT_EQ(*status, 0);
            continue;
        }
        ASSERT_TRUE(x->send_keys(window, "x"));
        std::string const title = AwaitTitle(window, "frame " + std::to_string(end) + " ", kDeadline);
        EXPECT_EQ(FrameOf(title), static_cast<long>(end)) << title;
        EXPECT_NE(title.find("paused"), std::string::npos) << title;
        auto const& last = reference.pictures.at(end);
        EXPECT_EQ(AwaitPicture("kestova", last.screen, last.colors, kDeadline, "held_end"), "");
        // What must not come: the window going after its end's picture. Bounded, as a wait for
        // nothing to happen must be; untouched, it goes as the end comes.
        EXPECT_FALSE(showcase->wait_exit(1s)) << "the window went at the end";
        x->send_keys(window, "Escape");
        auto const status = showcase->wait_exit(kDeadline);
        ASSERT_TRUE(status) << "Escape did not end the held end";
        EXPECT_EQ(*status, 0);
    }
}

// S saves the frame on view into --save-dir as an indexed PNG of its picture, Shift+S what plays
// as a GIF; the run stays on the frame on view, paused.
TEST_F(PlayerWindowTest, SAndShiftSSaveIntoTheSaveFolder)
{
    std::uint64_t const frame = 2311;
    auto const reference = RunHeadless({ frame });
    std::string folder = (std::filesystem::temp_directory_path() / "showcase-saves-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(folder.data()));
    struct Cleanup {
        std::string path;
        ~Cleanup() { std::filesystem::remove_all(path); }
    } cleanup { folder };
    auto showcase = Showcase({ "--no-bar", "--paused", "--frame", std::to_string(frame), "--save-dir", folder }, kTestsLocale);
    ASSERT_TRUE(showcase->started());
    unsigned long const window = AwaitWindow("kestova", kDeadline);
    ASSERT_NE(window, 0u) << "the showcase's window did not appear";
    ASSERT_EQ(FrameOf(AwaitTitle(window, "paused", kDeadline)), static_cast<long>(frame));

    auto await_file = [&](std::string const& extension) {
        auto const deadline = std::chrono::steady_clock::now() + kDeadline;
        for (;;) {
            for (auto const& entry : std::filesystem::directory_iterator(folder))
                if (entry.path().extension() == extension)
                    return entry.path();
            if (std::chrono::steady_clock::now() >= deadline)
                return std::filesystem::path {};
            std::this_thread::sleep_for(20ms);
        }
    };
    ASSERT_TRUE(x->send_keys(window, "s"));
    auto const png = await_file(".png");
    ASSERT_FALSE(png.empty()) << "no PNG saved";
    EXPECT_EQ(png.filename(), "frame-002311.png");
    std::string const told = AwaitTitle(window, "saved frame-002311.png", kDeadline);
    EXPECT_NE(told.find("saved frame-002311.png in "), std::string::npos) << "the title tells of the save: " << told;
    // A save is written under a hidden name and given its own once whole: no wait for the rest.
    std::ifstream in(png, std::ios::binary);
    std::vector<std::uint8_t> const bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto const decoded = DecodePng(bytes, 1u << 20);
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_TRUE(decoded->indexed);
    auto const& expected = reference.pictures.at(frame);
    EXPECT_TRUE(std::equal(expected.screen.begin(), expected.screen.end(), decoded->pixels.begin(), decoded->pixels.end()))
        << "the PNG is not the frame's picture";

    ASSERT_TRUE(x->send_keys(window, "shift+s"));
    auto const gif = await_file(".gif");
    ASSERT_FALSE(gif.empty()) << "no GIF saved";
    EXPECT_EQ(FrameOf(AwaitTitle(window, "paused", kDeadline)), static_cast<long>(frame));
    EXPECT_EQ(AwaitPicture("kestova", expected.screen, expected.colors, kDeadline, "after_save"), "");
    showcase->signal(SIGTERM);
    EXPECT_TRUE(showcase->wait_exit(kDeadline));
}


// --at takes a marker's name too, NAME:N for its N-th time.
TEST_F(PlayerWindowTest, StartsAfterTheMarkerNamed)
{
    auto const markers = RunHeadless({}).markers;
    auto frame_of = [&](std::string const& name, unsigned occurrence) {
        unsigned seen = 0;
        for (auto const& marker : markers)
            if (marker.name == name && ++seen == occurrence)
                return static_cast<long>(marker.at.frame);
        return -1L;
    };
    for (auto const& [at, frame] : { std::pair { "WipeTour1", frame_of("WipeTour1", 1) }, std::pair { "BoxGrow:3", frame_of("BoxGrow", 3) } }) {
        SCOPED_TRACE(at);
        ASSERT_GT(frame, 0);
        auto showcase = Showcase({ "--paused", "--at", at }, kTestsLocale);
        ASSERT_TRUE(showcase->started());
        unsigned long const window = AwaitWindow("kestova", kDeadline);
        ASSERT_NE(window, 0u) << "the showcase's window did not appear";
        EXPECT_EQ(FrameOf(AwaitTitle(window, "paused", kDeadline)), frame);
        showcase->signal(SIGTERM);
        EXPECT_TRUE(showcase->wait_exit(kDeadline));
    }
}

}
}
