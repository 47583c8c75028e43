// A one-line progress bar on stderr, shown only when stderr is a terminal and the work has
// already taken more than a second.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace kvx {

class Progress {
public:
    Progress(std::string label, std::size_t total);
    ~Progress();
    Progress(Progress const&) = delete;
    Progress& operator=(Progress const&) = delete;

    // `done` of the total items are finished.
    void update(std::size_t done);

private:
    std::string m_label;
    std::size_t m_total;
    std::chrono::steady_clock::time_point m_start;
    bool m_terminal;
    bool m_shown = false;
};

}
