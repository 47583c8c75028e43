// ReadImage over an arbitrary archive. Input: byte 0 is the image number N (0 to 255, which
// reaches past the last entry of any small archive), the rest is the archive file.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "kestova/files/file_access.h"
#include "kestova/files/read_image.h"
#include "memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    static kestova::fuzz::MemoryFile const file("archive");
    static std::vector<std::uint8_t> const name = file.name();
    if (size < 1)
        return 0;
    std::uint16_t const number = data[0];
    file.write(data + 1, size - 1);

    std::uint16_t handle = 0;
    std::uint32_t length = 0;
    kestova::FileOpen(kestova::ConstByteLocation { name }, handle, length);
    if (handle == 0)
        std::abort();
    std::vector<std::uint16_t> image(3, 0xFFFF);
    kestova::ReadImage(image, handle, number);
    // Twice: the reader keeps nothing between calls and positions every read itself.
    std::vector<std::uint16_t> again;
    kestova::ReadImage(again, handle, number);
    kestova::FileClose(handle);
    if (image != again || image.size() > 65535)
        std::abort();
    return 0;
}
