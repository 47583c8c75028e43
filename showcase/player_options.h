// The showcase's command line: where the run starts, at what speed, paused or not, and the
// folder of the data files.
#pragma once

#include <optional>
#include <string>

#include "platform/seekable_display.h"

namespace kestova::showcase {

// Fills `settings` and `folder` (empty: the current one) from the arguments. Returns the exit
// status when the program is to end at once: 0 after --help, 2 after a usage error (with a
// one-line message on stderr).
std::optional<int> ParsePlayerOptions(int argc, char** argv, platform::PlayerSettings& settings, std::string& folder);

}
