// Why FileOpen (files/file_access.h) gives handle 0 for a name, in words for a person.
#pragma once

#include "kestova/platform/language_standard.h"

#include <string>

namespace kestova {

// A short reason, as FileOpen sees the name: "missing", "read-only (no permission to write
// it)", "not a regular file", "unreadable (Permission denied)", "ambiguous (kestova.kvx and
// KESTOVA.kvx differ only in letter case)" and the like; "" when it opens.
std::string WhyFileDoesNotOpen(std::string const& name);

}
