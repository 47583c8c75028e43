// A program started by the recorder (showcase-record --exec) runs on a headless display whose
// frames and markers go to the recorder, whatever display the program picks itself. The
// recorder names, in the environment, the file descriptor of a frame stream
// (platform/frame_stream.h) and the input script to play:
//
//     KESTOVA_RECORD_FD=N          frames and markers go to descriptor N
//     KESTOVA_RECORD_INPUT=PATH    the headless display's input (platform/input_script.h)
//
// Both are taken out of the environment at the first use of the display, so programs that
// this one starts run as usual. A program that ends without EndProgram (returning from main,
// std::exit) still sends its last picture as the end frame; the recorder takes the end status
// from the process's exit status.
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstdint>

namespace kestova::platform {

inline constexpr char const* kRecordFdVariable = "KESTOVA_RECORD_FD";
inline constexpr char const* kRecordInputVariable = "KESTOVA_RECORD_INPUT";

// A program other than the showcase, played by the recorder, gets a quit this long after its
// input script's last event, unless the script has one.
inline constexpr std::uint64_t kRecordedQuitAfterUs = 10'000'000;

class Display;

// The display that streams to the recorder when the environment names one, else nullptr.
// Set up at the first call; a bad descriptor or input script ends the program with a line on
// stderr and status 1.
Display* RecorderLinkDisplay();

}
