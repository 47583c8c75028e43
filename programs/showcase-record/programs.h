// The programs the recorder can play: the showcase script, and the example programs of
// examples/ (built in without their main), so their pictures come from the same headless run.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kestova::recorder {

// Nothing for a name it does not know.
std::function<void()> ProgramNamed(std::string_view name);

// "showcase, hello, plasma, figures": for --help and errors.
std::string ProgramNames();

}
