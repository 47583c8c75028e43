#include "tools/common/temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <mutex>

namespace kestova::tools {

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

bool RegisterTemporaryFile(char const* path) { return Register(g_paths, path); }
void UnregisterTemporaryFile(char const* path) { Unregister(g_paths, path); }
bool RegisterTemporaryFolder(char const* path) { return Register(g_folders, path); }
void UnregisterTemporaryFolder(char const* path) { Unregister(g_folders, path); }

}
