// What every page's script asks of the library about bytes of its own: a buffer to hand them
// in, and their CRC-32 (the recorder's trace's, for the pages' test hooks).
#include <emscripten.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kestova/images/png_writer.h"

// A buffer of at least `size` bytes for the page to write into; it stays until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE std::uint8_t* kestova_scratch(std::size_t size)
{
    static std::vector<std::uint8_t> scratch;
    scratch.resize(std::max(size, scratch.size()));
    return scratch.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE std::uint32_t kestova_crc32(std::uint8_t const* bytes, std::size_t size)
{
    return kestova::Crc32({ bytes, size });
}
