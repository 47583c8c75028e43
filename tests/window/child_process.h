// Test support: a program started in a given folder with a few extra environment variables.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace kestova::testing {

class ChildProcess {
public:
    // Starts `argv[0]` with these arguments in `folder`; `environment` entries ("NAME=value")
    // are added to, or replace, the test's own.
    ChildProcess(std::vector<std::string> const& argv, std::string const& folder, std::vector<std::string> const& environment);
    // Kills the program if it still runs.
    ~ChildProcess();

    bool started() const { return m_pid > 0; }
    void signal(int signal_number) const;
    // The exit status once the program has ended normally within `timeout`; nothing if it
    // still runs (or ended by a signal, which `ended_by_signal` then tells).
    std::optional<int> wait_exit(std::chrono::milliseconds timeout);
    bool ended_by_signal() const { return m_signalled; }

private:
    int m_pid = -1;
    bool m_reaped = false;
    bool m_signalled = false;
};

}
