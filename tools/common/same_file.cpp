#include "tools/common/same_file.h"

#include <sys/stat.h>

namespace kestova::tools {

std::optional<std::string> SameFileAs(std::string const& output, std::vector<std::string> const& inputs)
{
    struct stat out {};
    if (::stat(output.c_str(), &out) != 0)
        return std::nullopt;
    for (auto const& input : inputs) {
        struct stat in {};
        if (::stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino)
            return input;
    }
    return std::nullopt;
}

}
