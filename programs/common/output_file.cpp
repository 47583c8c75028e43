#include "programs/common/output_file.h"

#include "programs/common/temporary_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace kestova::programs {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBufferBytes = 1 << 16;
constexpr int kMaxLinks = 40; // as the kernel allows in one path
constexpr int kMostNames = 10000; // frame-002311.png up to frame-002311-9999.png

// Moves `from` to `to` unless anything has that name, not even what appeared since a check.
// False with errno set (EEXIST when the name is taken).
bool MoveWhereFree(std::string const& from, std::string const& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: a hard link is made only where no name is.
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    ::unlink(from.c_str());
    return true;
}

// `path` with every symbolic link at its end followed: the final target, which may not exist.
// `hops` counts the links followed. False, with errno set, on a loop or an unreadable link.
bool ResolveLinks(fs::path& path, int& hops)
{
    for (hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true;
        if (hops == kMaxLinks) {
            errno = ELOOP;
            return false;
        }
        std::error_code failure;
        fs::path const link = fs::read_symlink(path, failure);
        if (failure) {
            errno = failure.value();
            return false;
        }
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
}

// The descriptor that `path` names when it is one of this process's own (/dev/stdout,
// /dev/stderr, /dev/fd/N, /proc/self/fd/N), else -1. Such a name is written through its
// descriptor where it stands, as the shell's redirection meant: its link leads to a pipe's
// pseudo-name ("pipe:[123]"), or to a file that replacing would take from the shell.
int DescriptorNamed(std::string const& path)
{
    std::string const name = fs::path(path).lexically_normal().string();
    if (name == "/dev/stdout")
        return STDOUT_FILENO;
    if (name == "/dev/stderr")
        return STDERR_FILENO;
    for (std::string const folder : { "/dev/fd/", "/proc/self/fd/" }) {
        if (name.size() <= folder.size() || name.compare(0, folder.size(), folder) != 0 || name.size() > folder.size() + 6)
            continue;
        int number = 0;
        for (char const c : name.substr(folder.size())) {
            if (c < '0' || c > '9')
                return -1;
            number = number * 10 + (c - '0');
        }
        return number;
    }
    return -1;
}

}

OutputFile::~OutputFile() { discard(); }

void OutputFile::discard()
{
    if (m_fd >= 0 && m_owns_fd)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temp.empty()) {
        ::unlink(m_temp.c_str());
        UnregisterTemporaryFile(m_temp.c_str());
    }
    m_temp.clear();
    // Only once the temporary file's name is gone (renamed or removed) is its lock let go.
    if (m_lock >= 0)
        ::close(m_lock);
    m_lock = -1;
}

bool OutputFile::move_into_place(Existing existing)
{
    if (m_never_replace)
        return move_to_free_name();
    if (existing == Existing::Replace)
        return ::rename(m_temp.c_str(), m_target.c_str()) == 0;
    if (MoveWhereFree(m_temp, m_target))
        return true;
    if (errno != EEXIST)
        return false;
    // The file there stays as it was; the new one goes.
    ::unlink(m_temp.c_str());
    return true;
}

