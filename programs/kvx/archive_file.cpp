/*
 * Serves byte ranges of an archive from one window in memory, refilled with pread when a range is
 * not wholly inside it.
 */
#include "programs/kvx/archive_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "programs/kvx/failure.h"

namespace kestova::kvx {

namespace {

// Directory entries are small and read in turn: one read serves many.
constexpr std::size_t kWindowBytes = 1 << 16;

}

Result<ArchiveFile> ArchiveFile::Open(std::string const& path, std::uint64_t max_bytes, std::string const& kind)
{
    auto file = InputFile::Open(path, max_bytes, kind);
    if (!file)
        return Failure::Passed(file.error());
    return ArchiveFile(path, std::move(*file));
}

ArchiveFile::ArchiveFile(std::string const& path, InputFile file)
    : m_path(path)
    , m_file(std::move(file))
    , m_size(static_cast<std::size_t>(m_file.size()))
{
}

// The span points into the window, so it holds only until a later call refills it; callers must
// copy what they need for longer.
Result<std::span<std::uint8_t const>> ArchiveFile::at(std::size_t offset, std::size_t count) const
{
    // Subtracting, not adding, keeps huge offsets and counts from wrapping round.
    if (offset >= m_window_at && offset - m_window_at <= m_window.size() && count <= m_window.size() - (offset - m_window_at))
        return std::span<std::uint8_t const>(m_window).subspan(offset - m_window_at, count);
    // Reads up to a window's worth, but no more than the file has left unless the caller asks for
    // more: at offset 90000 of 100000 bytes, a count of 16 reads 10000.
    std::size_t const want = std::max(count, std::min(kWindowBytes, m_size - std::min(offset, m_size)));
    m_window.resize(want);
    m_window_at = offset;
    std::size_t got = 0;
    while (got < want) {
        ssize_t const n = ::pread(m_file.fd(), m_window.data() + got, want - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // m_window_at has already moved, so a half-filled window would answer later calls with
            // wrong bytes.
            m_window.clear();
            return Failure(m_path, "cannot read: " + SystemReason());
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    if (got < count) {
        m_window.clear();
        return Failure(m_path, "cut short while it was read: it had " + std::to_string(m_size) + " bytes, and ends before byte "
            + std::to_string(offset + count));
    }
    // Drops the unread tail, so that later calls cannot be served from it.
    m_window.resize(got);
    return std::span<std::uint8_t const>(m_window).subspan(0, count);
}

}
