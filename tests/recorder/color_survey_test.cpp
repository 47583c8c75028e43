// The colour survey of one play: for any time window chosen afterwards, the GIF's colour
// numbering is the one that a count over just the frames shown in the window gives.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

#include "programs/showcase-record/color_survey.h"

namespace kestova::recorder {
namespace {

struct Frame {
    platform::ScreenBuffer screen;
    Ticks start;
    Ticks duration;
};

// A made-up run: each frame repaints a few stretches in one of a dozen colours, with other
// colours in ever fewer frames, so that every colour is used in its own number of frames and
// the numbering tells the counts apart. Durations vary; some are 0, as the end frame's is.
std::vector<Frame> MadeUpRun()
{
    std::mt19937 random(7);
    std::vector<Frame> frames;
    platform::ScreenBuffer screen {};
    Ticks now = 0;
    for (int i = 0; i < 60; ++i) {
        int const color = static_cast<int>(random() % 12) + (i % 5 == 0 ? 40 + i / 5 : 0);
        for (int stretch = 0; stretch < 3; ++stretch) {
            std::size_t const at = random() % (screen.size() - 500);
            std::fill_n(screen.begin() + static_cast<std::ptrdiff_t>(at), random() % 500, static_cast<std::uint8_t>(color));
        }
        Ticks const duration = i % 7 == 3 ? 0 : static_cast<Ticks>(1 + random() % 1000);
        frames.push_back({ screen, now, duration });
        now += duration;
    }
    return frames;
}

TEST(ColorSurvey, GivesTheNumberingOfTheFramesInAnyWindow)
{
    auto const frames = MadeUpRun();
    ColorSurvey survey;
    for (auto const& frame : frames)
        survey.add(frame.screen, frame.start, frame.duration);

    Ticks const end = frames.back().start + frames.back().duration;
    Ticks const mid = frames[30].start;
    struct Case {
        char const* name;
        TimeWindow window;
    };
    Case const cases[] = {
        { "whole run", { 0, std::nullopt } },
        { "from a frame's start", { mid, std::nullopt } },
        { "from inside a frame", { mid + 1, std::nullopt } },
        { "up to a frame's start", { 0, mid } },
        { "a stretch in the middle", { frames[12].start + 3, frames[41].start - 2 } },
        { "after the last frame", { end + 1, std::nullopt } },
    };
    for (auto const& c : cases) {
        ColorUsage direct;
        int shown = 0;
        for (auto const& frame : frames)
            if (c.window.clip(frame.start, frame.duration)) {
                direct.add(frame.screen);
                ++shown;
            }
        EXPECT_EQ(survey.usage(c.window).order(), direct.order()) << c.name << " (" << shown << " frames)";
        EXPECT_EQ(survey.usage(c.window).used(), direct.used()) << c.name;
    }
}

}
}
