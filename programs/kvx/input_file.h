// An input of the tool, opened for reading and checked before any of it is read: a regular
// file of at most a given size.
#pragma once

#include <cstdint>
#include <string>

#include "kestova/images/result.h"

namespace kestova::kvx {

class InputFile {
public:
    // A Failure naming `path` when it cannot be opened, is no regular file (said at once,
    // "not a regular file (a FIFO)", without waiting for a writer), or is longer than
    // `max_bytes` (said as "N bytes; `kind` is at most M").
    static Result<InputFile> Open(std::string const& path, std::uint64_t max_bytes, std::string const& kind);
    ~InputFile();
    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&&) = delete;
    InputFile(InputFile const&) = delete;
    InputFile& operator=(InputFile const&) = delete;

    int fd() const { return m_fd; }
    std::uint64_t size() const { return m_size; }

private:
    InputFile(int fd, std::uint64_t size)
        : m_fd(fd)
        , m_size(size)
    {
    }
    int m_fd = -1;
    std::uint64_t m_size = 0;
};

}
