// A one-line progress bar on stderr, redrawn in place: "LABEL [#####.....]  42%". It is drawn
// only when stderr is a terminal and the work has already taken a second, so short runs and
// logs stay clean, and its line is cleared when the work is done.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace kestova::programs {

class ProgressBar {
public:
    // `total` units of work.
    ProgressBar(std::string label, std::int64_t total);
    ~ProgressBar();
    ProgressBar(ProgressBar const&) = delete;
    ProgressBar& operator=(ProgressBar const&) = delete;

    // `done` of the total units are finished.
    void update(std::int64_t done);
    // Clears the bar's line.
    void finish();

    // Whether a bar can be shown at all, so that a tool need not learn a total for none.
    static bool StderrIsTerminal();

private:
    std::string m_label;
    std::int64_t m_total;
    std::chrono::steady_clock::time_point m_start;
    bool m_terminal;
    int m_shown_percent { -1 };
};

}
