/*
 * Draws progress on stderr by rewriting one line after a carriage return. On a terminal, update()
 * stays silent for the first second after construction, then redraws only when the whole
 * percentage changes. m_shown_percent carries that state between calls: -1 means no bar is on
 * screen, and finish() sets it back to -1, so a second finish() does nothing.
 */
#include "programs/common/progress_bar.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace kestova::programs {

namespace {
constexpr int kBarWidth = 40;
}

ProgressBar::ProgressBar(std::string label, std::int64_t total)
    : m_label(std::move(label))
    , m_total(std::max<std::int64_t>(total, 1))
    , m_start(std::chrono::steady_clock::now())
    , m_terminal(StderrIsTerminal())
{
}

ProgressBar::~ProgressBar() { finish(); }

bool ProgressBar::StderrIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

void ProgressBar::update(std::int64_t done)
{
    if (!m_terminal)
        return;
    if (m_shown_percent < 0 && std::chrono::steady_clock::now() - m_start < std::chrono::seconds(1))
        return;
    int const percent = static_cast<int>(std::clamp<std::int64_t>(done * 100 / m_total, 0, 100));
    if (percent == m_shown_percent)
        return;
    m_shown_percent = percent;
    char bar[kBarWidth + 1];
    int const filled = percent * kBarWidth / 100;
    for (int i = 0; i < kBarWidth; ++i)
        bar[i] = i < filled ? '#' : '.';
    bar[kBarWidth] = 0;
    std::fprintf(stderr, "\r%s [%s] %3d%%", m_label.c_str(), bar, percent);
    std::fflush(stderr);
}

void ProgressBar::finish()
{
    if (m_shown_percent < 0)
        return;
    // The 8 covers " [", "] " and the four characters of "100%": a 5-byte label is wiped with 5 +
    // 40 + 8 = 53 blanks.
    std::fprintf(stderr, "\r%*s\r", static_cast<int>(m_label.size()) + kBarWidth + 8, "");
    std::fflush(stderr);
    m_shown_percent = -1;
}

}
