// A file mapped into memory read-only, so that a reader sees all of it as bytes while only the
// parts it looks at are read from the disk: listing or extracting from a large archive reads
// its directory and the records asked for, not the whole file.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kvx {

class MappedFile {
public:
    // Throws Failure naming `path` when it cannot be opened or mapped, is no regular file, or is
    // longer than `max_bytes` (said as "N bytes; `kind` is at most M"), before reading any of it.
    MappedFile(std::string const& path, std::uint64_t max_bytes, std::string const& kind);
    ~MappedFile();
    MappedFile(MappedFile const&) = delete;
    MappedFile& operator=(MappedFile const&) = delete;

    std::span<std::uint8_t const> bytes() const { return { m_data, m_size }; }

private:
    std::uint8_t const* m_data = nullptr;
    std::size_t m_size = 0;
};

}
