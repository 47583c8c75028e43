/*
 * Opens a regular file, measures it through the open descriptor and refuses it when too long. The
 * InputFile then owns that descriptor until it is destroyed or moved from.
 */
#include "programs/kvx/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "programs/common/regular_input.h"
#include "programs/kvx/failure.h"

namespace kestova::kvx {

Result<InputFile> InputFile::Open(std::string const& path, std::uint64_t max_bytes, std::string const& kind)
{
    // A FIFO or a device is refused at the open, before it can make the tool wait.
    std::string reason;
    int const fd = programs::OpenRegularInput(path, reason);
    if (fd < 0)
        return Failure(path, reason.rfind("not a regular file", 0) == 0 ? reason : "cannot open: " + reason);
    // Takes ownership at once, so that the returns below close the descriptor; the size is filled
    // in after fstat.
    InputFile file(fd, 0);
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return Failure(path, "cannot open: " + SystemReason());
    file.m_size = static_cast<std::uint64_t>(st.st_size);
    if (file.m_size > max_bytes)
        return Failure(path, std::to_string(file.m_size) + " bytes; " + kind + " is at most " + std::to_string(max_bytes));
    return file;
}

// The source is left with -1, so its destructor doesn't close the descriptor a second time.
InputFile::InputFile(InputFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
    , m_size(other.m_size)
{
}

InputFile::~InputFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

}
