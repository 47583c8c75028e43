// A one-line progress bar on stderr, redrawn in place, shown only when stderr is a terminal.
#pragma once

#include <cstdint>

namespace kestova::recorder {

class ProgressBar {
public:
    // `total` units of work; nothing is drawn unless `enabled`.
    ProgressBar(std::int64_t total, bool enabled);
    ~ProgressBar();

    void update(std::int64_t done);
    // Clears the bar's line.
    void finish();

    static bool StderrIsTerminal();

private:
    std::int64_t m_total;
    bool m_enabled;
    int m_shown_percent { -1 };
};

}
