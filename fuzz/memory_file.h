// A scratch file for the fuzz targets: an in-memory file (memfd) with a path that FileOpen
// can open, rewritten with each input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace kestova::fuzz {

class MemoryFile {
public:
    explicit MemoryFile(char const* tag)
    {
        m_fd = ::memfd_create(tag, MFD_CLOEXEC);
        if (m_fd < 0) {
            std::perror("memfd_create");
            std::abort();
        }
        m_path = "/proc/self/fd/" + std::to_string(m_fd);
    }

    void write(std::uint8_t const* data, std::size_t size) const
    {
        if (::ftruncate(m_fd, 0) != 0 || (size && ::pwrite(m_fd, data, size, 0) != static_cast<ssize_t>(size)))
            std::abort();
    }

    std::string const& path() const { return m_path; }

    // The path as the file routines take it: NUL-terminated bytes.
    std::vector<std::uint8_t> name() const
    {
        std::vector<std::uint8_t> bytes(m_path.begin(), m_path.end());
        bytes.push_back(0);
        return bytes;
    }

private:
    int m_fd = -1;
    std::string m_path;
};

}
