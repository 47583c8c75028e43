#include "tools/kvx/file_bytes.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "tools/kvx/failure.h"

namespace kvx {

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadFileBytes(std::string const& path)
{
    int const fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw Failure(path, "cannot open: " + SystemReason());
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw Failure(path, "not a regular file");
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    for (;;) {
        ssize_t const got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            std::string const reason = SystemReason();
            ::close(fd);
            throw Failure(path, "cannot read: " + reason);
        }
        if (got == 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    ::close(fd);
    return bytes;
}

void ReplaceFile(std::string const& path, std::span<std::uint8_t const> bytes)
{
    fs::path const target(path);
    fs::path const folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string name = ".";
    name += target.filename().string();
    name += ".XXXXXX";
    std::string temp = (folder / name).string();
    int const fd = ::mkstemp(temp.data());
    if (fd < 0)
        throw Failure(path, "cannot create a temporary file in " + folder.string() + ": " + SystemReason());

    auto fail = [&](std::string const& what) {
        std::string const reason = SystemReason();
        ::close(fd);
        ::unlink(temp.c_str());
        throw Failure(path, what + ": " + reason);
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t const put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            fail("cannot write");
        done += static_cast<std::size_t>(put);
    }
    // mkstemp makes the file 0600; give it the usual permissions of a new file.
    mode_t const mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, 0666 & ~mask) != 0 || ::fsync(fd) != 0)
        fail("cannot write");
    if (::close(fd) != 0) {
        std::string const reason = SystemReason();
        ::unlink(temp.c_str());
        throw Failure(path, "cannot write: " + reason);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        std::string const reason = SystemReason();
        ::unlink(temp.c_str());
        throw Failure(path, "cannot replace: " + reason);
    }
}

}
