// The study views in a real window, keys and clicks sent by xdotool: I, P and D each change what
// the window shows and, all off again, it shows the headless frame alone; the colour grid's
// swatches are the frame's colour table and a click on one lights exactly that index's pixels;
// D shows bright exactly the pixels in which the frame differs from the headless frame before.
#include <signal.h>

#include "headless_run.h"
#include "kestova/platform/presenting/letterbox.h"
#include "kestova/player/study/study_layout.h"
#include "kestova/player/study/study_views.h"
#include "kestova/platform/vga6_widening.h"
#include "window_fixture.h"

namespace kestova::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A frame of a wipe: pixels and colours both change from the frame before.
constexpr std::uint64_t kFrame = 2311;

std::uint32_t Rgb8(platform::ColorTable const& colors, std::uint8_t index)
{
    auto const at = std::size_t { index } * 3;
    return std::uint32_t { platform::WidenVga6(colors[at]) } << 16 | std::uint32_t { platform::WidenVga6(colors[at + 1]) } << 8
        | platform::WidenVga6(colors[at + 2]);
}

// The window pixel at the centre of picture pixel (x, y).
std::uint32_t PictureSample(RgbImage const& shot, int x, int y)
{
    auto const rect = platform::PictureRect(shot.width, shot.height);
    return shot.at(rect.x + (2 * x + 1) * rect.width / (2 * kWidth), rect.y + (2 * y + 1) * rect.height / (2 * kHeight));
}

// The first picture pixel from row `first_row` on whose window sample is not `expected(index, i)`,
// or empty.
template <typename Expected>
std::string CheckPixels(RgbImage const& shot, platform::ScreenBuffer const& screen, Expected expected, int first_row = 0)
{
    for (int y = first_row; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            std::size_t const i = static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x);
            std::uint32_t const want = expected(screen[i], i) & 0xFFFFFF;
            std::uint32_t const got = PictureSample(shot, x, y);
            if (got != want) {
                char text[96];
                std::snprintf(text, sizeof text, "pixel %d, %d (index %u): %06X, not %06X", x, y, screen[i], got, want);
                return text;
            }
        }
    return {};
}

class StudyWindowTest : public XdotoolWindowTest {
protected:
    void SetUp() override
    {
        XdotoolWindowTest::SetUp();
        if (IsSkipped())
            return;
        run = RunHeadless({ Frame() - 1, Frame() });
        // No bar: the picture alone is what the views change.
        showcase = Showcase({ "--paused", "--no-bar", "--frame", std::to_string(Frame()) });
        window = AwaitWindow("kestova", kDeadline);
        ASSERT_NE(window, 0u) << "the showcase's window did not appear";
        on = "--window " + std::to_string(window) + " ";
        ASSERT_EQ(AwaitPicture("kestova", now().screen, now().colors, kDeadline, "study_start"), "");
    }

    void TearDown() override
    {
        if (showcase) {
            showcase->signal(SIGTERM);
            EXPECT_TRUE(showcase->wait_exit(kDeadline));
        }
    }

    virtual std::uint64_t Frame() const { return kFrame; }
    HeadlessPicture const& now() const { return run.pictures.at(Frame()); }
    HeadlessPicture const& before() const { return run.pictures.at(Frame() - 1); }

    // Whether picture pixel i shows another colour than in the frame before.
    bool ShowsAnotherColor(std::size_t i) const
    {
        return Rgb8(now().colors, now().screen[i]) != Rgb8(before().colors, before().screen[i]);
    }
    // D's picture: bright the pixels shown in another colour, the rest dimmed.
    std::string CheckChangesPicture(RgbImage const& shot, int first_row = 0) const
    {
        return CheckPixels(
            shot, now().screen,
            [&](std::uint8_t index, std::size_t i) {
                std::uint32_t const c = Rgb8(now().colors, index);
                return ShowsAnotherColor(i) ? ((c >> 1) & 0x7F7F7F) + 0x808080 : (c >> 2) & 0x3F3F3F;
            },
            first_row);
    }

    // The capture once `check` finds nothing wrong with it, within `timeout`; else fails with
    // what it found last.
    template <typename Check>
    RgbImage AwaitShot(Check check, std::string const& what, std::chrono::milliseconds timeout = kDeadline)
    {
        std::string wrong;
        for (auto const until = Clock::now() + timeout;; std::this_thread::sleep_for(30ms)) {
            auto shot = Capture("kestova");
            wrong = shot.width ? check(shot) : "no capture";
            if (wrong.empty() || Clock::now() >= until) {
                EXPECT_EQ(wrong, "") << what;
                return shot;
            }
        }
    }

    std::string PlainPicture(RgbImage const& shot) const { return CheckScaledPicture(shot, now().screen, now().colors); }

    HeadlessRun run;
    std::unique_ptr<ChildProcess> showcase;
    unsigned long window = 0;
    std::string on;
};

