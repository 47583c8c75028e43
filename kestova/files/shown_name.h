// File names as text for a terminal: a name is bytes, and may hold anything but '/' and NUL.
#pragma once

#include "kestova/platform/language_standard.h"

#include <string>
#include <string_view>

namespace kestova {

// The name with control bytes (below 0x20, and 0x7F), backslashes and every byte that is not
// part of a well-formed UTF-8 character written as \xHH and \\, so that no name can move the
// cursor or fake another line, and what is shown is text. UTF-8 characters are kept, but for
// the C1 controls (U+0080 to U+009F), whose bytes are escaped.
std::string ShownName(std::string_view name);

// The shown name in single quotes, as messages name a file: 'NAME'.
std::string QuotedName(std::string_view name);

// A message about a file as the tools and the archive reader give it: "NAME: what", the name
// shown.
std::string AboutFile(std::string_view name, std::string_view what);

}
