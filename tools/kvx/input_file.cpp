#include "tools/kvx/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tools/kvx/failure.h"

namespace kvx {

InputFile::InputFile(std::string const& path, std::uint64_t max_bytes, std::string const& kind)
{
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        throw Failure(path, "cannot open: " + SystemReason());
    struct stat st {};
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(m_fd);
        throw Failure(path, "not a regular file");
    }
    m_size = static_cast<std::uint64_t>(st.st_size);
    if (m_size > max_bytes) {
        ::close(m_fd);
        throw Failure(path, std::to_string(m_size) + " bytes; " + kind + " is at most " + std::to_string(max_bytes));
    }
}

InputFile::~InputFile() { ::close(m_fd); }

}
