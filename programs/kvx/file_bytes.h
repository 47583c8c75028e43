// Whole-file reads, and writes that replace a file only once all of it is written.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "kestova/images/result.h"

namespace kestova::kvx {

// The file's bytes; a Failure naming the file when it cannot be read, or when it is longer
// than `max_bytes` (said before anything is read, as "N bytes; `kind` is at most M").
Result<std::vector<std::uint8_t>> ReadFileBytes(std::string const& path, std::uint64_t max_bytes, std::string const& kind);

// Writes `bytes` to `path` as an OutputFile does: a file is replaced only once all of it is
// written (a failure leaves it untouched), links are followed, a device is written in place.
Status ReplaceFile(std::string const& path, std::span<std::uint8_t const> bytes);

}
