// The strict archive reader (kvx's) over an arbitrary file: it either names a fault or accepts
// the archive, and every image it accepts is exactly what the library's ReadImage gives.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "kestova/files/archive_view.h"
#include "kestova/files/file_access.h"
#include "kestova/files/read_image.h"
#include "kestova/pages/location.h"
#include "memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    static kestova::fuzz::MemoryFile const file("kvx-archive");
    static std::vector<std::uint8_t> const name = file.name();
    std::span<std::uint8_t const> const bytes(data, size);

    auto const read = kestova::ReadArchive(bytes, "input");
    if (!read)
        return 0;
    auto const& records = *read;

    file.write(data, size);
    std::uint16_t handle = 0;
    std::uint32_t length = 0;
    kestova::FileOpen(kestova::ConstByteLocation { name }, handle, length);
    if (handle == 0)
        std::abort();
    // The first images only: the library walks the directory again for each.
    for (std::size_t i = 0; i < records.size() && i < 64; ++i) {
        auto const& r = records[i];
        auto const read_pixels = kestova::ReadPixels(bytes, r);
        if (!read_pixels)
            std::abort();
        auto const& pixels = *read_pixels;
        std::vector<std::uint16_t> image;
        kestova::ReadImage(image, handle, static_cast<std::uint16_t>(i + 1));
        auto const block = kestova::BytesOf(image);
        if (pixels.size() != std::size_t(r.width) * std::size_t(r.height) || block.size() != r.block_bytes()
            || !std::equal(pixels.begin(), pixels.end(), block.begin() + 4))
            std::abort();
    }
    kestova::FileClose(handle);
    return 0;
}
