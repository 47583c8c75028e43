/*
 * Plays a program on a headless display and turns the frames it presents into a trace, GIF, video,
 * PNG or folder of pictures. Record opens the outputs, enters the data directory, plays the
 * program once beforehand if frame counts or colours are needed, then plays it again and passes
 * each frame and marker to a Session. The Session adds up frame durations to know the run time,
 * clips frames to the window and holds an error, which stops the encoding of later frames. Its
 * close step finishes the encoders and commits the named outputs only if no error is held.
 */
#include "tools/showcase-record/recording.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>

#include "platform/headless_display.h"
#include "platform/host.h"
#include "showcase/showcase.h"
#include "tools/common/output_file.h"
#include "tools/common/shown_name.h"
#include "tools/common/staged_folder.h"
#include "tools/showcase-record/color_order.h"
#include "tools/showcase-record/gif_encoder.h"
#include "tools/showcase-record/gif_timeline.h"
#include "tools/showcase-record/picture.h"
#include "tools/showcase-record/png_writer.h"
#include "tools/showcase-record/progress_bar.h"
#include "tools/showcase-record/trace_line.h"
#include "tools/showcase-record/video_encoder.h"

namespace kestova::recorder {

namespace {

using tools::OutputFile;

// The video's shape without --scale: 960 x 720.
constexpr int kVideoScale = 3;

std::string Quoted(std::string const& path) { return "'" + tools::ShownName(path) + "'"; }

// How messages name the trace: "-" is standard output.
std::string TraceName(std::string const& path) { return path == "-" ? std::string("standard output") : Quoted(path); }


std::string Absolute(std::string const& path)
{
    // With an error code, absolute() does not report failure by throwing but returns an empty
    // path; the path is then used as given.
    std::error_code ignored;
    auto const absolute = std::filesystem::absolute(path, ignored);
    return absolute.empty() ? path : absolute.string();
}

// An output opened at `path` (made absolute), or nullptr and `error` naming `shown_path`.
std::unique_ptr<OutputFile> OpenOutput(std::string const& path, std::string const& shown, std::string& error)
{
    auto file = std::make_unique<OutputFile>();
    if (!file->open(Absolute(path))) {
        error = "cannot write " + shown + ": " + file->error();
        return nullptr;
    }
    return file;
}

// Enters a directory for the lifetime of the object and returns to the one before.
class DirectoryVisit {
public:
    // Opens the current directory before leaving it, so that the destructor can return through the
    // descriptor without needing its path. An empty name changes nothing and leaves m_previous at
    // -1, which makes the destructor do nothing. If chdir fails, the destructor still closes the
    // descriptor.
    bool enter(std::string const& directory, std::string& error)
    {
        if (directory.empty())
            return true;
        m_previous = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_previous < 0 || ::chdir(directory.c_str()) != 0) {
            error = "cannot enter directory " + Quoted(directory) + ": " + std::strerror(errno);
            return false;
        }
        return true;
    }
    ~DirectoryVisit()
    {
        if (m_previous >= 0) {
            [[maybe_unused]] int const back = ::fchdir(m_previous);
            ::close(m_previous);
        }
    }

private:
    int m_previous { -1 };
};

// Plays the whole program on a fresh headless display with the input of the options; every
// presented frame goes to `observer`, every marker to `marker_observer`.
int PlayScript(RecordOptions const& options, platform::HeadlessDisplay& display, platform::HeadlessDisplay::Observer observer,
    platform::HeadlessDisplay::MarkerObserver marker_observer = {})
{
    // A destructor does this so that it also happens when the program leaves by an exception.
    struct Reinstall {
        ~Reinstall()
        {
            // The display dies with the caller; leave a live one installed.
            static platform::HeadlessDisplay idle;
            platform::InstallDisplay(idle);
        }
    } reinstall;
    // Observers and input are set before the display is installed and the program starts, so the
    // first frame and marker already reach them.
    display.add_observer(std::move(observer));
    if (marker_observer)
        display.add_marker_observer(std::move(marker_observer));
    display.set_input_script(options.input);
    platform::InstallDisplay(display);
    return platform::RunProgram(options.program ? options.program : showcase::RunShowcase);
}

// Expects open first, then set_color_order and show_progress where wanted, then on_frame and
// on_marker throughout one run, and close last. It keeps a reference to the options, which must
// outlive it, and its timeline callback captures `this`, so it must not be moved after open.
class Session {
public:
    explicit Session(RecordOptions const& options)
        : m_options(options)
        , m_shape(options.scale ? OutputShape::Scaled(*options.scale) : OutputShape::Native())
    {
    }