bool OutputFile::move_to_free_name()
{
    fs::path const wanted(m_target);
    std::string const name = wanted.filename().string();
    auto const dot = name.rfind('.');
    std::string const stem = name.substr(0, dot), extension = dot == std::string::npos ? "" : name.substr(dot);
    for (int attempt = 1; attempt <= kMostNames; ++attempt) {
        fs::path const path = attempt == 1 ? wanted : wanted.parent_path() / (stem + "-" + std::to_string(attempt) + extension);
        if (MoveWhereFree(m_temp, path.string())) {
            m_target = path.string();
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    m_error = "every name is taken";
    return false;
}

void OutputFile::fail_with_errno()
{
    if (m_error.empty())
        m_error = std::strerror(errno);
}

bool OutputFile::open(std::string const& path, Replacing replacing)
{
    discard();
    m_error.clear();
    m_buffer.clear();
    m_never_replace = replacing == Replacing::Never;
    m_owns_fd = true;
    if (m_never_replace) {
        // Whatever has the name keeps it: nothing to follow or to write in place.
        m_target = path;
        fs::path const target(path);
        return open_temporary(target.has_parent_path() ? target.parent_path().string() : ".", target.filename().string(), nullptr);
    }
    if (int const descriptor = DescriptorNamed(path); descriptor >= 0) {
        m_target = path;
        m_fd = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
        if (m_fd < 0) {
            fail_with_errno();
            return false;
        }
        return true;
    }
    fs::path target(path);
    int hops = 0;
    if (!ResolveLinks(target, hops)) {
        fail_with_errno();
        return false;
    }
    m_target = target.string();

    struct stat st {};
    bool const exists = ::stat(m_target.c_str(), &st) == 0;
    if (!exists && hops > 0) {
        // A link to nothing is more likely a mistake than a wish to create its target.
        m_error = "a symbolic link to a missing file (" + m_target + ")";
        return false;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        // Renaming over a device or a FIFO would replace it with a file: write to it instead.
        m_fd = ::open(m_target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (m_fd < 0) {
            fail_with_errno();
            return false;
        }
        return true;
    }
    return open_temporary(target.has_parent_path() ? target.parent_path().string() : ".", target.filename().string(), exists ? &st : nullptr);
}

bool OutputFile::open_temporary(std::string const& folder, std::string const& name, struct stat const* replaced)
{
    std::string const prefix = TemporaryPrefix(name);
    // What a run of this output that was killed left (temporary_files.h).
    RemoveLeftovers(folder, prefix, Leftover::File);
    // Registered before it exists, so that no stop signal can come between its making and its
    // registration; it is made locked, its name filled in in place.
    m_temp = (fs::path(folder) / (prefix + "XXXXXX")).string();
    RegisterTemporaryFile(m_temp.c_str());
    m_fd = MakeLockedTemporaryFile(m_temp);
    if (m_fd < 0) {
        fail_with_errno();
        UnregisterTemporaryFile(m_temp.c_str());
        m_temp.clear();
        return false;
    }
    // The lock goes with the last descriptor: this one is closed after the rename.
    m_lock = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    if (m_lock < 0) {
        fail_with_errno();
        discard();
        return false;
    }
    // mkstemp makes the file 0600. A file that is replaced keeps its permissions, and its owner
    // and group where the system allows it (as root); a new file gets the usual permissions.
    mode_t mode = 0;
    if (replaced) {
        // Refused unless the system allows it: the file then belongs to whoever replaced it.
        if (replaced->st_uid != ::geteuid() || replaced->st_gid != ::getegid()) {
            [[maybe_unused]] int const ignored = ::fchown(m_fd, replaced->st_uid, replaced->st_gid);
        }
        mode = replaced->st_mode & 07777;
    } else {
        mode_t const mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(m_fd, mode) != 0) {
        fail_with_errno();
        discard();
        return false;
    }
    return true;
}

void OutputFile::open_standard_output()
{
    discard();
    m_error.clear();
    m_buffer.clear();
    m_target = "<stdout>";
    m_never_replace = false;
    m_fd = STDOUT_FILENO;
    m_owns_fd = false;
}

bool OutputFile::flush()
{
    std::size_t done = 0;
    while (done < m_buffer.size() && m_error.empty()) {
        ssize_t const put = ::write(m_fd, m_buffer.data() + done, m_buffer.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            fail_with_errno();
        else if (put == 0)
            m_error = "write failed";
        else
            done += static_cast<std::size_t>(put);
    }
    m_buffer.clear();
    return m_error.empty();
}

bool OutputFile::write(void const* data, std::size_t size)
{
    if (m_fd < 0 && m_error.empty())
        m_error = "not open";
    if (!m_error.empty())
        return false;
    auto const* bytes = static_cast<char const*>(data);
    if (m_buffer.size() + size > kBufferBytes && !flush())
        return false;
    if (size >= kBufferBytes) {
        m_buffer.assign(bytes, bytes + size);
        return flush();
    }
    m_buffer.insert(m_buffer.end(), bytes, bytes + size);
    return true;
}

bool OutputFile::commit(Existing existing)
{
    if (m_fd < 0 && m_error.empty())
        m_error = "not open";
    if (!flush()) {
        discard();
        return false;
    }
    if (!m_temp.empty() && ::fsync(m_fd) != 0)
        fail_with_errno();
    if (m_owns_fd && ::close(m_fd) != 0)
        fail_with_errno();
    m_fd = -1;
    if (m_error.empty() && !m_temp.empty()) {
        if (!move_into_place(existing)) {
            fail_with_errno();
        } else {
            UnregisterTemporaryFile(m_temp.c_str());
            m_temp.clear();
        }
    }
    discard();
    return m_error.empty();
}

}
