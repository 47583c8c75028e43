// One play of the program with nothing recorded, for all that a recording must know before it
// starts: the markers (--from and --to by name, --markers, --list), the length (a window
// fitted to the run, the progress bar's total) and, for a GIF, the colours each frame uses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kestova/platform/run_position.h"
#include "programs/showcase-record/color_survey.h"
#include "programs/showcase-record/recording.h"

namespace kestova::recorder {

struct RunSurvey {
    int status = 0;            // the program's exit status
    std::uint64_t frames = 0;  // presented frames, the end frame included
    double run_seconds = 0;    // all waits and step frames
    std::vector<platform::PlayedMarker> markers;
    bool with_colors = false;  // whether `colors` was filled
    ColorSurvey colors;
};

// Plays the program of `options` (its directory, program and input) once. False and a
// one-line `error` when the directory cannot be entered.
bool SurveyRun(RecordOptions const& options, bool with_colors, RunSurvey& survey, std::string& error);

}
