#include "programs/showcase/new_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "programs/common/temporary_files.h"

namespace kestova::showcase {

namespace {

constexpr int kMostNames = 10000; // frame-002311.png up to frame-002311-9999.png

// Moves `from` to `to` unless a file is there: 0, or the error's number.
int MoveWhereFree(std::string const& from, std::string const& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the flag: a hard link is made only where no name is.
    if (::link(from.c_str(), to.c_str()) != 0)
        return errno;
    ::unlink(from.c_str());
    return 0;
}

}

NewFile::NewFile(std::string folder, std::string name)
    : m_folder(std::move(folder))
    , m_name(std::move(name))
{
    std::string const prefix = tools::TemporaryPrefix(m_name);
    // What a save of the same name that was killed left (programs/common/temporary_files.h).
    tools::RemoveLeftovers(m_folder, prefix, tools::Leftover::File);
    m_hidden = m_folder + "/" + prefix + "XXXXXX";
    // Registered before it exists, so that no stop signal comes between its making and its
    // registration; it is made locked, its name filled in in place.
    tools::RegisterTemporaryFile(m_hidden.c_str());
    m_fd = tools::MakeLockedTemporaryFile(m_hidden);
    if (m_fd < 0) {
        fail(errno);
        tools::UnregisterTemporaryFile(m_hidden.c_str());
        m_hidden.clear();
        return;
    }
    // The lock goes with the last descriptor: this one is closed once the file has its name.
    m_lock = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    if (m_lock < 0) {
        fail(errno);
        discard();
        return;
    }
    // mkstemp makes the file 0600; a saved file gets the usual permissions.
    mode_t const mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(m_fd, 0666 & ~mask) != 0)
        fail(errno);
}

NewFile::~NewFile() { discard(); }

void NewFile::fail(int code)
{
    if (m_error.empty())
        m_error = std::strerror(code);
}

void NewFile::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_hidden.empty()) {
        ::unlink(m_hidden.c_str());
        tools::UnregisterTemporaryFile(m_hidden.c_str());
        m_hidden.clear();
    }
    if (m_lock >= 0)
        ::close(m_lock);
    m_lock = -1;
}

bool NewFile::write(void const* data, std::size_t size)
{
    auto const* bytes = static_cast<char const*>(data);
    while (size > 0 && m_error.empty()) {
        ssize_t const put = ::write(m_fd, bytes, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            fail(put < 0 ? errno : ENOSPC);
            break;
        }
        bytes += put;
        size -= static_cast<std::size_t>(put);
    }
    if (!m_error.empty())
        discard();
    return m_error.empty();
}

std::string NewFile::keep()
{
    // A full disk may tell only when the file is flushed or closed.
    if (m_error.empty() && ::fsync(m_fd) != 0)
        fail(errno);
    if (m_fd >= 0 && ::close(m_fd) != 0)
        fail(errno);
    m_fd = -1;
    auto const dot = m_name.rfind('.');
    std::string const stem = m_name.substr(0, dot), extension = dot == std::string::npos ? "" : m_name.substr(dot);
    for (int attempt = 1; m_error.empty() && attempt <= kMostNames; ++attempt) {
        std::string const name = attempt == 1 ? m_name : stem + "-" + std::to_string(attempt) + extension;
        int const moved = MoveWhereFree(m_hidden, m_folder + "/" + name);
        if (moved == EEXIST)
            continue;
        if (moved != 0) {
            fail(moved);
            break;
        }
        tools::UnregisterTemporaryFile(m_hidden.c_str());
        m_hidden.clear();
        discard();
        return name;
    }
    if (m_error.empty())
        m_error = "every name is taken";
    discard();
    return {};
}

}
