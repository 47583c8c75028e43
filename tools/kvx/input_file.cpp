/*
 * Opens a regular file of limited size and keeps its descriptor for the object's lifetime, with
 * the size as it was at the open.
 */
#include "tools/kvx/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tools/common/regular_input.h"
#include "tools/kvx/failure.h"

namespace kvx {

InputFile::InputFile(std::string const& path, std::uint64_t max_bytes, std::string const& kind)
{
    // A FIFO or a device is refused at the open, before it can make the tool wait.
    std::string reason;
    m_fd = kestova::tools::OpenRegularInput(path, reason);
    // A reason that starts with "not a regular file" stands by itself; others get "cannot open: "
    // in front.
    if (m_fd < 0)
        throw Failure(path, reason.rfind("not a regular file", 0) == 0 ? reason : "cannot open: " + reason);
    struct stat st {};
    // The destructor does not run when a constructor throws, so each failure from here on closes
    // the descriptor itself.
    if (::fstat(m_fd, &st) != 0) {
        ::close(m_fd);
        throw Failure(path, "cannot open: " + SystemReason());
    }
    m_size = static_cast<std::uint64_t>(st.st_size);
    if (m_size > max_bytes) {
        ::close(m_fd);
        throw Failure(path, std::to_string(m_size) + " bytes; " + kind + " is at most " + std::to_string(max_bytes));
    }
}

InputFile::~InputFile() { ::close(m_fd); }

}
