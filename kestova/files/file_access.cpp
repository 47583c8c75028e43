#include "kestova/files/file_access.h"

#include "kestova/files/name_matching.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "kestova/platform/library_state.h"

namespace kestova {

namespace {

// Handles are indices + 1 into this table, so an open file never gets handle 0 and a handle
// that was never handed out (or already closed) names no descriptor: not even a standard stream.
std::vector<int>& handle_table()
{
    static std::vector<int> table;
    return table;
}

// Closes every file still open and forgets every handle: a program played again from its start
// gets the same handles as the first time.
void close_every_file()
{
    auto& table = handle_table();
    for (int const fd : table)
        if (fd >= 0)
            ::close(fd);
    table.clear();
}

std::optional<int> descriptor_of(std::uint16_t handle)
{
    auto const& table = handle_table();
    if (handle == 0 || handle > table.size() || table[handle - 1] < 0)
        return std::nullopt;
    return table[handle - 1];
}

std::uint16_t allocate_handle(int fd)
{
    static bool const reset_registered = (platform::AddLibraryStateReset(close_every_file), true);
    (void)reset_registered;
    auto& table = handle_table();
    auto free_slot = std::find(table.begin(), table.end(), -1);
    if (free_slot != table.end()) {
        *free_slot = fd;
        return static_cast<std::uint16_t>(free_slot - table.begin() + 1);
    }
    if (table.size() >= 0xFFFF)
        return 0;
    table.push_back(fd);
    return static_cast<std::uint16_t>(table.size());
}

// The name's bytes up to its NUL, or nothing when no NUL ends it inside its buffer.
std::optional<std::string> name_text(ConstByteLocation const& name)
{
    auto bytes = name.run(name.available());
    auto nul = std::find(bytes.begin(), bytes.end(), std::uint8_t { 0 });
    if (nul == bytes.end() || nul == bytes.begin())
        return std::nullopt;
    return std::string(bytes.begin(), nul);
}

// A file with no write permission bit counts as read-only: it does not open for writing, even
// for a user (such as root) whom the system would let write it.
bool read_only(struct stat const& st) { return S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0; }

std::uint16_t low16(std::uint32_t count) { return static_cast<std::uint16_t>(count & 0xFFFF); }

}

void FileCreate(ConstByteLocation const& name, std::uint16_t& handle)
{
    // The name is read before the handle is stored: it may lie over the handle.
    auto path = name_text(name);
    handle = 0;
    if (!path)
        return;
    struct stat st {};
    if (::stat(path->c_str(), &st) == 0 && (read_only(st) || !S_ISREG(st.st_mode)))
        return;
    int fd = ::open(path->c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return;
    handle = allocate_handle(fd);
    if (handle == 0)
        ::close(fd);
}

void FileOpen(ConstByteLocation const& name, std::uint16_t& handle, std::uint32_t& size)
{
    // The name is read before the handle is stored: it may lie over the handle.
    auto path = name_text(name);
    handle = 0;
    if (!path)
        return;
    path = MatchFileName(*path);
    if (!path)
        return;
    int fd = ::open(path->c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || read_only(st) || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return;
    }
    std::uint16_t const opened = allocate_handle(fd);
    if (opened == 0) {
        ::close(fd);
        return;
    }
    handle = opened;
    off_t const end = ::lseek(fd, 0, SEEK_END);
    size = end < 0 ? 0 : static_cast<std::uint32_t>(end);
    ::lseek(fd, 0, SEEK_SET);
}

void FileClose(std::uint16_t const& handle)
{
    auto fd = descriptor_of(handle);
    if (!fd)
        return;
    ::close(*fd);
    handle_table()[handle - 1] = -1;
}

void FileReadAt(ByteLocation const& data, std::uint16_t const& handle, std::uint32_t const& count, std::uint32_t const& position)
{
    auto fd = descriptor_of(handle);
    if (!fd)
        return;
    if (::lseek(*fd, static_cast<off_t>(position), SEEK_SET) < 0)
        return;
    auto run = data.run(low16(count));
    std::size_t done = 0;
    while (done < run.size()) {
        ssize_t got = ::read(*fd, run.data() + done, run.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
}

void FileWrite(ConstByteLocation const& data, std::uint16_t const& handle, std::uint32_t const& count, std::uint32_t& position)
{
    // Every input, the bytes included, is read before the position is stored: the caller may
    // pass one variable for the count and the position, or data that lies over the position.
    auto fd = descriptor_of(handle);
    auto const run = data.run(low16(count));
    std::vector<std::uint8_t> const bytes(run.begin(), run.end());
    bool const cut = low16(count) == 0;
    if (!fd) {
        position = 0;
        return;
    }
    off_t const here = ::lseek(*fd, 0, SEEK_CUR);
    position = here < 0 ? 0 : static_cast<std::uint32_t>(here);
    if (here < 0)
        return;
    if (cut) {
        // A write of no bytes cuts the file at the position.
        [[maybe_unused]] int ignored = ::ftruncate(*fd, here);
        return;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t put = ::write(*fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            break;
        done += static_cast<std::size_t>(put);
    }
}

void FileTell(std::uint16_t const& handle, std::uint32_t& position)
{
    auto fd = descriptor_of(handle);
    off_t const here = fd ? ::lseek(*fd, 0, SEEK_CUR) : -1;
    position = here < 0 ? 0 : static_cast<std::uint32_t>(here);
}

void FileSeek(std::uint16_t const& handle, std::uint32_t const& position)
{
    if (auto fd = descriptor_of(handle))
        ::lseek(*fd, static_cast<off_t>(position), SEEK_SET);
}

}
