/*
 * Plays a program once and hands its frames and markers to the outputs that the options ask for.
 * Record takes a Session through a fixed order: open the outputs, prepare from a survey if one is
 * needed, receive frames and markers during the run, then close. The session tracks the running
 * time, from which it works out how much of a frame falls in the time window and what a viewer
 * newly sees. The first failure is remembered and reported at the end, and no output is committed
 * after it.
 */
#include "programs/showcase-record/recording.h"
#include "programs/showcase-record/run_survey.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "programs/common/progress_bar.h"
#include "programs/showcase-record/gif_output.h"
#include "programs/showcase-record/picture_outputs.h"
#include "programs/showcase-record/played_run.h"
#include "programs/showcase-record/trace_output.h"
#include "programs/showcase-record/video_output.h"

namespace kestova::recorder {

namespace {

using programs::OutputFile;

// Holds the state of one recording. It refers to the options without copying them, so they must
// outlive it.
class Session {
public:
    explicit Session(RecordOptions const& options)
        : m_options(options)
        , m_shape(options.scale ? OutputShape::Scaled(*options.scale) : OutputShape::Native())
    {
    }

    // Opens every output before the run, so a bad path fails early. The order is the one in
    // which a failure is told and the outputs are put in place.
    bool open(std::string& error)
    {
        // A null output means its opener has failed and filled in error, so open stops there.
        auto keep = [&](std::unique_ptr<RecordingOutput> output) {
            if (!output)
                return false;
            m_outputs.push_back(std::move(output));
            return true;
        };
        if (m_options.trace_path && !keep(OpenTraceOutput(*m_options.trace_path, m_options.trace_markers, error)))
            return false;
        if (m_options.gif_path) {
            auto gif = GifOutput::Open(*m_options.gif_path, m_shape, m_options.threads, error);
            // Taken before the move below. The object itself stays where it is when its owner
            // moves into m_outputs, so the pointer remains good for as long as the session.
            m_gif = gif.get();
            if (!keep(std::move(gif)))
                return false;
        }
        if (m_options.video_path && !keep(OpenVideoOutput(m_options, error)))
            return false;
        if (m_options.png_path && !keep(OpenLastFrameOutput(*m_options.png_path, m_shape, error)))
            return false;
        if (m_options.frames_dir && !keep(OpenFramePicturesOutput(*m_options.frames_dir, m_shape, error)))
            return false;
        // A trace needs no pictures, so a run with only a trace skips copying them.
        m_pictures = m_options.gif_path || m_options.video_path || m_options.png_path || m_options.frames_dir;
        return true;
    }

    // What the recording needs of a survey of the run: the GIF's colours, and the length for a
    // progress bar while pictures are encoded.
    bool needs_colors() const { return m_gif != nullptr; }
    // The survey can cost an extra play of the program, so it is asked for only when its result
    // will be used.
    bool needs_survey() const { return needs_colors() || (m_options.progress && m_pictures); }

    void prepare(RunSurvey const& survey)
    {
        // Colours are counted over the time window only, as that is what the GIF covers.
        if (m_gif)
            m_gif->set_color_order(survey.colors.usage(m_options.window));
        if (m_options.progress && m_pictures)
            m_progress = std::make_unique<programs::ProgressBar>("recording", static_cast<std::int64_t>(survey.frames));
    }

    // Until the last lines of this method m_now is the time at which this frame starts and
    // m_frames is its number, counted from 0.
    void on_frame(platform::Frame const& frame)
    {
        Ticks const duration = FrameDuration(frame);
        std::optional<Ticks> const shown = m_options.window.clip(m_now, duration);
        bool const end = frame.reason == platform::FrameReason::End;
        Picture const* picture = nullptr;
        std::optional<ViewedPicture> viewed;
        // The End frame gets a picture even outside the window, because the last frame's PNG is
        // made from it.
        if (m_pictures && (shown || end)) {
            *m_picture = Picture::Of(frame);
            picture = m_picture.get();
        }
        if (picture && shown) {
            // Time counted from the start of the window. With a window from 100, a frame that
            // starts at 80 and reaches into it gets 0, and one that starts at 130 gets 30.
            Ticks const start = std::max(m_now, m_options.window.from) - m_options.window.from;
            // The end frame shows the picture of the last pause: nothing new. A new picture
            // gets a moment of its own.
            if (!end)
                viewed.emplace(ViewedPicture { *picture, start, *shown });
            else if (!m_has_viewed || !(*m_last_viewed == *picture))
                viewed.emplace(ViewedPicture { *picture, start, kEndHoldCs * kTicksPerCs });
        }
        RecordedFrame const recorded { frame, m_frames, shown, picture, viewed };
        for (auto& output : m_outputs) {
            // After a failure the run plays on, but only outputs that ask to keep going still get
            // frames.
            if (!m_error.empty() && !output->keeps_going())
                continue;
            // add comes first in the condition, so an output gets its frame even when an earlier
            // error is already held. Only the first error's text is kept.
            if (std::string error; !output->add(recorded, error) && m_error.empty())
                m_error = error;
        }
        if (viewed) {
            // Must wait until the outputs are done, since picture points at m_picture's object.
            // The picture just viewed becomes the one to compare with, and the older buffer is
            // free for the next frame.
            std::swap(m_picture, m_last_viewed);
            m_has_viewed = true;
        }
        m_now += duration;
        ++m_frames;
        // Adds 1 for a Wait frame and 0 for others.
        m_waits += frame.reason == platform::FrameReason::Wait;
        if (m_progress)
            m_progress->update(static_cast<std::int64_t>(m_frames));
    }

