// The trace: one line for each presented frame (trace_line.h), and with `markers` a line for
// each marker before the frames it names. "-" is standard output, written as the run goes.
#pragma once

#include <memory>

#include "programs/showcase-record/recording_output.h"

namespace kestova::recorder {

// Nullptr and `error` when `path` cannot be opened for writing.
std::unique_ptr<RecordingOutput> OpenTraceOutput(std::string const& path, bool markers, std::string& error);

}
