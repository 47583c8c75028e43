// ParseInputScript over arbitrary text: a script in time order, or a one-line error; playing a
// script that came back on the headless display delivers every event.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "kestova/platform/headless/headless_display.h"
#include "kestova/platform/host.h"
#include "kestova/platform/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    using namespace kestova::platform;
    std::string error;
    auto const script = ParseInputScript(std::string_view(reinterpret_cast<char const*>(data), size), error);
    if (!script) {
        if (error.empty() || error.find('\n') != std::string::npos)
            std::abort();
        return 0;
    }
    for (std::size_t i = 1; i < script->size(); ++i)
        if ((*script)[i].at_us < (*script)[i - 1].at_us)
            std::abort();
    HeadlessDisplay display;
    InstallDisplay(display);
    display.set_input_script(*script);
    display.input().note_read();
    // A second quit request ends the program: RunProgram takes it.
    RunProgram([&] {
        for (int i = 0; i < 64 && !display.input().quit_requested(); ++i)
            display.wait_for_input();
    });
    return 0;
}
