// What a recording writes, one output of its own for each thing asked for (the trace, the GIF,
// the video, the last frame's PNG, every frame's PNG): each takes the run's frames in order and
// is finished once the run is over. A recording opens them all before the run, so that a path
// that cannot be written fails before anything is played, and puts them in place only once all
// of them are finished without an error.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kestova/platform/display.h"
#include "kestova/files/shown_name.h"
#include "kestova/platform/run_position.h"
#include "programs/common/output_file.h"
#include "programs/showcase-record/gif_parts.h"

namespace kestova::recorder {

struct RecordResult;

// A distinct end picture would otherwise get no time at all; it is held this long in the GIF
// and the video.
inline constexpr std::int64_t kEndHoldCs = 100;

// A picture as a viewer of the time window sees it: from `start` ticks after the window
// begins, for `duration` ticks.
struct ViewedPicture {
    Picture const& picture;
    Ticks start;
    Ticks duration;
};

struct RecordedFrame {
    platform::Frame const& frame;
    std::uint64_t number;       // from 0, as the trace's lines
    std::optional<Ticks> shown; // how long it shows inside the time window; none: outside it
    // The frame's picture, made only for a frame inside the window or the end frame.
    Picture const* picture;
    // What a viewer of the window sees of the frame: its picture for the time it shows, or for
    // a moment (kEndHoldCs) when the end frame brings a picture of its own; none when it
    // shows nothing new, as an end frame that repeats the last pause's picture.
    std::optional<ViewedPicture> viewed;
};

class RecordingOutput {
public:
    virtual ~RecordingOutput() = default;

    // Every presented frame of the run, in order. False and a one-line `error` naming the
    // output when it cannot be written; the recording then sends no more.
    virtual bool add(RecordedFrame const& frame, std::string& error) = 0;
    // A marker, before the frames it names.
    virtual void mark(platform::PlayedMarker const&) { }
    // The run is over, `window_end` ticks into the window (its end, or the run's if sooner):
    // writes what is left. False and `error` on any failure so far.
    virtual bool finish(Ticks window_end, std::string& error) = 0;
    // Puts the output in place; `existing` says what becomes of a file of its name.
    virtual bool commit(programs::OutputFile::Existing existing, std::string& error) = 0;
    // Its figures for the summary.
    virtual void report(RecordResult&) const { }
    // Takes frames also after another output failed: what reached standard output stays.
    virtual bool keeps_going() const { return false; }
};

// The path made absolute, so that entering the run's directory changes nothing.
std::string AbsolutePath(std::string const& path);

}
