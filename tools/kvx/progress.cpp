/*
 * Redraws a progress bar in place on stderr, each update starting with a carriage return instead
 * of a new line.
 */
#include "tools/kvx/progress.h"

#include <cstdio>
#include <unistd.h>

namespace kvx {

Progress::Progress(std::string label, std::size_t total)
    : m_label(std::move(label))
    , m_total(total)
    , m_start(std::chrono::steady_clock::now())
    , m_terminal(::isatty(STDERR_FILENO) == 1)
{
}

Progress::~Progress()
{
    // Ends the bar's line, if one was drawn, so that later output starts on a fresh one.
    if (m_shown)
        std::fputc('\n', stderr);
}

void Progress::update(std::size_t done)
{
    if (!m_terminal || m_total == 0)
        return;
    if (!m_shown && std::chrono::steady_clock::now() - m_start < std::chrono::seconds(1))
        return;
    m_shown = true;
    constexpr std::size_t width = 30;
    // 45 of 90 fills 45 * 30 / 90 = 15 places. `done` must not exceed the total, as width - filled
    // is unsigned.
    std::size_t const filled = done * width / m_total;
    std::string const bar = std::string(filled, '#') + std::string(width - filled, '.');
    std::fprintf(stderr, "\r%s [%s] %zu/%zu", m_label.c_str(), bar.c_str(), done, m_total);
    std::fflush(stderr);
}

}
