// Whether an output would overwrite one of the inputs of the same run, or another output.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kestova::programs {

// The first of `inputs` that is the same file as `output` (the same device and inode, so hard
// and symbolic links and other spellings of a path count too), or nothing. An output that does
// not exist yet, or an input that cannot be found, matches nothing.
std::optional<std::string> SameFileAs(std::string const& output, std::vector<std::string> const& inputs);

// The same for what standard output is (a shell's `> FILE` or `1<> FILE`); nothing when it is
// closed.
std::optional<std::string> StandardOutputIsOneOf(std::vector<std::string> const& inputs);

// Whether two output paths name one file: the same path once made absolute, with `.`, `..`
// and the symbolic links of its existing part resolved, or one existing file under two names.
// A character device (/dev/null) may take any number of outputs, and counts for none.
bool NameOneOutput(std::string const& a, std::string const& b);

}