    // Opens every output before the run, so a bad path fails early; the PNG is written at the
    // end frame.
    bool open(std::string& error)
    {
        if (m_options.trace_path) {
            if (*m_options.trace_path == "-") {
                m_trace = std::make_unique<OutputFile>();
                m_trace->open_standard_output();
            } else if (!(m_trace = OpenOutput(*m_options.trace_path, Quoted(*m_options.trace_path), error))) {
                return false;
            }
        }
        if (m_options.gif_path) {
            if (!(m_gif_file = OpenOutput(*m_options.gif_path, Quoted(*m_options.gif_path), error)))
                return false;
            // The encoder is not opened here but in gif(), on the first picture, because the
            // colour order comes from a run that has not been played yet.
            m_timeline = std::make_unique<GifTimeline>([this](Picture const& picture, std::int64_t delay_cs) {
                gif().add(picture, delay_cs);
            });
        }
        if (m_options.video_path) {
            if (!(m_video_file = OpenOutput(*m_options.video_path, Quoted(*m_options.video_path), error)))
                return false;
            std::string reason;
            // The video has its own default size, while the GIF and PNG stay native: 320 x 3 gives
            // 960, and 200 x 3 x 6/5 gives 720, the 6/5 making up for pixels taller than wide.
            OutputShape const shape = m_options.scale ? m_shape : OutputShape::Scaled(kVideoScale);
            VideoSettings const settings { VideoFormatFor(*m_options.video_path), m_options.lossless, m_options.video_threads };
            // The video encoder is given a path and writes there itself; m_video_file is kept to
            // commit the result in close.
            m_video = VideoEncoder::Open(m_video_file->writing_path(), settings, shape, reason);
            if (!m_video) {
                error = "cannot write " + Quoted(*m_options.video_path) + ": " + reason;
                return false;
            }
        }
        if (m_options.png_path && !(m_png_file = OpenOutput(*m_options.png_path, Quoted(*m_options.png_path), error)))
            return false;
        if (m_options.frames_dir && !m_frame_files.open(Absolute(*m_options.frames_dir))) {
            error = "cannot write frames to " + Quoted(*m_options.frames_dir) + ": " + m_frame_files.error();
            return false;
        }
        return true;
    }

    void set_color_order(ColorOrder const& order, int used_colors)
    {
        m_color_order = order;
        m_used_colors = used_colors;
    }

    // The trace is not counted, so a run that writes only a trace has no progress bar and no extra
    // pass to count its frames.
    bool encodes() const { return m_gif_file || m_video || m_png_file || m_options.frames_dir; }

    void show_progress(std::int64_t expected_frames) { m_progress = std::make_unique<ProgressBar>(expected_frames, true); }

    void on_frame(platform::Frame const& frame)
    {
        Ticks const duration = FrameDuration(frame);
        // The trace takes every frame, inside the window or not, and continues after another
        // output has failed. Its write results are not looked at here; close asks the file whether
        // it failed.
        if (m_trace)
            m_trace->write(TraceLine(frame));
        if (m_error.empty()) {
            std::optional<Ticks> const shown = m_options.window.clip(m_now, duration);
            if (m_timeline && shown)
                add_to_gif(frame, *shown);
            if (m_video && shown)
                add_to_video(frame);
            if (m_options.frames_dir && shown)
                write_frame_picture(frame);
            // The window does not apply to this picture: the end frame is written even when it
            // lies outside.
            if (m_png_file && frame.reason == platform::FrameReason::End)
                write_png(*m_png_file, *m_options.png_path, Picture::Of(frame));
        }
        // Advanced only after the outputs have been served. Until here m_now is the start of this
        // frame and m_frames its number counted from zero, which the window, the video times and
        // the picture names rely on.
        m_now += duration;
        ++m_frames;
        m_waits += frame.reason == platform::FrameReason::Wait;
        if (m_progress)
            m_progress->update(static_cast<std::int64_t>(m_frames));
    }

    void on_marker(platform::PlayedMarker const& marker)
    {
        if (m_trace && m_options.trace_markers)
            m_trace->write(MarkerLine(marker));
    }

