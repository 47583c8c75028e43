// The standard streams of a tool: what it prints on standard output reaches it, or the tool
// says so and fails.
#pragma once

#include <string>
#include <string_view>

namespace kestova::programs {

// Fills each of descriptors 0, 1 and 2 that is closed with /dev/null opened for reading only,
// so that no file the tool opens later takes its number (printed text would land in it), and
// a write to a closed standard output or error fails (EBADF) rather than going nowhere. Call
// first thing in main.
void GuardStandardStreams();

// Writes `text` to standard output and flushes it; false and the reason ("No space left on
// device", "Bad file descriptor") in `error` when any of it does not get there.
bool WriteStandardOutput(std::string_view text, std::string& error);

// Flushes std::cout and C's stdout (help texts go there); false and the reason when a write
// has failed.
bool FlushStandardOutput(std::string& error);

}
