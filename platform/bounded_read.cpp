#include "platform/bounded_read.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace kestova {

BoundedReadResult ReadBoundedFile(std::string const& path, std::size_t max_bytes, std::vector<std::uint8_t>& bytes,
    std::string* reason)
{
    bytes.clear();
    auto unreadable = [&](int error) {
        if (reason)
            *reason = std::strerror(error);
        return BoundedReadResult::Unreadable;
    };
    errno = 0;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file)
        return unreadable(errno ? errno : ENOENT);
    // In chunks, so that a small file costs no more than its size; one byte past the limit
    // tells a file that is too large.
    char chunk[65536];
    for (;;) {
        std::size_t const got = std::fread(chunk, 1, sizeof chunk, file.get());
        if (bytes.size() + got > max_bytes)
            return BoundedReadResult::TooLarge;
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (got < sizeof chunk)
            break;
    }
    // A directory opens but does not read (EISDIR).
    if (std::ferror(file.get()))
        return unreadable(errno ? errno : EIO);
    return BoundedReadResult::Read;
}

}
