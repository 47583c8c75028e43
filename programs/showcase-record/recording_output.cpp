/*
 * Makes a path absolute against the current directory, or returns it unchanged when that cannot be
 * done.
 */
#include "programs/showcase-record/recording_output.h"

#include <filesystem>
#include <system_error>


namespace kestova::recorder {

std::string AbsolutePath(std::string const& path)
{
    std::error_code ignored;
    auto const absolute = std::filesystem::absolute(path, ignored);
    return absolute.empty() ? path : absolute.string();
}

}
