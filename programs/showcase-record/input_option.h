// The recorder's --input FILE and --program NAME.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kestova/platform/recorder_link.h"
#include "programs/common/tool_error.h"
#include "programs/showcase-record/programs.h"
#include "programs/showcase-record/recording.h"

namespace kestova::recorder {

// A program other than the showcase gets a quit this long after its script's last event,
// unless the script has one.
inline constexpr std::uint64_t kQuitAfterUs = platform::kRecordedQuitAfterUs;

inline constexpr char const* kInputHelp = "Input during the run, one event a line ('#' starts a comment):\n"
                                          "  TIME down KEY [CHAR] | up KEY | press KEY [CHAR]\n"
                                          "  TIME move X Y | mousedown BUTTON X Y | mouseup BUTTON X Y | click BUTTON X Y\n"
                                          "  TIME quit\n"
                                          "TIME: seconds from the start (1.5) or after the line before (+0.2); KEY: a, 0, left,\n"
                                          "escape, enter, space, f1, lshift ...; CHAR: one character or U+XXXX; BUTTON: left,\n"
                                          "middle, right; X Y: picture pixels. The showcase reads no input: a quit ends it.\n"
                                          "Other programs get a quit 10 s after the last event, if the script has none";

// Loads the input script of `input_path` (none when empty) and picks the program named
// `program` (the showcase when empty) into `options`. The error when that fails: a usage error
// for a program name it does not know, a failure for a script that cannot be read.
std::optional<programs::ToolError> ApplyInputOptions(std::string const& input_path, std::string const& program, RecordOptions& options);

}
