// The CRT look in a real window: --crt shows the look's kernel output at the size the picture
// takes in the window (also after a resize); C turns it off, and the window then shows the
// headless frame exactly as without the look, and on again. (The bar, which the keys bring over
// the picture, is left out: --no-bar.)
#include <signal.h>

#include <filesystem>

#include "kestova/platform/crt_look.h"
#include "kestova/platform/headless_display.h"
#include "kestova/platform/host.h"
#include "kestova/platform/letterbox.h"
#include "showcase/showcase.h"
#include "window_fixture.h"

namespace kestova::testing {
namespace {

using namespace std::chrono_literals;

struct Picture {
    platform::ScreenBuffer screen {};
    platform::ColorTable colors {};
};

Picture HeadlessFrame(std::uint64_t wanted)
{
    Picture picture;
    auto const previous_folder = std::filesystem::current_path();
    std::filesystem::current_path(KESTOVA_DATA_DIR);
    {
        platform::HeadlessDisplay display;
        std::uint64_t frame = 0;
        display.add_observer([&](platform::Frame const& presented) {
            if (frame++ == wanted)
                picture = { presented.screen, presented.colors_vga6 };
        });
        platform::InstallDisplay(display);
        platform::RunProgram(showcase::RunShowcase);
    }
    std::filesystem::current_path(previous_folder);
    return picture;
}

// Empty when the capture shows the look of `picture` in the picture's place, letterboxed in
// black; else the first wrong pixel and how many are wrong.
std::string CheckLook(RgbImage const& shot, Picture const& picture)
{
    if (shot.width <= 0)
        return "no capture";
    auto const rect = platform::PictureRect(shot.width, shot.height);
    platform::CrtLook look(rect.width, rect.height);
    std::vector<std::uint32_t> expected(static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height));
    look.draw(picture.screen, platform::BuildArgbTable(picture.colors), expected.data(), static_cast<std::size_t>(rect.width) * 4);
    std::size_t wrong = 0;
    std::string first;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            bool const inside = x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
            std::uint32_t const want = inside ? expected[static_cast<std::size_t>(y - rect.y) * rect.width + (x - rect.x)] & 0xFFFFFFu : 0;
            if (shot.at(x, y) == want)
                continue;
            if (wrong++ == 0) {
                char text[96];
                std::snprintf(text, sizeof text, "pixel %d,%d is %06x, not %06x", x, y, shot.at(x, y), want);
                first = text;
            }
        }
    return wrong == 0 ? "" : first + " (" + std::to_string(wrong) + " wrong)";
}

class CrtWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (IsSkipped())
            return;
        if (std::system("command -v xdotool > /dev/null 2>&1") != 0)
            GTEST_SKIP() << "xdotool is not installed";
    }

    std::string AwaitLook(Picture const& picture, std::chrono::milliseconds timeout, std::string const& name) const
    {
        auto const deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            auto const shot = Capture("kestova");
            std::string mismatch = CheckLook(shot, picture);
            if (mismatch.empty() || std::chrono::steady_clock::now() >= deadline) {
                if (!mismatch.empty()) {
                    std::string const path = ::testing::TempDir() + name + ".ppm";
                    WritePpm(path, shot);
                    mismatch += "; capture in " + path;
                }
                return mismatch;
            }
            std::this_thread::sleep_for(20ms);
        }
    }
};

TEST_F(CrtWindowTest, TheOptionAndCTurnTheLookOnAndOff)
{
    std::uint64_t const frame = 2311;
    Picture const picture = HeadlessFrame(frame);
    ChildProcess showcase({ KESTOVA_SHOWCASE_EXE, "--paused", "--frame", std::to_string(frame), "--crt", "--no-bar" }, KESTOVA_DATA_DIR,
        { "DISPLAY=" + x->name(), "SDL_VIDEODRIVER=x11", "ASAN_OPTIONS=detect_leaks=0" });
    ASSERT_TRUE(showcase.started());
    unsigned long const window = AwaitWindow("kestova", 10s);
    ASSERT_NE(window, 0u) << "the showcase's window did not appear";
    EXPECT_EQ(AwaitLook(picture, 2s, "crt_on"), "");
    EXPECT_NE(CheckScaledPicture(Capture("kestova"), picture.screen, picture.colors), "") << "the look shows the plain picture";

    ASSERT_TRUE(x->send_keys(window, "c"));
    EXPECT_EQ(AwaitPicture("kestova", picture.screen, picture.colors, 2s, "crt_off"), "");

    ASSERT_TRUE(x->send_keys(window, "c"));
    EXPECT_EQ(AwaitLook(picture, 2s, "crt_on_again"), "");

    // A larger window: the look is drawn anew at the picture's new size, letterboxed.
    x->resize(window, 1100, 850);
    EXPECT_EQ(AwaitLook(picture, 2s, "crt_resized"), "");
    showcase.signal(SIGTERM);
    EXPECT_TRUE(showcase.wait_exit(2s));
}

}
}
