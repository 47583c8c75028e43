/*
 * Plays the program once on a headless display, summing frame durations so that each frame's
 * colours are filed under its start time, then takes the length and markers from the display.
 */
#include "programs/showcase-record/run_survey.h"

#include "programs/showcase-record/played_run.h"

namespace kestova::recorder {

bool SurveyRun(RecordOptions const& options, bool with_colors, RunSurvey& survey, std::string& error)
{
    DirectoryVisit visit;
    if (!visit.enter(options.directory, error))
        return false;
    platform::HeadlessDisplay display;
    survey.with_colors = with_colors;
    Ticks now = 0;
    survey.status = PlayScript(options, display, [&](platform::Frame const& frame) {
        Ticks const duration = FrameDuration(frame);
        if (with_colors)
            survey.colors.add(frame.screen, now, duration);
        now += duration;
        ++survey.frames;
    });
    survey.run_seconds = display.elapsed_seconds();
    survey.markers = display.markers();
    // A nonzero exit status is still a completed survey, told only through `status`.
    return true;
}

}
