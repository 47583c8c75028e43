/*
 * Turns a string of decimal digits into a 64-bit number.
 */
#include "programs/kvx/image_number.h"

#include <limits>

namespace kestova::kvx {

std::optional<std::uint64_t> ParseImageNumber(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
    for (char const c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        auto const digit = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, so nothing wraps; once at kMax the value stays there, while
        // later characters are still checked.
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    return value;
}

}
