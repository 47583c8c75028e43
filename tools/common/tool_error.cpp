/*
 * Prints a tool's error on stderr and turns its kind into the exit status.
 */
#include "tools/common/tool_error.h"

#include <cstdio>

namespace kestova::tools {

int Report(std::string_view tool, ToolError const& error, std::string_view help)
{
    // Sizes are passed with %.*s because a string_view need not end in NUL.
    if (error.kind == ErrorKind::Usage)
        std::fprintf(stderr, "%.*s: %s (see %.*s)\n", int(tool.size()), tool.data(), error.message.c_str(), int(help.size()), help.data());
    else
        std::fprintf(stderr, "%.*s: %s\n", int(tool.size()), tool.data(), error.message.c_str());
    return ExitStatusOf(error.kind);
}

}
