/*
 * Passes the viewed frames to a timeline, which calls back with a picture and its delay in
 * centiseconds for the encoder. The encoder is made at the first use, so the colour order has to
 * be set before a frame is added.
 */
#include "programs/showcase-record/gif_output.h"

#include "programs/showcase-record/recording.h"

namespace kestova::recorder {

std::unique_ptr<GifOutput> GifOutput::Open(std::string const& path, OutputShape const& shape, int threads, std::string& error)
{
    std::unique_ptr<GifOutput> output(new GifOutput(path, shape, threads));
    if (!output->open(error))
        return nullptr;
    return output;
}

GifOutput::GifOutput(std::string const& path, OutputShape const& shape, int threads)
    : FileOutput(path)
    , m_shape(shape)
    , m_threads(threads)
    , m_timeline([this](Picture const& picture, std::int64_t delay_cs) { encoder().add(picture, delay_cs); })
{
}

bool GifOutput::add(RecordedFrame const& frame, std::string&)
{
    if (frame.viewed)
        m_timeline.add(frame.viewed->picture, frame.viewed->duration);
    return true;
}

bool GifOutput::finish(Ticks, std::string& error)
{
    // Comes first, since the timeline can still call back into the encoder that is finished next.
    m_timeline.finish();
    std::string reason;
    return encoder().finish(reason) || fail(reason, error);
}

void GifOutput::report(RecordResult& result) const
{
    // Without an encoder the result keeps its counts as they were.
    if (m_encoder) {
        result.gif_frames = m_encoder->frames_written();
        result.gif_cs = m_encoder->total_delay_cs();
    }
}

GifEncoder& GifOutput::encoder()
{
    if (!m_encoder)
        m_encoder = GifEncoder::Open(file(), m_shape, m_order, m_used_colors, m_threads);
    return *m_encoder;
}

}
