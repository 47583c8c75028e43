// The expander's kernel, for READ-IMG: the same code as RunExpand, with a count wider than
// 16 bits (a record's expanded word count V of 32768 or more asks for up to 131070 bytes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kestova::detail {

// Expands `stream` (whole; nothing after it is read) as if into `count` bytes, writing only
// the part of that output that falls inside `out`.
void ExpandRuns(std::span<std::uint8_t const> stream, std::span<std::uint8_t> out, std::size_t count);

}
