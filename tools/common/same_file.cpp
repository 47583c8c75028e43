/*
 * Compares files by the device and inode that stat reports, which finds one file behind different
 * paths. Where a path cannot be looked up, an output matches no input, while two outputs are
 * compared by their resolved paths instead.
 */
#include "tools/common/same_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace kestova::tools {

namespace {

std::optional<std::string> FirstWithIdentity(struct stat const& out, std::vector<std::string> const& inputs)
{
    for (auto const& input : inputs) {
        struct stat in {};
        if (::stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino)
            return input;
    }
    return std::nullopt;
}

// weakly_canonical resolves the part of the path that exists and keeps the rest, so a file not yet
// created can still be compared. When that fails, the path is only tidied as text.
std::filesystem::path Resolved(std::string const& path)
{
    std::error_code failure;
    auto resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(path, failure), failure);
    return failure ? std::filesystem::path(path).lexically_normal() : resolved;
}

}

std::optional<std::string> SameFileAs(std::string const& output, std::vector<std::string> const& inputs)
{
    struct stat out {};
    if (::stat(output.c_str(), &out) != 0)
        return std::nullopt;
    return FirstWithIdentity(out, inputs);
}

std::optional<std::string> StandardOutputIsOneOf(std::vector<std::string> const& inputs)
{
    // A redirected standard output has no path here, but its descriptor still gives the file's
    // identity.
    struct stat out {};
    if (::fstat(STDOUT_FILENO, &out) != 0)
        return std::nullopt;
    return FirstWithIdentity(out, inputs);
}

bool NameOneOutput(std::string const& a, std::string const& b)
{
    struct stat sa {}, sb {};
    bool const a_exists = ::stat(a.c_str(), &sa) == 0;
    bool const b_exists = ::stat(b.c_str(), &sb) == 0;
    // Two outputs may share a character device such as /dev/null, since neither replaces the other
    // there.
    if ((a_exists && S_ISCHR(sa.st_mode)) || (b_exists && S_ISCHR(sb.st_mode)))
        return false;
    if (a_exists && b_exists)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    // At least one file has no inode to compare yet: new/a.png and new/./a.png still count as one
    // output.
    return Resolved(a) == Resolved(b);
}

}
