/*
 * Passes the pictures a viewer sees to a VideoEncoder, while FileOutput looks after the file.
 * OpenVideoOutput() returns an output only once open() has succeeded, which add(), finish() and
 * report() rely on: they use the encoder without checking for it. An encoding failure along the
 * way comes out in finish(), since add() reports success every time.
 */
#include "programs/showcase-record/video_output.h"

#include <algorithm>

#include "programs/showcase-record/file_output.h"
#include "programs/showcase-record/recording.h"
#include "programs/showcase-record/video_encoder.h"

namespace kestova::recorder {

namespace {

// The video's shape without --scale: 960 x 720.
constexpr int kVideoScale = 3;

class VideoOutput final : public FileOutput {
public:
    explicit VideoOutput(std::string path)
        : FileOutput(std::move(path))
    {
    }

    bool open(RecordOptions const& options, std::string& error)
    {
        // The file comes first, as the encoder writes to its writing_path(); the format is chosen
        // from path() instead.
        if (!FileOutput::open(error))
            return false;
        std::string reason;
        OutputShape const shape = OutputShape::Scaled(options.scale ? *options.scale : kVideoScale);
        VideoSettings const settings { VideoFormatFor(path()), options.lossless, options.threads, options.crt };
        m_video = VideoEncoder::Open(file().writing_path(), settings, shape, reason);
        return m_video || fail(reason, error);
    }

    bool add(RecordedFrame const& frame, std::string&) override
    {
        if (frame.viewed) {
            m_video->add(frame.viewed->picture, frame.viewed->start);
            m_viewed_end = std::max(m_viewed_end, frame.viewed->start + frame.viewed->duration);
        }
        return true;
    }

    bool finish(Ticks window_end, std::string& error) override
    {
        std::string reason;
        // The later end wins: with the window ending at 100 and a picture viewed from 90 for 30
        // ticks, the video ends at 120.
        return m_video->finish(std::max(window_end, m_viewed_end), reason) || fail(reason, error);
    }

    void report(RecordResult& result) const override { result.video_frames = m_video->frames_written(); }

private:
    std::unique_ptr<VideoEncoder> m_video;
    Ticks m_viewed_end { 0 }; // past the window's end when a distinct end picture is held
};

}

std::unique_ptr<RecordingOutput> OpenVideoOutput(RecordOptions const& options, std::string& error)
{
    auto output = std::make_unique<VideoOutput>(*options.video_path);
    if (!output->open(options, error))
        return nullptr;
    return output;
}

}
