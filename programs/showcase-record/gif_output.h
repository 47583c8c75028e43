// The animated GIF of the time window (gif_encoder.h), its frames timed by GifTimeline.
#pragma once

#include <memory>

#include "programs/showcase-record/gif_parts.h"
#include "programs/showcase-record/file_output.h"

namespace kestova::recorder {

class GifOutput final : public FileOutput {
public:
    // Nullptr and `error` when `path` cannot be opened for writing.
    // The encoder codes on up to `threads` threads (0: one for each core).
    static std::unique_ptr<GifOutput> Open(std::string const& path, OutputShape const& shape, int threads, std::string& error);

    // How the file numbers the colour table, known once the run has been surveyed; before the
    // first frame.
    void set_color_order(ColorUsage const& usage)
    {
        m_order = usage.order();
        m_used_colors = usage.used();
    }

    bool add(RecordedFrame const& frame, std::string& error) override;
    bool finish(Ticks window_end, std::string& error) override;
    void report(RecordResult& result) const override;

private:
    GifOutput(std::string const& path, OutputShape const& shape, int threads);
    // Opened at the first picture, once the colour order is known.
    GifEncoder& encoder();

    OutputShape m_shape;
    ColorOrder m_order = IdentityOrder();
    int m_used_colors = 256;
    int m_threads = 0;
    GifTimeline m_timeline;
    std::unique_ptr<GifEncoder> m_encoder;
};

}
