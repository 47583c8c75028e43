/*
 * Gives glibc's short invocation name, or a fixed name elsewhere.
 */
#include "kestova/platform/program_name.h"

#include <cerrno>

namespace kestova::platform {

char const* ProgramName()
{
#if defined(__GLIBC__)
    return program_invocation_short_name;
#else
    return "kestova";
#endif
}

}
