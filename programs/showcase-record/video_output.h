// The video of the time window (video_encoder.h): every picture a viewer sees, from its own time.
#pragma once

#include <memory>

#include "programs/showcase-record/gif_parts.h"
#include "programs/showcase-record/recording_output.h"

namespace kestova::recorder {

struct RecordOptions;

// The video of `options` (its path, and its format, shape and encoder settings). Nullptr and
// `error` when the file cannot be opened or the encoder cannot start.
std::unique_ptr<RecordingOutput> OpenVideoOutput(RecordOptions const& options, std::string& error);

}