    void on_marker(platform::PlayedMarker const& marker)
    {
        // Markers are passed on whatever the window, and also after an error.
        for (auto& output : m_outputs)
            output->mark(marker);
    }

    bool close(RecordResult& result, std::string& error)
    {
        if (m_progress)
            m_progress->finish();
        result.frames = m_frames;
        result.waits = m_waits;
        // The length of the window that the run really filled. For a run of 500 and a window from
        // 100, an end at 300 gives 200, while an end at 1000 or none gives 400.
        Ticks const window_end = (m_options.window.to ? std::min(m_now, *m_options.window.to) : m_now) - m_options.window.from;
        for (auto& output : m_outputs) {
            // Each output is finished and reports its figures even after a failure.
            if (std::string failure; !output->finish(window_end, failure) && m_error.empty())
                m_error = failure;
            output->report(result);
        }
        // A run that fails takes nothing away: what it shows goes only where no file is.
        auto const existing = result.status == 0 ? OutputFile::Existing::Replace : OutputFile::Existing::Keep;
        // Begins only after all outputs have finished, so a failure while finishing one keeps the
        // others from being committed too. They go in the order they were opened, and a failed
        // commit stops those that follow.
        for (auto& output : m_outputs)
            if (std::string failure; m_error.empty() && !output->commit(existing, failure))
                m_error = failure;
        error = m_error;
        return m_error.empty();
    }

private:
    RecordOptions const& m_options;
    OutputShape m_shape;
    std::vector<std::unique_ptr<RecordingOutput>> m_outputs;
    // Not owned; points into m_outputs, and null when no GIF is asked for.
    GifOutput* m_gif { nullptr };
    bool m_pictures { false }; // an output takes pictures
    // The frame's picture, and the last one a viewer saw, swapped rather than copied.
    std::unique_ptr<Picture> m_picture { std::make_unique<Picture>() };
    std::unique_ptr<Picture> m_last_viewed { std::make_unique<Picture>() };
    bool m_has_viewed { false };
    std::unique_ptr<programs::ProgressBar> m_progress;
    // Empty as long as nothing has failed.
    std::string m_error;
    Ticks m_now { 0 };
    std::uint64_t m_frames { 0 };
    std::uint64_t m_waits { 0 };
};

}

bool Record(RecordOptions const& options, RunSurvey const* survey, RecordResult& result, std::string& error)
{
    Session session(options);
    // Paths are resolved before the visit, in the caller's directory.
    if (!session.open(error))
        return false;
    RunSurvey own;
    if (session.needs_survey()) {
        // A survey from the caller is enough unless the GIF needs colours that it lacks.
        if (!survey || (session.needs_colors() && !survey->with_colors)) {
            if (!SurveyRun(options, session.needs_colors(), own, error))
                return false;
            survey = &own;
        }
        session.prepare(*survey);
    }
    // Lasts until Record returns, so the outputs are also finished and committed inside the
    // entered directory. They cannot count on relative paths by then.
    DirectoryVisit visit;
    if (!visit.enter(options.directory, error))
        return false;
    platform::HeadlessDisplay display;
    // The status has to be stored before close, which reads it to decide whether existing files
    // may be replaced.
    result.status = PlayScript(
        options, display,
        [&](platform::Frame const& frame) {
            // The session handles a frame before the caller's observer sees it.
            session.on_frame(frame);
            if (options.observer)
                options.observer(frame);
        },
        [&](platform::PlayedMarker const& marker) { session.on_marker(marker); });
    result.steps = display.step_count();
    result.run_seconds = display.elapsed_seconds();
    return session.close(result, error);
}

bool Record(RecordOptions const& options, RecordResult& result, std::string& error) { return Record(options, nullptr, result, error); }

}
