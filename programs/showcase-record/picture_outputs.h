// PNG pictures of the run (png_writer.h): the last frame's, and every frame's of the time window
// as frame-00000.png, ... numbered as the trace's lines, which appear together once all are
// written.
#pragma once

#include <memory>

#include "programs/showcase-record/gif_parts.h"
#include "programs/showcase-record/recording_output.h"

namespace kestova::recorder {

// Nullptr and `error` when `path` cannot be opened for writing.
std::unique_ptr<RecordingOutput> OpenLastFrameOutput(std::string const& path, OutputShape const& shape, std::string& error);

// Nullptr and `error` when the folder `folder` cannot be made or written.
std::unique_ptr<RecordingOutput> OpenFramePicturesOutput(std::string const& folder, OutputShape const& shape, std::string& error);

}
