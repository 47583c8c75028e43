// FrameStreamReader over arbitrary bytes: fed whole or in two pieces, it reads the same frames
// and markers and fails or not alike.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "kestova/platform/frame_stream.h"

namespace {

// What one reading leaves behind; the defaulted == compares all of it. `markers` sums text lengths
// plus 1 for each marker, so one with empty texts still shows.
struct Outcome {
    std::uint64_t frames = 0, markers = 0, checksum = 0;
    bool failed = false, boundary = false;
    bool operator==(Outcome const&) const = default;
};

Outcome Read(std::span<std::uint8_t const> bytes, std::size_t split)
{
    using namespace kestova::platform;
    Outcome outcome;
    FrameStreamReader reader({ [&](Frame const& frame) {
                                  ++outcome.frames;
                                  // Multiplying by 31 makes the sum depend on frame order; the
                                  // modulo keeps the sampled pixel's index inside the screen.
                                  outcome.checksum = outcome.checksum * 31 + frame.screen[frame.duration_us % frame.screen.size()] + frame.colors_vga6[767];
                              },
        [&](Marker const& marker) { outcome.markers += marker.name.size() + marker.label.size() + 1; } });
    // The && skips the second piece once the first feed returns false. With `split` equal to the
    // size, the second piece is empty.
    reader.feed(bytes.first(split)) && reader.feed(bytes.subspan(split));
    outcome.failed = reader.failed();
    outcome.boundary = reader.at_record_boundary();
    return outcome;
}

}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::span<std::uint8_t const> const bytes(data, size);
    if (!(Read(bytes, size) == Read(bytes, size / 2)))
        std::abort();
    return 0;
}