    // Works in two stages: every encoder is finished, whatever error is already held, and only
    // then are the outputs committed. The first error found here is kept. result.status must be
    // set before the call, since it decides whether existing files may be replaced.
    bool close(RecordResult& result, std::string& error)
    {
        if (m_progress)
            m_progress->finish();
        result.frames = m_frames;
        result.waits = m_waits;
        // Standard output is written in place: out now, whatever else fails.
        if (m_trace && (m_trace->in_place() ? !m_trace->commit() : m_trace->failed()) && m_error.empty())
            m_error = "cannot write " + TraceName(*m_options.trace_path) + ": " + m_trace->error();
        if (m_gif_file) {
            // The timeline may still hold a pending picture, which has to reach the encoder before
            // the encoder writes its end.
            m_timeline->finish();
            std::string reason;
            if (!gif().finish(reason) && m_error.empty())
                m_error = "cannot write " + Quoted(*m_options.gif_path) + ": " + reason;
            result.gif_frames = gif().frames_written();
            result.gif_cs = gif().total_delay_cs();
        }
        if (m_video) {
            // The video's length within the window: a 30 s run with a window from 5 s to 20 s
            // gives 15 s. A run of 30 s with a window from 40 s gives -10 s, which the max with
            // m_video_end, 0 by default, raises to 0. A held end picture can lengthen the video
            // past the run.
            Ticks const end = (m_options.window.to ? std::min(m_now, *m_options.window.to) : m_now) - m_options.window.from;
            std::string reason;
            if (!m_video->finish(std::max(end, m_video_end), reason) && m_error.empty())
                m_error = "cannot write " + Quoted(*m_options.video_path) + ": " + reason;
            result.video_frames = m_video->frames_written();
        }
        // The PNG is written at the end frame alone, so a run without one arrives here with
        // nothing to commit.
        if (m_png_file && !m_png_written && m_error.empty())
            m_error = "cannot write " + Quoted(*m_options.png_path) + ": the run presented no frame";
        if (m_error.empty()) {
            // A run that fails takes nothing away: what it shows goes only where no file is.
            auto const existing = result.status == 0 ? OutputFile::Existing::Replace : OutputFile::Existing::Keep;
            if (m_trace && !m_trace->in_place())
                commit(m_trace.get(), m_options.trace_path, existing);
            commit(m_gif_file.get(), m_options.gif_path, existing);
            commit(m_video_file.get(), m_options.video_path, existing);
            if (m_png_written)
                commit(m_png_file.get(), m_options.png_path, existing);
            if (m_options.frames_dir && m_error.empty() && !m_frame_files.commit(existing))
                m_error = "cannot write frames to " + Quoted(*m_options.frames_dir) + ": " + m_frame_files.error();
        }
        error = m_error;
        return m_error.empty();
    }

private:
    // Reads the colour order once, on the first call. As close calls it too, a run with no picture
    // in the window still opens an encoder.
    GifEncoder& gif()
    {
        if (!m_gif)
            m_gif = GifEncoder::Open(*m_gif_file, m_shape, m_color_order, m_used_colors);
        return *m_gif;
    }

    void add_to_gif(platform::Frame const& frame, Ticks shown)
    {
        Picture picture = Picture::Of(frame);
        if (frame.reason != platform::FrameReason::End) {
            m_timeline->add(picture, shown);
            return;
        }
        // The end frame shows the picture of the last pause: nothing to add. A new picture
        // gets a moment of its own.
        if (!m_timeline->pending() || !(*m_timeline->pending() == picture))
            m_timeline->add(picture, kEndHoldCs * kTicksPerCs);
    }

    void add_to_video(platform::Frame const& frame)
    {
        Picture picture = Picture::Of(frame);
        // Video times count from the start of the window. With a window from 2 s, a frame that
        // began at 1.5 s and is still showing starts at 0, and one that began at 3 s starts at 1
        // s.
        Ticks const start = std::max(m_now, m_options.window.from) - m_options.window.from;
        if (frame.reason != platform::FrameReason::End) {
            m_video->add(picture, start);
            return;
        }
        // As in the GIF: the end frame shows the last pause's picture, or a new one for a moment.
        if (!m_video->last() || !(*m_video->last() == picture)) {
            m_video->add(picture, start);
            // Tells close how long the video must last for this picture to be seen, as the run's
            // own end may come sooner.
            m_video_end = start + kEndHoldCs * kTicksPerCs;
        }
    }

    void write_frame_picture(platform::Frame const& frame)
    {
        // Large enough for any count: 6 characters, up to 20 digits, 4 for the ending and the
        // terminator make 31. Numbers belong to the whole run, so a window that opens at the frame
        // numbered 120 starts with frame-00120.png.
        char name[32];
        std::snprintf(name, sizeof name, "frame-%05llu.png", static_cast<unsigned long long>(m_frames));
        std::string const shown_path = (std::filesystem::path(*m_options.frames_dir) / name).string();
        // Into the folder's staging area: the frames appear together once the run is done.
        OutputFile file;
        // `reason` covers a failed encoding; the file's own error is preferred when it has one.
        // The name joins the folder's list only after the picture is committed to the staging
        // area.
        std::string reason;
        if (!file.open(m_frame_files.writing_path(name)) || !WritePng(file, Picture::Of(frame), m_shape, reason) || !file.commit())
            m_error = "cannot write " + Quoted(shown_path) + ": " + (file.failed() ? file.error() : reason);
        else
            m_frame_files.add(name);
    }

