// A number of seconds (or another non-negative amount) as a person writes it on a command line
// or in the environment: digits, at most one point, an exponent. No sign, spaces, hexadecimal,
// "inf" or "nan"; the value is finite.
#pragma once

#include "kestova/platform/language_standard.h"

#include <optional>
#include <string>

namespace kestova::platform {

std::optional<double> ParseSeconds(std::string const& text);

}
