// Shows the probe picture (probe_picture.h) in a window and holds it for a minute, so a test
// can look at the window, resize it, close it or signal the program. Exits with 3 when the
// hold runs out, else with the status the window display ends the program with.
#include <cstdio>
#include <string>

#include "kestova/platform/host.h"
#include "kestova/platform/window/window_display.h"
#include "probe_picture.h"

int main()
{
    using namespace kestova;
    std::string error;
    auto window = platform::WindowDisplay::Open(testing::kProbeTitle, error);
    if (!window) {
        std::fprintf(stderr, "window_probe: %s\n", error.c_str());
        return 2;
    }
    platform::InstallDisplay(*window);
    bool held = false;
    int const status = platform::RunProgram([&] {
        window->set_mode_13h();
        auto const colors = testing::ProbeColors();
        window->set_colors(colors);
        window->screen() = testing::ProbePicture();
        window->wait(60'000'000);
        held = true;
    });
    return held ? 3 : status;
}
