#include "kestova/platform/seconds_text.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace kestova::platform {

std::optional<double> ParseSeconds(std::string const& text)
{
    // strtod, not from_chars: the browser edition's C++ library has no from_chars for doubles.
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string::npos || text.front() == '-' || text.front() == '+')
        return std::nullopt;
    char* end = nullptr;
    errno = 0;
    double const value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

}
