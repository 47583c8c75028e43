// The library is C++20 throughout. Every public header includes this one first, so that a
// program built with an older standard is told so in one line at its first include of the
// library, and stopped there, rather than with the errors of what the older standard lacks.
#pragma once

#if __cplusplus < 202002L
#error "kestova needs C++20 or later: compile with -std=c++20 (or a newer standard)"
// A missing header is a fatal error: it ends the compilation at the line above.
#include <kestova-stops-here-as-the-standard-is-older-than-cxx20>
#endif
