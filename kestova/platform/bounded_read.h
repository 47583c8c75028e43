// A whole file read for a parser, refused unread past a size that no file of its kind reaches
// (so that a device or a huge file is not swallowed): fonts, input scripts, PNGs.
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kestova {

enum class BoundedReadResult { Read, Unreadable, TooLarge };

// The bytes of the file at `path` into `bytes` when it holds at most `max_bytes`. When it is
// unreadable, `reason` (if given) receives why, as the system says it ("No such file or
// directory", "Is a directory").
BoundedReadResult ReadBoundedFile(std::string const& path, std::size_t max_bytes, std::vector<std::uint8_t>& bytes,
    std::string* reason = nullptr);

}
