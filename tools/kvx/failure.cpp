/*
 * Builds the tool's messages about files, escaping the file name and passing the reason through
 * unchanged.
 */
#include "tools/kvx/failure.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/common/shown_name.h"

namespace kvx {

Failure::Failure(std::string const& file, std::string const& what)
    : std::runtime_error(kestova::tools::ShownName(file) + ": " + what)
{
}

// Call this before anything else, such as close, can change errno.
std::string SystemReason() { return std::strerror(errno); }

void Notice(std::string const& file, std::string const& what)
{
    std::fprintf(stderr, "kvx: %s: %s\n", kestova::tools::ShownName(file).c_str(), what.c_str());
}

}
