// Reports the input it reads in a window, one line each on standard output, for a test that
// types and clicks into the window: "press KEY CHARACTER", "held KEY" when a key is first seen
// held, "released KEY", "click BUTTON X Y", "quit" for a quit request. Escape ends it ("bye").
// It never sets the mode: its window must open all the same.
#include <cstdio>
#include <string>

#include "kestova/input/keyboard.h"
#include "kestova/input/mouse.h"
#include "kestova/input/quit.h"
#include "kestova/palette/wait_retrace.h"
#include "kestova/platform/bios.h"
#include "kestova/platform/host.h"
#include "kestova/platform/window/window_display.h"

int main()
{
    using namespace kestova;
    std::string error;
    auto window = platform::WindowDisplay::Open("kestova input probe", error);
    if (!window) {
        std::fprintf(stderr, "input_probe: %s\n", error.c_str());
        return 2;
    }
    platform::InstallDisplay(*window);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Key const watched[] = { Key::Left, Key::LeftShift };
    bool held[2] = {};
    return platform::RunProgram([&] {
        // Grey everywhere, so a capture shows the window is there.
        platform::SetColorEntry(0, 20, 20, 20);
        std::printf("ready\n");
        for (;;) {
            if (QuitRequested()) {
                std::printf("quit\n");
                platform::EndProgram();
            }
            while (auto const press = ReadKey()) {
                std::printf("press %s %u\n", std::string(KeyName(press.key)).c_str(), static_cast<unsigned>(press.character));
                if (press.key == Key::Escape) {
                    std::printf("bye\n");
                    platform::EndProgram();
                }
            }
            for (int i = 0; i < 2; ++i)
                if (KeyDown(watched[i]) != held[i]) {
                    held[i] = !held[i];
                    std::printf("%s %s\n", held[i] ? "held" : "released", std::string(KeyName(watched[i])).c_str());
                }
            while (auto const click = ReadClick()) {
                char const* names[] = { "left", "middle", "right" };
                std::printf("click %s %d %d\n", names[static_cast<int>(click.button)], click.at.x, click.at.y);
            }
            WaitRetrace();
        }
    });
}
