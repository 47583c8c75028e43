#include "files/bounded_read_p.h"

#include <fstream>

namespace kestova {

BoundedReadResult ReadBoundedFile(std::string const& path, std::size_t max_bytes, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return BoundedReadResult::Unreadable;
    // In chunks, so that a small file costs no more than its size; one byte past the limit
    // tells a file that is too large.
    char chunk[65536];
    while (file) {
        file.read(chunk, sizeof chunk);
        auto const got = static_cast<std::size_t>(file.gcount());
        if (bytes.size() + got > max_bytes)
            return BoundedReadResult::TooLarge;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return file.bad() ? BoundedReadResult::Unreadable : BoundedReadResult::Read;
}

}
