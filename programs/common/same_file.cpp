/*
 * Decides whether two names mean one file by comparing device and inode from stat, which follows
 * links. Only when one of two outputs does not exist yet does NameOneOutput compare resolved paths
 * instead, since a missing file has no inode.
 */
#include "programs/common/same_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace kestova::programs {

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

// The path as an output would write it: absolute, its links followed to the end (a link to
// nothing gives where it points), `.` and `..` gone, no slash at its end.
std::filesystem::path Resolved(std::string const& path)
{
    namespace fs = std::filesystem;
    std::error_code failure;
    std::string text = path;
    // With a slash at its end, a link's name would lead to its target and not be seen as a link
    // below. The size check keeps "/" whole.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    fs::path p = fs::absolute(text, failure);
    // weakly_canonical alone would leave a link to a missing file unresolved, so links are
    // followed by hand: /d/out pointing to new.txt becomes /d/new.txt. The limit of 40 ends a
    // cycle of links.
    for (int hops = 0; hops < 40 && fs::is_symlink(p, failure); ++hops) {
        fs::path const link = fs::read_symlink(p, failure);
        if (failure)
            break;
        p = link.is_absolute() ? link : p.parent_path() / link;
    }
    auto resolved = fs::weakly_canonical(p, failure);
    return failure ? p.lexically_normal() : resolved;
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
    // Tested before the identity, because /dev/null given twice has one inode and would otherwise
    // count as a clash.
    if ((a_exists && S_ISCHR(sa.st_mode)) || (b_exists && S_ISCHR(sb.st_mode)))
        return false;
    if (a_exists && b_exists)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return Resolved(a) == Resolved(b);
}

}
