/*
 * Formats frames and markers as lines of the trace. A frame's line starts with its reason and ends
 * with two checksums, so that pictures are compared by short text instead of their bytes.
 */
#include "programs/showcase-record/trace_line.h"

#include <zlib.h>

#include <cstdio>

namespace kestova::recorder {

namespace {

unsigned long Crc32(std::uint8_t const* data, std::size_t size)
{
    // The inner call yields zlib's starting value.
    return crc32(crc32(0L, Z_NULL, 0), data, static_cast<uInt>(size));
}

}

std::string TraceLine(platform::Frame const& frame)
{
    unsigned long const screen = Crc32(frame.screen.data(), frame.screen.size());
    unsigned long const palette = Crc32(frame.colors_vga6.data(), frame.colors_vga6.size());
    // The longest line, a wait with a 20-digit duration, takes 44 characters and the terminating
    // null, so it fits.
    char line[64];
    switch (frame.reason) {
    case platform::FrameReason::Wait:
        std::snprintf(line, sizeof line, "wait %lu %08lx %08lx\n", static_cast<unsigned long>(frame.duration_us), screen, palette);
        break;
    case platform::FrameReason::Step:
        std::snprintf(line, sizeof line, "step %08lx %08lx\n", screen, palette);
        break;
    case platform::FrameReason::End:
        std::snprintf(line, sizeof line, "end %d %08lx %08lx\n", frame.status, screen, palette);
        break;
    }
    return line;
}

std::string MarkerLine(platform::PlayedMarker const& marker)
{
    return std::string("mark ") + (marker.kind == platform::MarkerKind::Phase ? "phase " : "transition ") + marker.name + "\n";
}

}
