/*
 * Starts a program with fork and execve and follows it by its process number. The constructor
 * merges the two environments before it forks. signal, wait_exit and the destructor act only while
 * m_pid is positive and m_reaped is false: once wait_exit has collected the child, the system may
 * give that number to another process.
 */
#include "child_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

extern char** environ;

namespace kestova::testing {

ChildProcess::ChildProcess(std::vector<std::string> const& argv, std::string const& folder, std::vector<std::string> const& environment)
{
    // Everything the child needs is built before fork: between fork and exec only
    // async-signal-safe calls are made.
    std::vector<std::string> variables = environment;
    // With DISPLAY=:5 given, an inherited DISPLAY=:0 is dropped: 8 characters are compared, the
    // equals sign included, so that a longer name does not match.
    for (char** entry = environ; *entry; ++entry) {
        char const* equals = std::strchr(*entry, '=');
        std::size_t const name_length = equals ? static_cast<std::size_t>(equals - *entry) : std::strlen(*entry);
        bool replaced = false;
        for (auto const& extra : environment)
            replaced = replaced || (extra.compare(0, name_length + 1, std::string(*entry, name_length) + "=") == 0);
        if (!replaced)
            variables.emplace_back(*entry);
    }
    // These hold pointers into argv and variables, so neither may change until execve has run.
    std::vector<char*> arguments, environment_pointers;
    for (auto const& a : argv)
        arguments.push_back(const_cast<char*>(a.c_str()));
    arguments.push_back(nullptr);
    for (auto const& v : variables)
        environment_pointers.push_back(const_cast<char*>(v.c_str()));
    environment_pointers.push_back(nullptr);

    pid_t const pid = fork();
    if (pid == 0) {
        // Failures from here on reach the parent only as exit status 126 or 127 from wait_exit.
        if (chdir(folder.c_str()) != 0)
            _exit(126);
        execve(arguments[0], arguments.data(), environment_pointers.data());
        _exit(127);
    }
    m_pid = pid;
}

ChildProcess::~ChildProcess()
{
    if (m_pid > 0 && !m_reaped) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

void ChildProcess::signal(int signal_number) const
{
    if (m_pid > 0 && !m_reaped)
        kill(m_pid, signal_number);
}

std::optional<int> ChildProcess::wait_exit(std::chrono::milliseconds timeout)
{
    if (m_pid <= 0 || m_reaped)
        return std::nullopt;
    auto const deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        // Polled before the deadline is checked, so a zero timeout still looks once.
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_reaped = true;
            if (WIFEXITED(status))
                return WEXITSTATUS(status);
            m_signalled = true;
            return std::nullopt;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}
