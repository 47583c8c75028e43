// The strict archive reader (kvx's, the page's and the showcase's) over an arbitrary file: it
// either names a fault or accepts, and every image it accepts is exactly what the library's
// ReadImage gives, found where ReadImage finds it. Read through a file handle, it says the same
// as read from memory.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "kestova/files/archive_view.h"
#include "kestova/files/file_access.h"
#include "kestova/files/read_image.h"
#include "kestova/pages/location.h"
#include "memory_file.h"

namespace {

// Whether `record`'s pixels, read from `bytes`, are those of ReadImage's image `number`.
bool SameAsTheLibrary(std::span<std::uint8_t const> bytes, kestova::ArchiveRecord const& r, std::uint16_t handle, std::uint16_t number)
{
    auto const read_pixels = kestova::ReadPixels(bytes, r);
    if (!read_pixels)
        return false;
    auto const& pixels = *read_pixels;
    std::vector<std::uint16_t> image;
    kestova::ReadImage(image, handle, number);
    auto const block = kestova::BytesOf(image);
    return pixels.size() == std::size_t(r.width) * std::size_t(r.height) && block.size() == r.block_bytes()
        && std::equal(pixels.begin(), pixels.end(), block.begin() + 4);
}

}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    static kestova::fuzz::MemoryFile const file("kvx-archive");
    static std::vector<std::uint8_t> const name = file.name();
    std::span<std::uint8_t const> const bytes(data, size);
    kestova::ArchiveInMemory const memory(bytes);

    file.write(data, size);
    std::uint16_t handle = 0;
    std::uint32_t length = 0;
    kestova::FileOpen(kestova::ConstByteLocation { name }, handle, length);
    if (handle == 0)
        std::abort();

    // The images the showcase reads, one at a time and all together.
    for (std::uint16_t n = 1; n <= 6; ++n)
        if (auto const found = kestova::FindImage(memory, "input", n); found && !SameAsTheLibrary(bytes, *found, handle, n))
            std::abort();
    if (kestova::ImagesNotRead(memory, "input", 6) != kestova::ImagesNotRead(kestova::ArchiveOnHandle(handle, length, "input"), "input", 6))
        std::abort();

    if (auto const read = kestova::ReadArchive(bytes, "input")) {
        // The first images only: the library walks the directory again for each.
        for (std::size_t i = 0; i < read->size() && i < 64; ++i)
            if (!SameAsTheLibrary(bytes, (*read)[i], handle, static_cast<std::uint16_t>(i + 1)))
                std::abort();
    }
    kestova::FileClose(handle);
    return 0;
}
