#include "programs/common/temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <vector>

#include "kestova/files/shown_name.h"
#include "kestova/platform/program_name.h"

namespace kestova::programs {

namespace {

// More than any tool keeps open at once (the recorder: trace, GIF, PNG, one frame picture).
constexpr std::size_t kSlots = 16;

std::array<std::atomic<char const*>, kSlots> g_paths {};
std::array<std::atomic<char const*>, kSlots> g_folders {};
static_assert(std::atomic<char const*>::is_always_lock_free, "the signal handler reads the slots");

// Removes the files of a folder, then the folder, with system calls alone (no opendir, which
// allocates): safe in a signal handler.
void RemoveFolder(char const* path)
{
    int const fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        alignas(8) char entries[4096];
        for (;;) {
            long const got = ::syscall(SYS_getdents64, fd, entries, sizeof entries);
            if (got <= 0)
                break;
            for (long at = 0; at < got;) {
                auto const* entry = reinterpret_cast<struct dirent64 const*>(entries + at);
                at += entry->d_reclen;
                char const* name = entry->d_name;
                if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                    continue;
                ::unlinkat(fd, name, 0);
            }
            // Entries removed meanwhile do not move the others: read on from the offset.
        }
        ::close(fd);
    }
    ::rmdir(path);
}

extern "C" void RemoveTemporaryFilesAndStop(int signal_number)
{
    // Only async-signal-safe calls here. With SA_RESETHAND the signal now has its default
    // action, and SA_NODEFER lets it end the process at once.
    for (auto const& slot : g_paths)
        if (char const* path = slot.load())
            ::unlink(path);
    for (auto const& slot : g_folders)
        if (char const* path = slot.load())
            RemoveFolder(path);
    ::raise(signal_number);
}

void InstallHandlers()
{
    for (int const signal_number : { SIGINT, SIGTERM }) {
        struct sigaction current {};
        if (::sigaction(signal_number, nullptr, &current) != 0 || current.sa_handler != SIG_DFL || (current.sa_flags & SA_SIGINFO))
            continue;
        struct sigaction removal {};
        removal.sa_handler = RemoveTemporaryFilesAndStop;
        sigemptyset(&removal.sa_mask);
        removal.sa_flags = SA_RESETHAND | SA_NODEFER;
        ::sigaction(signal_number, &removal, nullptr);
    }
}

bool Register(std::array<std::atomic<char const*>, kSlots>& slots, char const* path)
{
    static std::once_flag installed;
    std::call_once(installed, InstallHandlers);
    for (auto& slot : slots) {
        char const* empty = nullptr;
        if (slot.compare_exchange_strong(empty, path))
            return true;
    }
    return false;
}

void Unregister(std::array<std::atomic<char const*>, kSlots>& slots, char const* path)
{
    for (auto& slot : slots) {
        char const* expected = path;
        if (slot.compare_exchange_strong(expected, nullptr))
            return;
    }
}

}

std::string TemporaryPrefix(std::string_view name)
{
    std::string prefix = "."; // built in steps: GCC 12 warns falsely about "." + string
    prefix += name;
    prefix += ".partial-";
    return prefix;
}

bool RegisterTemporaryFile(char const* path) { return Register(g_paths, path); }
void UnregisterTemporaryFile(char const* path) { Unregister(g_paths, path); }
bool RegisterTemporaryFolder(char const* path) { return Register(g_folders, path); }
void UnregisterTemporaryFolder(char const* path) { Unregister(g_folders, path); }

