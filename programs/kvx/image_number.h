// The image number argument of kvx extract.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kestova::kvx {

// Decimal digits only (no sign, no blanks): their value, or UINT64_MAX for a number too large
// for 64 bits (no archive has that many images either); nothing for any other text.
std::optional<std::uint64_t> ParseImageNumber(std::string_view text);

}
