// The window display on a real X server, through window_probe and its known picture.
#include <signal.h>

#include "probe_picture.h"
#include "window_fixture.h"

namespace kestova::testing {
namespace {

using namespace std::chrono_literals;

class ProbeWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (IsSkipped())
            return;
        probe = Launch(WINDOW_PROBE_EXE, ::testing::TempDir());
        ASSERT_TRUE(probe->started());
        ASSERT_NE(AwaitWindow(kProbeTitle, kDeadline), 0u) << "the probe's window did not appear";
    }

    std::unique_ptr<ChildProcess> probe;
    platform::ScreenBuffer const picture = ProbePicture();
    platform::ColorTable const colors = ProbeColors();
};

TEST_F(ProbeWindowTest, ShowsThePictureScaledAtFourToThreeWithWidenedColors)
{
    EXPECT_EQ(AwaitPicture(kProbeTitle, picture, colors, kDeadline, "probe_default"), "");
    auto const shot = Capture(kProbeTitle);
    ASSERT_EQ(shot.width, 960);
    ASSERT_EQ(shot.height, 720);
    // Block k shows (k, 63 - k, 37k mod 64) widened: spot checks of the 6-to-8-bit levels,
    // at the centre of blocks k = 1, 32 and 63 (40 x 25 picture pixels, shown 3 x 3.6 times).
    auto block_centre = [&](int k) { return shot.at((k % 8 * 40 + 20) * 3, static_cast<int>((k / 8 * 25 + 15) * 3.6)); };
    EXPECT_EQ(block_centre(1), 0x04FB96u);  // 1 -> 4, 62 -> 251, 37 -> 150
    EXPECT_EQ(block_centre(32), 0x827D82u); // 32 -> 130, 31 -> 125, 32 * 37 mod 64 = 32 -> 130
    EXPECT_EQ(block_centre(63), 0xFF006Du); // 63 -> 255, 0 -> 0, 63 * 37 mod 64 = 27 -> 109

    // Resized by the desktop: the picture keeps its shape, letterboxed in black.
    struct Size {
        int width, height;
    };
    for (auto const [width, height] : { Size { 1000, 600 }, Size { 700, 700 }, Size { 641, 479 }, Size { 320, 200 } }) {
        x->resize(x->find_window(kProbeTitle), width, height);
        EXPECT_EQ(AwaitPicture(kProbeTitle, picture, colors, kDeadline, "probe_" + std::to_string(width) + "x" + std::to_string(height)), "")
            << width << " x " << height;
    }

    x->request_close(x->find_window(kProbeTitle));
    auto const status = probe->wait_exit(kDeadline);
    ASSERT_TRUE(status) << "closing the window did not end the program";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(x->find_window(kProbeTitle), 0u);
}

TEST_F(ProbeWindowTest, StopSignalsEndThePauseAtOnceWithTheirStatus)
{
    ASSERT_EQ(AwaitPicture(kProbeTitle, picture, colors, kDeadline, "probe_before_signal"), "");
    // One probe per signal: this test's probe takes SIGINT, a second one SIGTERM.
    struct Case {
        int signal_number, status;
    };
    for (auto const [signal_number, expected] : { Case { SIGINT, 130 }, Case { SIGTERM, 143 } }) {
        if (signal_number != SIGINT) {
            probe = Launch(WINDOW_PROBE_EXE, ::testing::TempDir());
            ASSERT_NE(AwaitWindow(kProbeTitle, kDeadline), 0u);
            ASSERT_EQ(AwaitPicture(kProbeTitle, picture, colors, kDeadline, "probe_before_signal"), "");
        }
        auto const sent = std::chrono::steady_clock::now();
        probe->signal(signal_number);
        auto const status = probe->wait_exit(kDeadline);
        auto const took = std::chrono::steady_clock::now() - sent;
        ASSERT_TRUE(status) << "signal " << signal_number << " did not end the program cleanly"
                            << (probe->ended_by_signal() ? " (killed by it)" : "");
        EXPECT_EQ(*status, expected) << "signal " << signal_number;
        EXPECT_LT(took, 1s) << "signal " << signal_number;
        EXPECT_EQ(x->find_window(kProbeTitle), 0u);
    }
}

}
}