namespace {

// What mkstemp and mkdtemp put in place of XXXXXX.
constexpr std::size_t kRandomPart = 6;
// Names made again after a sweep took the one made: each time is a rare race, so this many in a
// row means something else is wrong.
constexpr int kAttempts = 100;

bool SameFile(struct stat const& a, struct stat const& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Takes the lock of what was just made under `path`, and checks that the name still leads to it:
// between the making and the lock, a run removing leftovers may have taken it for one. False
// when it is lost that way. Where the file system has no locks, the file is kept all the same:
// no run can then take it for a leftover either, since it removes only what it could lock.
bool Claim(int fd, char const* path)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return errno != EWOULDBLOCK;
    struct stat made {}, named {};
    return ::fstat(fd, &made) == 0 && ::lstat(path, &named) == 0 && SameFile(made, named);
}

// Lets go of what was made and lost: removed, if the name still leads to it.
void Abandon(int fd, char const* path, bool folder)
{
    struct stat made {}, named {};
    if (::fstat(fd, &made) == 0 && ::lstat(path, &named) == 0 && SameFile(made, named))
        folder ? ::rmdir(path) : ::unlink(path);
    ::close(fd);
}

void RestoreTemplate(std::string& path) { std::fill(path.end() - kRandomPart, path.end(), 'X'); }

bool IsLeftoverName(std::string_view name, std::string const& prefix)
{
    if (name.size() != prefix.size() + kRandomPart || name.substr(0, prefix.size()) != prefix)
        return false;
    return std::all_of(name.end() - kRandomPart, name.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

// The names of the entries of the folder `fd` (which stays open), but for . and ..; false when
// it cannot be read.
bool EntryNames(int fd, std::vector<std::string>& names)
{
    int const listing_fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    DIR* const listing = listing_fd >= 0 ? ::fdopendir(listing_fd) : nullptr;
    if (!listing) {
        if (listing_fd >= 0)
            ::close(listing_fd);
        return false;
    }
    ::rewinddir(listing);
    while (struct dirent const* entry = ::readdir(listing)) {
        std::string_view const name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    ::closedir(listing);
    return true;
}

// Removes the staging folder `name` of `parent`, open as `fd`, with its files: only when every
// entry is a regular file, as a staging folder holds, so nothing else is ever touched.
bool RemoveStagingFolder(int parent, int fd, std::string const& name)
{
    std::vector<std::string> entries;
    if (!EntryNames(fd, entries))
        return false;
    for (auto const& entry : entries) {
        struct stat st {};
        if (::fstatat(fd, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            return false;
    }
    for (auto const& entry : entries)
        ::unlinkat(fd, entry.c_str(), 0);
    return ::unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0;
}

void TellOnStderr(std::string const& path)
{
    std::fprintf(stderr, "%s: removed %s, left by a run that was stopped\n", platform::ProgramName(), ShownName(path).c_str());
}

std::atomic<LeftoverNotice> g_notice { TellOnStderr };

}

int MakeLockedTemporaryFile(std::string& path_template)
{
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (attempt > 0)
            RestoreTemplate(path_template);
        int const fd = ::mkostemp(path_template.data(), O_CLOEXEC);
        if (fd < 0)
            return -1;
        if (Claim(fd, path_template.c_str()))
            return fd;
        Abandon(fd, path_template.c_str(), false);
    }
    errno = EBUSY;
    return -1;
}

int MakeLockedTemporaryFolder(std::string& path_template)
{
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (attempt > 0)
            RestoreTemplate(path_template);
        if (!::mkdtemp(path_template.data()))
            return -1;
        int const fd = ::open(path_template.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            int const failure = errno;
            ::rmdir(path_template.c_str());
            errno = failure;
            return -1;
        }
        if (Claim(fd, path_template.c_str()))
            return fd;
        Abandon(fd, path_template.c_str(), true);
    }
    errno = EBUSY;
    return -1;
}

void RemoveLeftovers(std::string const& folder, std::string const& prefix, Leftover kind)
{
    std::string const shown_folder = folder.empty() ? "." : folder;
    // A staging folder is made new by the run that writes into it (each frame picture, a file
    // of its own): nothing of another run is ever in it, and listing it at every file would
    // cost the square of their count.
    std::string_view const own_name = std::string_view(shown_folder).substr(shown_folder.find_last_of('/') + 1);
    if (IsLeftoverName(own_name, kStagingPrefix))
        return;
    int const dir = ::open(shown_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    std::vector<std::string> names;
    EntryNames(dir, names);
    for (auto const& name : names) {
        if (!IsLeftoverName(name, prefix))
            continue;
        // Never through a link, and never blocking on a FIFO or a device under such a name.
        int const flags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | (kind == Leftover::Folder ? O_DIRECTORY : 0);
        int const fd = ::openat(dir, name.c_str(), flags);
        if (fd < 0)
            continue;
        struct stat opened {}, named {};
        bool const of_its_kind = ::fstat(fd, &opened) == 0 && (kind == Leftover::File ? S_ISREG(opened.st_mode) : S_ISDIR(opened.st_mode));
        // The lock taken: its owner has ended. Still the same file under that name: it goes.
        if (of_its_kind && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstatat(dir, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0
            && SameFile(opened, named)) {
            bool const removed = kind == Leftover::File ? ::unlinkat(dir, name.c_str(), 0) == 0 : RemoveStagingFolder(dir, fd, name);
            if (removed)
                g_notice.load()((shown_folder.back() == '/' ? shown_folder : shown_folder + "/") + name);
        }
        ::close(fd);
    }
    ::close(dir);
}

void SetLeftoverNotice(LeftoverNotice tell) { g_notice = tell ? tell : TellOnStderr; }

}
