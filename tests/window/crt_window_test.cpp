// The CRT look in a real window: --crt shows the look's kernel output at the size the picture
// takes in the window (also after a resize); C turns it off, and the window then shows the
// headless frame exactly as without the look, and on again. (The bar, which the keys bring over
// the picture, is left out: --no-bar.)
#include <signal.h>

#include "headless_run.h"
#include "kestova/platform/presenting/crt_look.h"
#include "kestova/platform/presenting/letterbox.h"
#include "window_fixture.h"

namespace kestova::testing {
namespace {

using namespace std::chrono_literals;

// Empty when the capture shows the look of `picture` in the picture's place, letterboxed in
// black; else the first wrong pixel and how many are wrong.
std::string CheckLook(RgbImage const& shot, HeadlessPicture const& picture)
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

class CrtWindowTest : public XdotoolWindowTest {
protected:
    std::string AwaitLook(HeadlessPicture const& picture, std::chrono::milliseconds timeout, std::string const& name) const
    {
        return AwaitCapture("kestova", [&](RgbImage const& shot) { return CheckLook(shot, picture); }, timeout, name);
    }
};

TEST_F(CrtWindowTest, TheOptionAndCTurnTheLookOnAndOff)
{
    std::uint64_t const frame = 2311;
    HeadlessPicture const picture = RunHeadless({ frame }).pictures.at(frame);
    auto showcase = Showcase({ "--paused", "--frame", std::to_string(frame), "--crt", "--no-bar" }, kTestsLocale);
    ASSERT_TRUE(showcase->started());
    unsigned long const window = AwaitWindow("kestova", kDeadline);
    ASSERT_NE(window, 0u) << "the showcase's window did not appear";
    EXPECT_EQ(AwaitLook(picture, kDeadline, "crt_on"), "");
    EXPECT_NE(CheckScaledPicture(Capture("kestova"), picture.screen, picture.colors), "") << "the look shows the plain picture";

    ASSERT_TRUE(x->send_keys(window, "c"));
    EXPECT_EQ(AwaitPicture("kestova", picture.screen, picture.colors, kDeadline, "crt_off"), "");

    ASSERT_TRUE(x->send_keys(window, "c"));
    EXPECT_EQ(AwaitLook(picture, kDeadline, "crt_on_again"), "");

    // A larger window: the look is drawn anew at the picture's new size, letterboxed.
    x->resize(window, 1100, 850);
    EXPECT_EQ(AwaitLook(picture, kDeadline, "crt_resized"), "");
    showcase->signal(SIGTERM);
    EXPECT_TRUE(showcase->wait_exit(kDeadline));
}

}
}
