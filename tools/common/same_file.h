// Whether an output would overwrite one of the inputs of the same run.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kestova::tools {

// The first of `inputs` that is the same file as `output` (the same device and inode, so hard
// and symbolic links and other spellings of a path count too), or nothing. An output that does
// not exist yet, or an input that cannot be found, matches nothing.
std::optional<std::string> SameFileAs(std::string const& output, std::vector<std::string> const& inputs);

}
