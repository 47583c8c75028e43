// How often a recording plays its program: once for the outputs, and at most once before to
// survey it (markers for a window by name, its length, the GIF's colours, a progress bar's total).
#include <gtest/gtest.h>

#include "kestova/palette/palette_registers.h"
#include "kestova/platform/marker.h"
#include "recorder_process.h"
#include "programs/showcase-record/recording.h"
#include "programs/showcase-record/run_survey.h"
#include "programs/showcase-record/time_window_option.h"

namespace kestova::recorder {
namespace {

using testing::TempDir;

// Records a small program in this process under several option sets and counts how often it is
// called. Each case first resolves its time window, which may fill a survey, and then hands that
// survey to the recording, so that one survey serves both steps.
struct PlaysCase {
    char const* name;
    bool gif;
    bool frames;
    bool progress;
    char const* from;
    char const* to; // nullptr: none
    // Counts both calls together: 1 is the recording alone, 2 adds one survey.
    int plays;
};

TEST(RecordingPlays, AtMostOneSurveyBeforeTheRecording)
{
    PlaysCase const cases[] = {
        { "trace only", false, false, false, "0", nullptr, 1 },
        { "progress without pictures", false, false, true, "0", nullptr, 1 },
        { "GIF of the whole run", true, false, false, "0", nullptr, 2 },
        { "GIF from a marker to a time, with progress", true, false, true, "Second", "0.05", 2 },
        { "frames from a time, with progress", false, true, true, "0.01", nullptr, 2 },
    };
    for (auto const& c : cases) {
        TempDir dir;
        int plays = 0;
        RecordOptions options;
        // Four pauses of 10 ms and one of 50 ms put the marker Second at 0.04 s, so the window
        // from it to 0.05 is valid.
        options.program = [&plays] {
            ++plays;
            platform::AnnouncePhase("First", "first");
            for (int i = 0; i < 4; ++i) {
                SetColor(1, static_cast<std::uint16_t>(10 * i), 0, 0);
                Delay(10'000);
            }
            platform::AnnouncePhase("Second", "second");
            SetColor(2, 0, 40, 0);
            Delay(50'000);
        };
        options.trace_path = dir / "run.trace";
        if (c.gif)
            options.gif_path = dir / "run.gif";
        if (c.frames)
            options.frames_dir = dir / "frames";
        options.progress = c.progress;
        std::optional<RunSurvey> survey;
        // Must run before Record, which takes the options and any survey from here.
        auto const window_error = ApplyTimeWindow(c.from, c.to ? c.to : "", c.to != nullptr, false, options, survey);
        ASSERT_FALSE(window_error) << c.name << ": " << window_error->message;
        RecordResult result;
        std::string error;
        ASSERT_TRUE(Record(options, survey ? &*survey : nullptr, result, error)) << c.name << ": " << error;
        EXPECT_EQ(plays, c.plays) << c.name;
        // The program pauses five times, and the count must exceed that even where the window
        // covers only 10 ms.
        EXPECT_GT(result.frames, 5u) << c.name;
    }
}

}
}
