/*
 * Records the pictures a viewer would see as an animated GIF. Frames with a viewed picture go to
 * the timeline, which hands timed pictures back through a callback to the encoder, and the encoder
 * writes into the output file. Callers open the object, set the colour order, add frames, call
 * finish and then commit; report reads the totals afterwards.
 */
#include "tools/showcase-record/gif_output.h"

#include "tools/showcase-record/gif_encoder.h"
#include "tools/showcase-record/gif_timeline.h"
#include "tools/showcase-record/recording.h"

namespace kestova::recorder {

namespace {

class GifFile final : public GifOutput {
public:
    // The timeline's callback captures `this`, so the object must keep its address while it lives;
    // OpenGifOutput holds it by pointer.
    GifFile(std::string path, OutputShape const& shape)
        : m_path(std::move(path))
        , m_shape(shape)
        , m_timeline([this](Picture const& picture, std::int64_t delay_cs) { encoder().add(picture, delay_cs); })
    {
    }

    bool open(std::string& error)
    {
        if (m_file.open(AbsolutePath(m_path)))
            return true;
        error = "cannot write " + QuotedName(m_path) + ": " + m_file.error();
        return false;
    }

    // Only takes effect before the first picture reaches the encoder, which reads m_order once
    // when it is opened.
    void set_color_order(ColorUsage const& usage) override { m_order = usage.order(); }

    // A frame without a viewed picture adds nothing. This step cannot fail: the encoder keeps a
    // write error until finish reports it.
    bool add(RecordedFrame const& frame, std::string&) override
    {
        if (frame.viewed)
            m_timeline.add(frame.viewed->picture, frame.viewed->duration);
        return true;
    }

    bool finish(Ticks, std::string& error) override
    {
        // The timeline ends first, since pictures it passes on must reach the encoder before the
        // encoder finishes.
        m_timeline.finish();
        std::string reason;
        if (!encoder().finish(reason)) {
            error = "cannot write " + QuotedName(m_path) + ": " + reason;
            return false;
        }
        return true;
    }

    bool commit(tools::OutputFile::Existing existing, std::string& error) override
    {
        if (m_file.commit(existing))
            return true;
        error = "cannot write " + QuotedName(m_path) + ": " + m_file.error();
        return false;
    }

    void report(RecordResult& result) const override
    {
        // Without an encoder the GIF totals in `result` stay as they were.
        if (m_encoder) {
            result.gif_frames = m_encoder->frames_written();
            result.gif_cs = m_encoder->total_delay_cs();
        }
    }

private:
    // Opened at the first picture, once the colour order is known.
    GifEncoder& encoder()
    {
        if (!m_encoder)
            m_encoder = GifEncoder::Open(m_file, m_shape, m_order);
        return *m_encoder;
    }

    std::string m_path;
    OutputShape m_shape;
    // Declared before m_encoder and so destroyed after it, because the encoder needs its output
    // for as long as it lives.
    tools::OutputFile m_file;
    ColorOrder m_order = IdentityOrder();
    GifTimeline m_timeline;
    std::unique_ptr<GifEncoder> m_encoder;
};

}

std::unique_ptr<GifOutput> OpenGifOutput(std::string const& path, OutputShape const& shape, std::string& error)
{
    auto output = std::make_unique<GifFile>(path, shape);
    if (!output->open(error))
        return nullptr;
    return output;
}

}
