// An archive file read as the reader goes, a window at a time: listing or extracting from a
// large archive reads its directory and the records asked for, not the whole file. Bytes are
// read into memory, never mapped, so a file cut short by another program while it is read is
// a Failure naming it, never a signal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kestova/files/archive_view.h"
#include "programs/kvx/input_file.h"

namespace kestova::kvx {

class ArchiveFile final : public ArchiveBytes {
public:
    // A Failure naming `path` when it cannot be opened, is no regular file, or is longer than
    // `max_bytes` (said as "N bytes; `kind` is at most M"), before reading any of it.
    static Result<ArchiveFile> Open(std::string const& path, std::uint64_t max_bytes, std::string const& kind);

    std::size_t size() const override { return m_size; }
    Result<std::span<std::uint8_t const>> at(std::size_t offset, std::size_t count) const override;

private:
    ArchiveFile(std::string const& path, InputFile file);

    std::string m_path;
    InputFile m_file;
    std::size_t m_size = 0; // as it was when opened
    mutable std::vector<std::uint8_t> m_window;
    mutable std::size_t m_window_at = 0;
};

}
