/*
 * Prints a tool's error as one line on stderr and turns its kind into an exit status.
 */
#include "programs/common/tool_error.h"

#include <cstdio>

namespace kestova::programs {

int Report(std::string_view tool, ToolError const& error)
{
    // The precision bounds the print to the view's length, since a string_view need not end in a
    // null.
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(tool.size()), tool.data(), error.message.c_str());
    return ExitStatusOf(error.kind);
}

}
