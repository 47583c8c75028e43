/*
 * Redraws a text bar over itself with a carriage return, only when the whole percentage changes,
 * so frequent updates cost little. The last percentage drawn also tells whether a bar is on the
 * line: -1 means there is none to clear.
 */
#include "tools/showcase-record/progress_bar.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace kestova::recorder {

namespace {
constexpr int kBarWidth = 40;
}

// A total of 0 becomes 1, which keeps the division in update defined.
ProgressBar::ProgressBar(std::int64_t total, bool enabled)
    : m_total(std::max<std::int64_t>(total, 1))
    , m_enabled(enabled)
{
}

ProgressBar::~ProgressBar() { finish(); }

bool ProgressBar::StderrIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

void ProgressBar::update(std::int64_t done)
{
    if (!m_enabled)
        return;
    int const percent = static_cast<int>(std::clamp<std::int64_t>(done * 100 / m_total, 0, 100));
    if (percent == m_shown_percent)
        return;
    m_shown_percent = percent;
    char bar[kBarWidth + 1];
    // 150 of 300 gives 50 percent, so 20 of the 40 places are filled.
    int const filled = percent * kBarWidth / 100;
    for (int i = 0; i < kBarWidth; ++i)
        bar[i] = i < filled ? '#' : '.';
    bar[kBarWidth] = 0;
    std::fprintf(stderr, "\rrecording [%s] %3d%%", bar, percent);
    std::fflush(stderr);
}

void ProgressBar::finish()
{
    if (!m_enabled || m_shown_percent < 0)
        return;
    // 64 blanks cover the 57 columns that update draws.
    std::fprintf(stderr, "\r%*s\r", kBarWidth + 24, "");
    std::fflush(stderr);
    m_shown_percent = -1;
}

}
