// The tool's strict archive reader over an arbitrary file: it either names a fault or accepts
// the archive, and every image it accepts is exactly what the library's ReadImage gives.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "files/file_access.h"
#include "files/read_image.h"
#include "memory_file.h"
#include "pages/location.h"
#include "tools/kvx/archive_view.h"
#include "tools/kvx/failure.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    static kestova::fuzz::MemoryFile const file("kvx-archive");
    static std::vector<std::uint8_t> const name = file.name();
    std::span<std::uint8_t const> const bytes(data, size);

    std::vector<kvx::ArchiveRecord> records;
    try {
        records = kvx::ReadArchive(bytes, "input");
    } catch (kvx::Failure const&) {
        return 0;
    }

    file.write(data, size);
    std::uint16_t handle = 0;
    std::uint32_t length = 0;
    kestova::FileOpen(kestova::ConstByteLocation { name }, handle, length);
    if (handle == 0)
        std::abort();
    // The first images only: the library walks the directory again for each.
    for (std::size_t i = 0; i < records.size() && i < 64; ++i) {
        auto const& r = records[i];
        auto const pixels = kvx::ReadPixels(bytes, r);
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
