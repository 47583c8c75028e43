// The showcase program in a window on a real X server: what it shows at a few moments is what
// the same script shows on the headless display at those moments (scaled, with 8-bit colours),
// its pauses are never cut short, and it ends by itself, or at once when asked to stop.
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "headless_run.h"
#include "window_fixture.h"

namespace kestova::testing {
namespace {

using namespace std::chrono_literals;
using Seconds = std::chrono::duration<double>;

// Its title changes with what is on view; it always starts so.
constexpr char const* kShowcaseTitle = "kestova";

// The moments to look at, in seconds of virtual time: the one-second hold after the first
// wipe, the longest pause of the middle of the run, and the last three-second wait.
struct Moments {
    double first_hold_s = -1, middle_s = -1, last_wait_s = -1;
    long first_hold_frame = -1;
    double total_s = 0;
};

Moments const& ReferenceMoments()
{
    static Moments const moments = [] {
        auto const run = RunHeadless({});
        Moments m;
        m.total_s = run.seconds;
        double longest_middle = 0;
        for (std::size_t i = 0; i < run.frames.size(); ++i) {
            auto const& f = run.frames[i];
            double const length = f.length_seconds, start_s = f.start_seconds, end_s = start_s + length;
            if (f.reason != platform::FrameReason::Wait)
                continue;
            if (m.first_hold_s < 0 && length >= 1.0) {
                m.first_hold_s = (start_s + end_s) / 2;
                m.first_hold_frame = static_cast<long>(i);
            }
            // Late in the wait: the window's lag behind the virtual clock has grown by then.
            if (length >= 3.0)
                m.last_wait_s = start_s + 0.8 * length;
            if (start_s > run.seconds * 0.3 && end_s < run.seconds * 0.7 && length > longest_middle) {
                longest_middle = length;
                m.middle_s = (start_s + end_s) / 2;
            }
        }
        return m;
    }();
    return moments;
}

class ShowcaseWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        for (char const* name : { "KESTOVA.KVX", "shade.ary" })
            ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(KESTOVA_DATA_DIR) / name))
                << name << " is missing from " << KESTOVA_DATA_DIR << " (built by the assets target)";
        WindowTest::SetUp();
    }

    // Starts the showcase and returns once its window is on view: the start of its clock.
    void Start()
    {
        showcase = Launch(KESTOVA_SHOWCASE_EXE, KESTOVA_DATA_DIR);
        ASSERT_TRUE(showcase->started());
        ASSERT_NE(AwaitWindow(kShowcaseTitle, kDeadline), 0u) << "the showcase's window did not appear";
        started = std::chrono::steady_clock::now();
    }

    double Since() const { return Seconds(std::chrono::steady_clock::now() - started).count(); }
    void SleepUntil(double moment_s) const
    {
        std::this_thread::sleep_until(started + std::chrono::duration_cast<std::chrono::steady_clock::duration>(Seconds(moment_s)));
    }

    std::unique_ptr<ChildProcess> showcase;
    std::chrono::steady_clock::time_point started;
};

TEST_F(ShowcaseWindowTest, ShowsWhatTheHeadlessRunShowsAndEndsByItself)
{
    auto const& moments = ReferenceMoments();
    ASSERT_GT(moments.first_hold_s, 0);
    ASSERT_GT(moments.last_wait_s, moments.first_hold_s);
    Start();

    struct Shot {
        char const* name;
        double before_s, after_s;
        RgbImage image;
    };
    std::vector<Shot> shots;
    for (auto const& [name, moment] : { std::pair { "first_hold", moments.first_hold_s }, std::pair { "middle", moments.middle_s },
             std::pair { "last_wait", moments.last_wait_s } }) {
        if (moment < 0)
            continue;
        SleepUntil(moment);
        Shot shot { name, Since(), 0, {} };
        shot.image = Capture(kShowcaseTitle);
        shot.after_s = Since();
        shots.push_back(std::move(shot));
    }

    auto const status = showcase->wait_exit(std::chrono::duration_cast<std::chrono::milliseconds>(Seconds(moments.total_s + 60)));
    double const ended_s = Since();
    ASSERT_TRUE(status) << "the showcase did not end by itself" << (showcase->ended_by_signal() ? " (killed by a signal)" : "");
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(x->find_window(kShowcaseTitle), 0u);
    // Pauses and steps are never shorter than their time; the pace itself is the benchmark's.
    EXPECT_GE(ended_s, moments.total_s - 0.05) << "expected " << moments.total_s << " s";
    EXPECT_LE(ended_s, moments.total_s * 1.1 + 2) << "expected " << moments.total_s << " s";

    // The window lags the virtual clock (start-up, presenting, waking late), never leads it:
    // the picture on view at a moment is one of the frames of the time just before it.
    auto candidate = [](HeadlessFrame const& f, Shot const& shot) {
        return f.start_seconds + f.length_seconds >= shot.before_s - (0.5 + 0.03 * shot.before_s) && f.start_seconds <= shot.after_s + 0.1;
    };
    auto overlaps = [&](std::uint64_t, HeadlessFrame const& f) {
        for (auto const& shot : shots)
            if (candidate(f, shot))
                return true;
        return false;
    };
    auto const reference = RunHeadlessKeeping(overlaps);
    for (auto const& shot : shots) {
        std::string closest;
        bool matched = false;
        for (auto const& [index, kept] : reference.pictures) {
            auto const& f = reference.frames[index];
            if (!candidate(f, shot))
                continue;
            std::string const mismatch = CheckScaledPicture(shot.image, kept.screen, kept.colors);
            if (mismatch.empty()) {
                matched = true;
                break;
            }
            if (f.start_seconds <= shot.before_s)
                closest = "frame " + std::to_string(index) + " at " + std::to_string(f.start_seconds) + " s: " + mismatch;
        }
        if (!matched) {
            std::string const path = ::testing::TempDir() + std::string("showcase_") + shot.name + ".ppm";
            WritePpm(path, shot.image);
            ADD_FAILURE() << "the window at " << shot.before_s << " s (" << shot.name << ") shows none of the frames of that time; "
                          << closest << "; capture in " << path;
        }
    }
}

TEST_F(ShowcaseWindowTest, SigtermDuringAPauseEndsItAtOnce)
{
    auto const& moments = ReferenceMoments();
    ASSERT_GT(moments.first_hold_s, 0);
    Start();
    ASSERT_EQ(AwaitFrame(x->find_window(kShowcaseTitle), moments.first_hold_frame, kDeadline), moments.first_hold_frame)
        << "the run did not come to its first hold";
    auto const sent = std::chrono::steady_clock::now();
    showcase->signal(SIGTERM);
    auto const status = showcase->wait_exit(kDeadline);
    auto const took = std::chrono::steady_clock::now() - sent;
    ASSERT_TRUE(status) << "SIGTERM did not end the showcase cleanly" << (showcase->ended_by_signal() ? " (killed by it)" : "");
    EXPECT_EQ(*status, 143);
    EXPECT_LT(took, 1s);
    EXPECT_EQ(x->find_window(kShowcaseTitle), 0u);
}

}
}
