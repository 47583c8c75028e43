#include "programs/common/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "programs/common/output_file.h"

namespace kestova::programs {

void GuardStandardStreams()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // open() takes the lowest free number: this one.
        int const filler = ::open("/dev/null", O_RDONLY);
        if (filler >= 0 && filler != fd) {
            ::dup2(filler, fd);
            ::close(filler);
        }
    }
}

bool WriteStandardOutput(std::string_view text, std::string& error)
{
    // Whatever C's stdout holds goes first, so the order stays as printed.
    if (std::fflush(stdout) != 0) {
        error = std::strerror(errno);
        return false;
    }
    OutputFile out;
    out.open_standard_output();
    if (!out.write(text) || !out.commit()) {
        error = out.error();
        return false;
    }
    return true;
}

bool FlushStandardOutput(std::string& error)
{
    // A write that failed while the text went out (more of it than the buffer holds) left its
    // reason in errno.
    if (!std::cout.fail() && !std::ferror(stdout))
        errno = 0;
    std::cout.flush();
    bool const ok = !std::cout.fail() && std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (!ok)
        error = errno != 0 ? std::strerror(errno) : "write failed";
    return ok;
}

}
