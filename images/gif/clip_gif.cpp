/*
 * Encodes saved frames in two passes. The first gathers colour use from all the screens, because
 * the encoder takes the colour order when it is opened. The second sends each screen, colour table
 * and duration through the timeline, whose callback hands pictures to the encoder.
 */
#include "kestova/images/gif/clip_gif.h"

#include "kestova/images/byte_sink.h"
#include "kestova/images/gif/color_order.h"
#include "kestova/images/gif/gif_encoder.h"
#include "kestova/images/gif/gif_timeline.h"

namespace kestova::gif {

namespace {

Ticks DurationOf(platform::SavedFrame const& frame)
{
    // A wait lasts its own microseconds and a step a fixed length; the end frame adds 0.
    switch (frame.reason) {
    case platform::FrameReason::Wait:
        return static_cast<Ticks>(frame.duration_us) * kTicksPerUs;
    case platform::FrameReason::Step:
        return kTicksPerStep;
    case platform::FrameReason::End:
        break;
    }
    return 0;
}

}

Result<std::vector<std::uint8_t>> EncodeClipGif(std::span<platform::SavedFrame const> frames, OutputShape const& shape)
{
    if (frames.empty())
        return Result<std::vector<std::uint8_t>>::Failure("the clip has no frames");
    ColorUsage usage;
    for (auto const& frame : frames)
        usage.add(frame.screen);
    MemorySink out;
    auto encoder = GifEncoder::Open(out, shape, usage.order(), usage.used());
    GifTimeline timeline([&](Picture const& picture, std::int64_t delay_cs) { encoder->add(picture, delay_cs); });
    auto picture = std::make_unique<Picture>();
    for (auto const& frame : frames) {
        picture->screen = frame.screen;
        picture->colors_vga6 = frame.colors_vga6;
        timeline.add(*picture, DurationOf(frame));
    }
    // Comes before the encoder's finish, since the timeline's callback still needs an open
    // encoder.
    timeline.finish();
    if (std::string error; !encoder->finish(error))
        return Result<std::vector<std::uint8_t>>::Failure(error);
    return out.bytes();
}

}
