/*
 * Opens a path first and judges the open descriptor with fstat, so the file that was checked is
 * the one that gets read, even if the name changes hands meanwhile. The other two functions go
 * through OpenRegularInput and close the descriptor it hands them; they return the reason as text,
 * empty on success.
 */
#include "programs/common/regular_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kestova::programs {

std::string NotRegularKind(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a file";
}

int OpenRegularInput(std::string const& path, std::string& error)
{
    int const fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "not a regular file (" + NotRegularKind(st.st_mode) + ")";
        ::close(fd);
        return -1;
    }
    // O_NONBLOCK was there for the open alone, so it is taken off while the other status flags are
    // kept.
    int const flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

std::string ReadRegularInput(std::string const& path, std::string& bytes)
{
    std::string reason;
    int const fd = OpenRegularInput(path, reason);
    if (fd < 0)
        return reason;
    char chunk[65536];
    ssize_t got = 0;
    // A read interrupted by a signal is tried again. End of file gives 0 and any other error
    // leaves got negative; bytes appended before such an error stay in `bytes`.
    while ((got = ::read(fd, chunk, sizeof chunk)) > 0 || (got < 0 && errno == EINTR))
        if (got > 0)
            bytes.append(chunk, static_cast<std::size_t>(got));
    if (got < 0)
        reason = std::strerror(errno);
    ::close(fd);
    return reason;
}

std::string CheckRegularInput(std::string const& path)
{
    std::string error;
    int const fd = OpenRegularInput(path, error);
    if (fd >= 0)
        ::close(fd);
    return error;
}

}
