#include "kestova/files/open_failure.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "kestova/files/name_matching.h"

namespace kestova {

std::string WhyFileDoesNotOpen(std::string const& name)
{
    auto const path = MatchFileName(name);
    if (!path) {
        auto const matches = FileNameMatches(name);
        if (matches.size() > 1) {
            // Named by their last parts, as the name asked for was; they differ from it only in
            // ASCII letters, so they need no more escaping than it does.
            std::string names;
            for (std::size_t i = 0; i < matches.size(); ++i) {
                names += i == 0 ? "" : i + 1 == matches.size() ? " and " : ", ";
                names += matches[i].substr(matches[i].rfind('/') + 1);
            }
            return "ambiguous (" + names + " differ only in letter case)";
        }
    }
    struct stat st {};
    if (!path || ::stat(path->c_str(), &st) != 0) {
        if (!path || errno == ENOENT)
            return "missing";
        return std::string("unreadable (") + std::strerror(errno) + ")";
    }
    if (!S_ISREG(st.st_mode))
        return "not a regular file";
    // Not to be read says more than not to be written.
    if ((st.st_mode & 0444) == 0)
        return "unreadable (no read permission bit)";
    if (::access(path->c_str(), R_OK) != 0)
        return std::string("unreadable (") + std::strerror(errno) + ")";
    if ((st.st_mode & 0222) == 0)
        return "read-only (no write permission bit)";
    int const fd = ::open(path->c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return "";
    }
    int const failure = errno;
    if (failure == EROFS)
        return "read-only (on a read-only file system)";
    if (failure == EACCES && ::access(path->c_str(), R_OK) == 0)
        return "read-only (no permission to write it)";
    return std::string("unreadable (") + std::strerror(failure) + ")";
}

}
