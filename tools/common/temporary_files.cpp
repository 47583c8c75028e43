#include "tools/common/temporary_files.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <mutex>

namespace kestova::tools {

namespace {

// More than any tool keeps open at once (the recorder: trace, GIF, PNG, one frame picture).
constexpr std::size_t kSlots = 16;

std::array<std::atomic<char const*>, kSlots> g_paths {};
static_assert(std::atomic<char const*>::is_always_lock_free, "the signal handler reads the slots");

extern "C" void RemoveTemporaryFilesAndStop(int signal_number)
{
    // Only async-signal-safe calls here. With SA_RESETHAND the signal now has its default
    // action, and SA_NODEFER lets it end the process at once.
    for (auto const& slot : g_paths)
        if (char const* path = slot.load())
            ::unlink(path);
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

}

bool RegisterTemporaryFile(char const* path)
{
    static std::once_flag installed;
    std::call_once(installed, InstallHandlers);
    for (auto& slot : g_paths) {
        char const* empty = nullptr;
        if (slot.compare_exchange_strong(empty, path))
            return true;
    }
    return false;
}

void UnregisterTemporaryFile(char const* path)
{
    for (auto& slot : g_paths) {
        char const* expected = path;
        if (slot.compare_exchange_strong(expected, nullptr))
            return;
    }
}

}
