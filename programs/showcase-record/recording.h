// A recording session: plays the showcase script on a headless display with the virtual clock
// and sends every presented frame to the outputs asked for.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kestova/platform/run_position.h"

#include "kestova/platform/input_script.h"
#include "programs/showcase-record/recording_output.h"
#include "programs/showcase-record/time_window.h"

namespace kestova::recorder {

struct RecordOptions {
    std::string directory;                 // where the script finds its data files; empty: here
    std::optional<std::string> trace_path; // "-": standard output
    bool trace_markers = false;            // marker lines in the trace
    std::optional<std::string> gif_path;
    std::optional<std::string> png_path;   // the last frame
    std::optional<std::string> frames_dir; // every frame, frame-00000.png ...
    std::optional<std::string> video_path; // MP4, or WebM for a name ending in .webm
    bool lossless = false;                 // the video in RGB with every colour kept
    bool crt = false;                      // the video's pictures with the window's CRT look
    int threads = 0;                       // the video and GIF encoders' threads; 0: one for each core
    TimeWindow window;                     // what the GIF, the video and the frame pictures cover
    std::optional<int> scale;              // 4:3 by this factor (OutputShape); none: native, and 3 for the video
    bool progress = false;                 // a progress bar on stderr while encoding
    platform::InputScript input;           // the headless display's input during the run
    std::function<void()> program;         // what is played; empty: the showcase script
    std::function<void(platform::Frame const&)> observer; // also sees every frame of the recorded pass
};

struct RecordResult {
    int status = 0;              // the script's exit status
    std::uint64_t frames = 0;    // presented frames, the end frame included
    std::uint64_t waits = 0;
    std::uint64_t steps = 0;
    double run_seconds = 0;      // all waits and step frames
    std::int64_t gif_frames = 0; // frames stored in the GIF
    std::int64_t gif_cs = 0;     // the GIF's length
    std::int64_t video_frames = 0;
};

struct RunSurvey;

// Plays the program once into the outputs of `options`; when the GIF's colour numbering or a
// progress bar needs to know the run first and `survey` (run_survey.h) is not given or lacks
// the colours, it is surveyed first. Paths are taken relative to the current directory, also
// with `directory`, which is entered only for the run. Outputs appear complete or not at all.
// False and a one-line `error` naming the file on failure.
bool Record(RecordOptions const& options, RunSurvey const* survey, RecordResult& result, std::string& error);
bool Record(RecordOptions const& options, RecordResult& result, std::string& error);

}
