#include "kestova/files/palette_file.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "kestova/files/file_access.h"
#include "kestova/palette/palette_registers.h"

namespace kestova {

namespace {

// The file routines take NUL-terminated names: the caller's text with one 0 byte appended.
std::vector<std::uint8_t> TerminatedName(std::string_view name)
{
    std::vector<std::uint8_t> copy(name.begin(), name.end());
    copy.push_back(0);
    return copy;
}

}

void LoadPaletteFile(std::string_view const& name)
{
    PaletteBuffer palette {};
    auto const file_name = TerminatedName(name);

    std::uint32_t size = 0;
    std::uint16_t handle = 0;
    FileOpen(ConstByteLocation { file_name }, handle, size);
    // A longer file is read only up to the buffer's 768 bytes; the rest of it is ignored.
    std::uint32_t const count = std::min<std::uint32_t>(size, kPaletteBytes);
    std::uint32_t const start = 0;
    FileReadAt(ByteLocation { palette }, handle, count, start);
    FileClose(handle);

    SetPalette(ConstByteLocation { palette });
}

void SavePaletteFile(std::string_view const& name)
{
    PaletteBuffer palette {};
    auto const file_name = TerminatedName(name);

    // The table is read before the file is touched.
    GetPalette(ByteLocation { palette });

    std::uint16_t handle = 0;
    FileCreate(ConstByteLocation { file_name }, handle);
    std::uint32_t const count = kPaletteBytes;
    std::uint32_t position = 0;
    FileWrite(ConstByteLocation { palette }, handle, count, position);
    FileClose(handle);
}

}
