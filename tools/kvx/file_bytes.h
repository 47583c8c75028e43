// Whole-file reads, and writes that replace a file only once all of it is written.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kvx {

// The file's bytes; a Failure naming the file when it cannot be read.
std::vector<std::uint8_t> ReadFileBytes(std::string const& path);

// Writes `bytes` to a temporary file in the target's folder, then renames it over `path`,
// so that a failure leaves any existing file at `path` untouched.
void ReplaceFile(std::string const& path, std::span<std::uint8_t const> bytes);

}
