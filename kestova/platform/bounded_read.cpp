#include "kestova/platform/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kestova {

BoundedReadResult ReadBoundedFile(std::string const& path, std::size_t max_bytes, std::vector<std::uint8_t>& bytes,
    std::string* reason)
{
    bytes.clear();
    auto unreadable = [&](std::string const& why) {
        if (reason)
            *reason = why;
        return BoundedReadResult::Unreadable;
    };
    // Opened without waiting: a FIFO with no writer would block the open for ever. A FIFO, a
    // folder or a socket is no file to read whole; a device is read up to the limit.
    int const fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return unreadable(std::strerror(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } const closer { fd };
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return unreadable(std::strerror(errno));
    if (S_ISDIR(st.st_mode))
        return unreadable(std::strerror(EISDIR));
    if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))
        return unreadable(S_ISFIFO(st.st_mode) ? "not a regular file (a FIFO)" : "not a regular file (a socket)");
    if (int const flags = ::fcntl(fd, F_GETFL); flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // In chunks, so that a small file costs no more than its size; one byte past the limit
    // tells a file that is too large.
    char chunk[65536];
    for (;;) {
        ssize_t const got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return unreadable(std::strerror(errno));
        if (got == 0)
            break;
        if (bytes.size() + static_cast<std::size_t>(got) > max_bytes)
            return BoundedReadResult::TooLarge;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return BoundedReadResult::Read;
}

}
