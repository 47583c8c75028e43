/*
 * Reads whole files under a size limit and replaces files as a whole, reporting trouble as a
 * Failure with the file's name. The limit is checked twice, against the size reported at the start
 * and against the bytes that really arrive.
 */
#include "tools/kvx/file_bytes.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tools/common/output_file.h"
#include "tools/kvx/failure.h"

namespace kvx {

std::vector<std::uint8_t> ReadFileBytes(std::string const& path, std::uint64_t max_bytes, std::string const& kind)
{
    int const fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw Failure(path, "cannot open: " + SystemReason());
    struct stat st {};
    // fstat looks at the descriptor, not the path, so the file checked is the one read even if the
    // path is renamed meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw Failure(path, "not a regular file");
    }
    auto const size = static_cast<std::uint64_t>(st.st_size);
    // Checked before the reserve below, so an oversized file costs no memory.
    if (size > max_bytes) {
        ::close(fd);
        throw Failure(path, std::to_string(size) + " bytes; " + kind + " is at most " + std::to_string(max_bytes));
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(size));
    std::uint8_t chunk[65536];
    // The size above only sets the reserve; reading goes on to the end of the file, so the result
    // holds what was really read.
    for (;;) {
        ssize_t const got = ::read(fd, chunk, sizeof chunk);
        // A signal interrupted the read before any data came; it is simply tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            // The reason is taken before close, which may change errno.
            std::string const reason = SystemReason();
            ::close(fd);
            throw Failure(path, "cannot read: " + reason);
        }
        if (got == 0)
            break;
        // The file may grow while it is read: no more than the limit is taken.
        if (bytes.size() + static_cast<std::size_t>(got) > max_bytes) {
            ::close(fd);
            throw Failure(path, "more than " + std::to_string(max_bytes) + " bytes; " + kind + " is at most that");
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    ::close(fd);
    return bytes;
}

void ReplaceFile(std::string const& path, std::span<std::uint8_t const> bytes)
{
    kestova::tools::OutputFile out;
    // The first step that fails skips the rest, so commit runs only after a complete write.
    if (!out.open(path) || !out.write(bytes.data(), bytes.size()) || !out.commit())
        throw Failure(path, "cannot write: " + out.error());
}

}
