// The recorder's side of a golden test: --pictures keeps the run's pictures beside the trace it
// writes; --compare checks the run against a stored trace and, on a difference, --diff-png
// shows that frame as stored (from --compare-pictures) and as run, side by side.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/display.h"
#include "tools/showcase-record/picture.h"
#include "tools/showcase-record/picture_file.h"
#include "tools/showcase-record/trace_comparison.h"

namespace kestova::recorder {

struct GoldenOptions {
    std::optional<std::string> pictures_path;         // write the run's pictures here
    std::optional<std::string> compare_path;          // the stored trace
    std::optional<std::string> compare_pictures_path; // its pictures
    std::optional<std::string> diff_png_path;         // where a difference is shown
};

class GoldenCheck {
public:
    // False and a one-line `error` when the stored trace cannot be read.
    bool open(GoldenOptions options, std::string& error);
    bool active() const { return m_options.pictures_path || m_options.compare_path; }

    void on_frame(platform::Frame const& frame);

    // After the run: writes the pictures file. False and `error` when an output cannot be
    // written. `difference` is the line naming the first frame that differs ("" when the
    // traces agree, or without --compare), with where its pictures went.
    bool finish(std::string& difference, std::string& error);

private:
    GoldenOptions m_options;
    std::unique_ptr<PictureFileWriter> m_pictures;
    std::optional<TraceComparison> m_comparison;
    std::optional<Picture> m_differing; // the run's picture of the first frame that differs
};

}
