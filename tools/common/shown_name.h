// File names as text for a terminal: a name is bytes, and may hold anything but '/' and NUL.
#pragma once

#include <string>
#include <string_view>

namespace kestova::tools {

// The name with control bytes (below 0x20, and 0x7F) and backslashes written as \xHH and \\,
// so that no name can move the cursor or fake another line. Other bytes, UTF-8 included,
// are kept.
std::string ShownName(std::string_view name);

}