TEST_F(StudyWindowTest, EachKeyTogglesItsViewAndTheGridIsTheColorTable)
{
    auto const& frame = now();
    ASSERT_TRUE(Xdotool("mousemove " + on + "300 250"));
    // Each view on changes the window; off again, it is the headless frame.
    for (char const* key : { "i", "p", "d" }) {
        ASSERT_TRUE(x->send_keys(window, key));
        AwaitShot([&](RgbImage const& shot) { return PlainPicture(shot).empty() ? std::string("the picture alone") : std::string(); },
            std::string(key) + " on");
        ASSERT_TRUE(x->send_keys(window, key));
        AwaitShot([&](RgbImage const& shot) { return PlainPicture(shot); }, std::string(key) + " off again");
    }

    // The grid: each swatch's centre is its entry of the frame's colour table.
    ASSERT_TRUE(x->send_keys(window, "p"));
    auto const grid_check = [&](RgbImage const& shot) -> std::string {
        auto const layout = player::LayOutStudy(shot.width, shot.height, true, 0, 0, std::nullopt);
        for (int index = 0; index < 256; ++index) {
            auto const cell = player::GridCell(layout, index);
            std::uint32_t const got = shot.at(cell.x + cell.width / 2, cell.y + cell.height / 2);
            if (got != Rgb8(frame.colors, static_cast<std::uint8_t>(index)))
                return "entry " + std::to_string(index) + " shows " + std::to_string(got);
        }
        return {};
    };
    auto const shot = AwaitShot(grid_check, "the grid's swatches");

    // A click on the entry of a pixel of the picture lights every pixel of that index, no other.
    std::uint8_t const lit = frame.screen[100 * kWidth + 160];
    auto const cell = player::GridCell(player::LayOutStudy(shot.width, shot.height, true, 0, 0, std::nullopt), lit);
    ASSERT_TRUE(Xdotool("mousemove " + on + std::to_string(cell.x + cell.width / 2) + " " + std::to_string(cell.y + cell.height / 2) + " click 1"));
    auto const dimmed = [&](std::uint8_t index) { return (Rgb8(frame.colors, index) >> 2) & 0x3F3F3F; };
    AwaitShot(
        [&](RgbImage const& s) {
            // The grid lies over the picture's corner: the rows under it are left out.
            auto const layout = player::LayOutStudy(s.width, s.height, true, 0, 0, std::nullopt);
            auto const rect = platform::PictureRect(s.width, s.height);
            int const below = (layout.grid_panel.y + layout.grid_panel.height - rect.y) * kHeight / rect.height + 1;
            return CheckPixels(
                s, frame.screen, [&](std::uint8_t index, std::size_t) { return index == lit ? player::kLitIndexColor : dimmed(index); }, below);
        },
        "the lit index");
    // P again: the grid goes, and the lit pixels with it.
    ASSERT_TRUE(x->send_keys(window, "p"));
    AwaitShot([&](RgbImage const& s) { return PlainPicture(s); }, "the grid and its lit pixels gone");
}

// Keys sent in one burst, with no time between them, all take effect: I, P, D and I again leave
// the grid and the changed pixels on view, and no inspector's panel beside the pointer.
TEST_F(StudyWindowTest, KeysInABurstAllTakeEffect)
{
    auto const& frame = now();
    ASSERT_TRUE(Xdotool("mousemove " + on + "300 250"));
    ASSERT_TRUE(x->send_keys(window, "--delay 0 i p d i"));
    AwaitShot(
        [&](RgbImage const& shot) -> std::string {
            auto const layout = player::LayOutStudy(shot.width, shot.height, true, 0, 0, std::nullopt);
            for (int index = 0; index < 256; ++index) {
                auto const cell = player::GridCell(layout, index);
                if (shot.at(cell.x + cell.width / 2, cell.y + cell.height / 2) != Rgb8(frame.colors, static_cast<std::uint8_t>(index)))
                    return "no colour grid (P lost)";
            }
            auto const rect = platform::PictureRect(shot.width, shot.height);
            int const below = (layout.grid_panel.y + layout.grid_panel.height - rect.y) * kHeight / rect.height + 1;
            return CheckChangesPicture(shot, below);
        },
        // The first view on plays the run again up to the frame, which a loaded machine makes slow.
        "the burst's grid and changed pixels, without the inspector");
}

TEST_F(StudyWindowTest, DShowsBrightThePixelsThatDifferFromTheFrameBefore)
{
    std::size_t changed = 0;
    for (std::size_t i = 0; i < kPictureBytes; ++i)
        changed += ShowsAnotherColor(i);
    ASSERT_GT(changed, 0u);
    ASSERT_LT(changed, kPictureBytes);
    ASSERT_TRUE(x->send_keys(window, "d"));
    AwaitShot([&](RgbImage const& shot) { return CheckChangesPicture(shot); }, "the changed pixels bright, the rest dimmed");
    std::string const title = x->title(window);
    EXPECT_NE(title.find("frame " + std::to_string(kFrame)), std::string::npos) << title;
}

// The finale recolours entry 0: its pixels keep their index but show another colour, and D shows
// them bright.
class RecoloredStudyWindowTest : public StudyWindowTest {
protected:
    std::uint64_t Frame() const override { return 4465; }
};

TEST_F(RecoloredStudyWindowTest, DShowsBrightThePixelsOfARecoloredEntry)
{
    std::size_t recolored = 0;
    for (std::size_t i = 0; i < kPictureBytes; ++i)
        recolored += ShowsAnotherColor(i) && now().screen[i] == before().screen[i];
    ASSERT_GT(recolored, 0u) << "frame " << Frame() << " recolours no pixel through the colour table";
    ASSERT_TRUE(x->send_keys(window, "d"));
    AwaitShot([&](RgbImage const& shot) { return CheckChangesPicture(shot); }, "the recoloured pixels bright, the rest dimmed");
}

}
}
