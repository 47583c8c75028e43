// The showcase's window taken away by another program (destroyed, or its connection ended as
// xkill does): the showcase ends with status 1 and one line on stderr, not the X library's
// report.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "window_fixture.h"

namespace kestova::testing {
namespace {

using namespace std::chrono_literals;

constexpr char const* kShowcaseTitle = "kestova showcase";

// A file that can't be opened or is empty gives an empty string, which then fails the line count
// below.
std::string ReadText(std::filesystem::path const& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class WindowTakenAway : public WindowTest { };

TEST_F(WindowTakenAway, EndsTheShowcaseWithOneLineAndStatusOne)
{
    struct Case {
        char const* name;
        void (XSession::*take_away)(unsigned long) const;
    };
    for (auto const& c : { Case { "destroyed", &XSession::destroy }, Case { "client_killed", &XSession::kill_client } }) {
        std::string const err = ::testing::TempDir() + "window_taken_away_" + c.name + ".err";
        auto showcase = std::make_unique<ChildProcess>(
            std::vector<std::string> { "/bin/sh", "-c", std::string("exec '") + KESTOVA_SHOWCASE_EXE + "' 2>'" + err + "'" }, KESTOVA_DATA_DIR,
            std::vector<std::string> { "DISPLAY=" + x->name(), "SDL_VIDEODRIVER=x11", "ASAN_OPTIONS=detect_leaks=0" });
        ASSERT_TRUE(showcase->started());
        auto const window = AwaitWindow(kShowcaseTitle, kDeadline);
        ASSERT_NE(window, 0u) << c.name;
        // Taken away while the run plays, once the title names a frame of it.
        ASSERT_GE(FrameOf(AwaitTitleWhere(window, [](std::string const& title) { return FrameOf(title) >= 0; }, kDeadline)), 0) << c.name;
        ((*x).*c.take_away)(window);
        auto const status = showcase->wait_exit(kDeadline);
        ASSERT_TRUE(status) << c.name << ": did not end" << (showcase->ended_by_signal() ? " (killed by a signal)" : "");
        EXPECT_EQ(*status, 1) << c.name;
        std::string const text = ReadText(err);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << c.name << ": " << text;
        EXPECT_EQ(text.rfind("showcase: ", 0), 0u) << c.name << ": " << text;
        std::filesystem::remove(err);
    }
}

}
}
