#include "kestova/transitions/screen_ops_p.h"

#include <cstring>

// Out of line on purpose: the run lengths are then unknown to the callers' compiler, which keeps
// the library's memcpy, memmove and memset instead of inlining string instructions that cost
// more than the copy itself.

namespace kestova::transitions_p {

void CopyLongRun(std::uint8_t* to, std::uint8_t const* from, std::size_t bytes) { std::memcpy(to, from, bytes); }

void MoveLongRun(std::uint8_t* to, std::uint8_t const* from, std::size_t bytes) { std::memmove(to, from, bytes); }

void ClearLongRun(std::uint8_t* to, std::size_t bytes) { std::memset(to, 0, bytes); }

}
