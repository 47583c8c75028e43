#include "tools/kvx/failure.h"

#include <cerrno>
#include <cstring>

namespace kvx {

Failure::Failure(std::string const& file, std::string const& what)
    : std::runtime_error(file + ": " + what)
{
}

std::string SystemReason() { return std::strerror(errno); }

}
