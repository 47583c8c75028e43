// The recorder's side of a golden test: --pictures keeps the run's pictures beside the trace it
// writes; --compare checks the run against a stored trace and, on a difference, --diff-png
// shows that frame as stored (from --compare-pictures) and as run, side by side.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kestova/platform/display.h"
#include "programs/common/output_file.h"
#include "programs/showcase-record/gif_parts.h"
#include "programs/showcase-record/picture_file.h"
#include "programs/showcase-record/recording.h"
#include "programs/showcase-record/trace_comparison.h"

namespace kestova::recorder {

// Empty: not asked for.
struct GoldenOptions {
    std::string pictures_path;         // write the run's pictures here
    std::string compare_path;          // the stored trace
    std::string compare_pictures_path; // its pictures
    std::string diff_png_path;         // where a difference is shown
};

// The options' names and help, for the recorder's command line.
inline constexpr char const* kPicturesHelp = "The run's pictures, for a --compare with its trace to show";
inline constexpr char const* kCompareHelp = "Compare the run's trace with TRACE: status 0 if the same, else 1 and the first frame that differs";
inline constexpr char const* kComparePicturesHelp = "The pictures of the --compare TRACE (written with --pictures)";
inline constexpr char const* kDiffPngHelp = "A --compare that differs shows that frame here, stored and run side by side, the pixels that differ bright over the rest dimmed";

// The checks of the golden options' names against the run's other outputs, before anything is
// played: "" when they are fine, else the line to print. `same_name` is the usage error of two
// outputs that name one file (--pictures and --trace); `overwrites_input` that of an output
// that is the stored trace or its pictures, which the run reads. `to_standard_output` as for
// CheckOutputsAreDistinct.
struct GoldenPathCheck {
    std::string same_name;
    std::string overwrites_input;
};
GoldenPathCheck CheckGoldenPaths(GoldenOptions const& golden, RecordOptions const& options, std::string const& to_standard_output = {});

class GoldenCheck {
public:
    // False and a one-line `error` when the stored trace cannot be read, or the pictures or the
    // difference picture cannot be written.
    bool open(GoldenOptions options, std::string& error);
    bool active() const { return !m_options.pictures_path.empty() || !m_options.compare_path.empty(); }
    bool compares() const { return !m_options.compare_path.empty(); }

    void on_frame(platform::Frame const& frame);

    // After the run: writes the pictures file. False and `error` when an output cannot be
    // written. `difference` is the line naming the first frame that differs ("" when the
    // traces agree, or without --compare), with where its pictures went.
    bool finish(std::string& difference, std::string& error);

private:
    GoldenOptions m_options;
    std::unique_ptr<PictureFileWriter> m_pictures;
    std::unique_ptr<programs::OutputFile> m_pictures_file, m_diff_file; // open from open() on
    std::optional<TraceComparison> m_comparison;
    std::optional<Picture> m_differing; // the run's picture of the first frame that differs
};

}
