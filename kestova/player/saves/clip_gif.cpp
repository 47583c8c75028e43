/*
 * Turns a clip that is played twice into a GIF. The first pass only feeds the colour count; the
 * second opens the encoder at its first frame and sends pictures through the timeline, which calls
 * back into the encoder with their delays.
 */
#include "kestova/player/saves/clip_gif.h"

#include "kestova/images/gif/gif_encoder.h"

namespace kestova::player {

namespace {

images::gif::Ticks DurationOf(player::SavedFrame const& frame)
{
    switch (frame.reason) {
    case platform::FrameReason::Wait:
        // Widened before multiplying, so the product is not computed in the 32 bits of
        // duration_us.
        return static_cast<images::gif::Ticks>(frame.duration_us) * images::gif::kTicksPerUs;
    case platform::FrameReason::Step:
        return images::gif::kTicksPerStep;
    case platform::FrameReason::End:
        break;
    }
    return 0;
}

}

ClipGif::ClipGif(ByteSink& out, images::gif::OutputShape shape, int threads)
    : m_out(out)
    , m_shape(std::move(shape))
    , m_threads(threads)
    , m_timeline([this](images::gif::Picture const& picture, std::int64_t delay_cs) { m_encoder->add(picture, delay_cs); })
{
}

ClipGif::~ClipGif() = default;

bool ClipGif::frame(int pass, player::SavedFrame const& frame)
{
    if (pass == 0) {
        m_usage.add(frame.screen);
        m_surveyed = true;
        return true;
    }
    if (!m_surveyed)
        return true; // a second pass without a first has nothing to number its colours by
    // Opened no earlier, since the colour order is settled only when the whole first pass has been
    // counted.
    if (!m_encoder)
        m_encoder = images::gif::GifEncoder::Open(m_out, m_shape, m_usage.order(), m_usage.used(), m_threads);
    m_picture->screen = frame.screen;
    m_picture->colors_vga6 = frame.colors_vga6;
    m_timeline.add(*m_picture, DurationOf(frame));
    return m_out.error().empty();
}

bool ClipGif::finish(std::string& error)
{
    if (!m_encoder) {
        error = "the clip has no frames";
        return false;
    }
    // The timeline goes first: it may still hand the last picture to the encoder.
    m_timeline.finish();
    return m_encoder->finish(error);
}

}