    // Leaves the file uncommitted; close commits it with the other outputs.
    void write_png(OutputFile& file, std::string const& shown_path, Picture const& picture)
    {
        std::string reason;
        if (!WritePng(file, picture, m_shape, reason))
            m_error = "cannot write " + Quoted(shown_path) + ": " + reason;
        else
            m_png_written = true;
    }

    // Does nothing for an output that was not asked for, or once an error is held. Outputs
    // committed before a failure stay committed, while the later ones are skipped.
    void commit(OutputFile* file, std::optional<std::string> const& shown_path, OutputFile::Existing existing)
    {
        if (file && m_error.empty() && !file->commit(existing))
            m_error = "cannot write " + Quoted(*shown_path) + ": " + file->error();
    }

    RecordOptions const& m_options;
    OutputShape m_shape;
    std::unique_ptr<OutputFile> m_trace;
    // Declared before the encoder and so destroyed after it, because the encoder keeps a reference
    // to this file.
    std::unique_ptr<OutputFile> m_gif_file;
    std::unique_ptr<GifEncoder> m_gif; // opened at the first picture, once the colour order is known
    ColorOrder m_color_order = IdentityOrder();
    int m_used_colors = 256;
    std::unique_ptr<GifTimeline> m_timeline;
    std::unique_ptr<OutputFile> m_video_file;
    std::unique_ptr<VideoEncoder> m_video;
    Ticks m_video_end { 0 }; // set when a distinct end picture is held
    std::unique_ptr<OutputFile> m_png_file;
    bool m_png_written { false };
    tools::StagedFolder m_frame_files;
    std::unique_ptr<ProgressBar> m_progress;
    std::string m_error;
    Ticks m_now { 0 };
    std::uint64_t m_frames { 0 };
    std::uint64_t m_waits { 0 };
};

}

bool Record(RecordOptions const& options, RecordResult& result, std::string& error)
{
    // Declared before the visit and so destroyed after it, when the previous directory has been
    // entered again.
    Session session(options);
    // Paths are resolved before the visit, in the caller's directory.
    if (!session.open(error))
        return false;
    DirectoryVisit visit;
    if (!visit.enter(options.directory, error))
        return false;

    // A first pass counts the frames for the progress bar and learns which colours the GIF's
    // frames use most.
    if ((options.progress && session.encodes()) || options.gif_path) {
        std::int64_t expected_frames = 0;
        ColorUsage usage;
        // Adds up durations just as Session does with m_now, so the window picks the same frames
        // in both passes as long as both plays present the same ones.
        Ticks now = 0;
        platform::HeadlessDisplay counting;
        PlayScript(options, counting, [&](platform::Frame const& frame) {
            ++expected_frames;
            Ticks const duration = FrameDuration(frame);
            if (options.gif_path && options.window.clip(now, duration))
                usage.add(frame.screen);
            now += duration;
        });
        if (options.progress && session.encodes())
            session.show_progress(expected_frames);
        // Must come before the second pass, whose first GIF picture opens the encoder with this
        // order.
        session.set_color_order(usage.order(), usage.used());
    }

    platform::HeadlessDisplay display;
    result.status = PlayScript(
        options, display,
        [&](platform::Frame const& frame) {
            // The session sees the frame before the caller's own observer, which is still called
            // after an output has failed.
            session.on_frame(frame);
            if (options.observer)
                options.observer(frame);
        },
        [&](platform::PlayedMarker const& marker) { session.on_marker(marker); });
    result.steps = display.step_count();
    result.run_seconds = display.elapsed_seconds();
    return session.close(result, error);
}

// Plays the whole program once, drops its frames and takes the markers the display has collected.
// `markers` is left alone if the directory cannot be entered, and the program's end status is not
// looked at.
bool ListMarkers(RecordOptions const& options, std::vector<platform::PlayedMarker>& markers, std::string& error)
{
    DirectoryVisit visit;
    if (!visit.enter(options.directory, error))
        return false;
    platform::HeadlessDisplay display;
    PlayScript(options, display, [](platform::Frame const&) {});
    markers = display.markers();
    return true;
}

}
