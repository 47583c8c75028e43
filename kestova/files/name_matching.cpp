/*
 * Resolves a path against the disk in two steps: the exact name is tested first, and only when
 * that test fails is the folder scanned. The scan compares every entry of that one folder with the
 * path's last part, folding ASCII letters, and returns the hits sorted. A single hit becomes the
 * answer.
 */
#include "kestova/files/name_matching.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string_view>

namespace kestova {

namespace {

char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower_ascii(a[i]) != lower_ascii(b[i]))
            return false;
    return true;
}

struct CloseDirectory {
    void operator()(DIR* d) const { ::closedir(d); }
};

}

std::vector<std::string> FileNameMatches(std::string const& path)
{
    auto const slash = path.rfind('/');
    // The folder keeps its slash, so "/b" scans "/" and "a/B" gives results such as "a/b". Without
    // a slash "." is scanned, but the prefix stays empty and the results are bare names.
    std::string const folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    std::string const prefix = slash == std::string::npos ? std::string() : folder;
    std::string_view const wanted = slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
    std::vector<std::string> found;
    if (wanted.empty() || wanted == "." || wanted == "..")
        return found;
    std::unique_ptr<DIR, CloseDirectory> const dir(::opendir(folder.c_str()));
    if (!dir)
        return found;
    while (dirent const* entry = ::readdir(dir.get()))
        if (equal_ignoring_ascii_case(entry->d_name, wanted))
            found.push_back(prefix + entry->d_name);
    // readdir promises no order; sorting makes the list repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

std::optional<std::string> MatchFileName(std::string const& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0)
        return path;
    auto const found = FileNameMatches(path);
    // None, or more than one: no way to choose.
    if (found.size() != 1)
        return std::nullopt;
    return found.front();
}

}
