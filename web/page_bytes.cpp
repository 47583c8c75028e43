// What every page's script asks of the library about bytes of its own: a buffer to hand them
// in, their CRC-32 (the recorder's trace's, for the pages' test hooks), and a colour table
// widened as the canvas shows it (the colour grid's cells).
#include <emscripten.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kestova/images/png_writer.h"
#include "kestova/platform/vga6_widening.h"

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

// A colour table of 6-bit components widened to 8 bits in place, as the canvas shows them.
extern "C" EMSCRIPTEN_KEEPALIVE void kestova_widen_colors(std::uint8_t* colors)
{
    for (std::size_t i = 0; i < 768; ++i)
        colors[i] = kestova::platform::WidenVga6(colors[i]);
}
