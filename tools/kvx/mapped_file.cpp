#include "tools/kvx/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tools/kvx/failure.h"

namespace kvx {

MappedFile::MappedFile(std::string const& path, std::uint64_t max_bytes, std::string const& kind)
{
    int const fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw Failure(path, "cannot open: " + SystemReason());
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw Failure(path, "not a regular file");
    }
    auto const size = static_cast<std::uint64_t>(st.st_size);
    if (size > max_bytes) {
        ::close(fd);
        throw Failure(path, std::to_string(size) + " bytes; " + kind + " is at most " + std::to_string(max_bytes));
    }
    if (size > 0) {
        void* const data = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (data == MAP_FAILED) {
            std::string const reason = SystemReason();
            ::close(fd);
            throw Failure(path, "cannot read: " + reason);
        }
        m_data = static_cast<std::uint8_t const*>(data);
        m_size = static_cast<std::size_t>(size);
    }
    ::close(fd);
}

MappedFile::~MappedFile()
{
    if (m_data)
        ::munmap(const_cast<std::uint8_t*>(m_data), m_size);
}

}
