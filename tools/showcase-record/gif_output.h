// The animated GIF of the time window (gif_encoder.h), its frames timed by GifTimeline.
#pragma once

#include <memory>

#include "tools/showcase-record/color_order.h"
#include "tools/showcase-record/output_shape.h"
#include "tools/showcase-record/recording_output.h"

namespace kestova::recorder {

class GifOutput;

// Nullptr and `error` when `path` cannot be opened for writing.
std::unique_ptr<GifOutput> OpenGifOutput(std::string const& path, OutputShape const& shape, std::string& error);

class GifOutput : public RecordingOutput {
public:
    // How the file numbers the colour table (ColorUsage), known once the run has been surveyed;
    // before the first frame.
    virtual void set_color_order(ColorUsage const& usage) = 0;
};

}
