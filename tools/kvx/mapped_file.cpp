/*
 * Maps a checked input read-only for the life of the object, so its bytes can be viewed without
 * copying them.
 */
#include "tools/kvx/mapped_file.h"

#include <sys/mman.h>

#include "tools/kvx/failure.h"
#include "tools/kvx/input_file.h"

namespace kvx {

MappedFile::MappedFile(std::string const& path, std::uint64_t max_bytes, std::string const& kind)
{
    InputFile const file(path, max_bytes, kind);
    // mmap refuses a length of 0, so an empty file keeps the null pointer and gives an empty span.
    if (file.size() == 0)
        return;
    void* const data = ::mmap(nullptr, static_cast<std::size_t>(file.size()), PROT_READ, MAP_PRIVATE, file.fd(), 0);
    if (data == MAP_FAILED)
        throw Failure(path, "cannot read: " + SystemReason());
    m_data = static_cast<std::uint8_t const*>(data);
    m_size = static_cast<std::size_t>(file.size());
}

MappedFile::~MappedFile()
{
    if (m_data)
        ::munmap(const_cast<std::uint8_t*>(m_data), m_size);
}

}
