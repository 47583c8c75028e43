// The showcase on a real X server with leak checking on (in the sanitizer build): the only
// leaks at display start-up are the system D-Bus library's, which tests/sanitizer/lsan.supp
// suppresses, so a run reports nothing but its own line and keeps its exit status. Software
// rendering keeps the GL driver, which leaks on its own, out of the run.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "window_fixture.h"

namespace kestova::testing {
namespace {

using namespace std::chrono_literals;

class LeakCheckedShowcase : public WindowTest { };

TEST_F(LeakCheckedShowcase, WithoutAnArchiveReportsOneLineAndStatusOne)
{
    auto const folder = std::filesystem::path(::testing::TempDir()) / "leak_checked_showcase";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::string const err = (folder / "stderr").string();
    ChildProcess showcase({ "/bin/sh", "-c", std::string("exec '") + KESTOVA_SHOWCASE_EXE + "' 2>'" + err + "'" }, folder.string(),
        { "DISPLAY=" + x->name(), "SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software", "SDL_FRAMEBUFFER_ACCELERATION=0",
            "ASAN_OPTIONS=detect_leaks=1", "LSAN_OPTIONS=print_suppressions=0:suppressions=" KESTOVA_LSAN_SUPPRESSIONS });
    ASSERT_TRUE(showcase.started());
    auto const status = showcase.wait_exit(60s);
    ASSERT_TRUE(status) << "the showcase did not end";
    EXPECT_EQ(*status, 1);
    std::ifstream in(err);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "showcase: cannot open the archive KESTOVA.KVX in " + folder.string() + ": it is missing\n");
    std::filesystem::remove_all(folder);
}

}
}
