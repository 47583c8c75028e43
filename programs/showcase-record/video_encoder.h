// Writes the run as a video through FFmpeg's libraries: H.264 (libx264) in MP4, or VP9
// (libvpx) in WebM, in yuv420p with BT.709 colours in limited range, as browsers and common
// players expect; or, lossless, every colour as it is in RGB (H.264 at QP 0, VP9 lossless),
// for editing. MP4 starts with its index (faststart), so it plays while it downloads.
// The encoders work on as many threads as asked: x264 on frames, VP9 on segments coded side by
// side, each from a key frame; the pictures are converted to the encoder's pixels on up to as
// many threads, ahead of the encoder, in the same frames as on one.
//
// Every picture added is one frame, shown from its own time until the next one: no frame is
// dropped or repeated to fit a fixed rate. MP4 keeps times in units of 1/70,086,000 s, so step
// frames (exactly 1,000,000 units) and whole microseconds (70.086 units) land within 8 ns of
// their time, without drift; WebM keeps whole milliseconds, which is as fine as that muxer goes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "programs/showcase-record/gif_parts.h"

struct AVPacket;

namespace kestova::recorder {

enum class VideoFormat { Mp4H264, WebmVp9 };

struct VideoSettings {
    VideoFormat format = VideoFormat::Mp4H264;
    bool lossless = false; // RGB, every colour kept; not 4:2:0, so few players show it
    int threads = 0;       // the encoder's threads; 0: one for each core
    bool crt = false;      // each picture drawn with the CRT look (platform/presenting/crt_look.h) at the video's size
};

// WebM for a name ending in .webm (any case), MP4 otherwise.
VideoFormat VideoFormatFor(std::string const& name);

class VideoEncoder {
public:
    // Encodes into the file at `path`, which FFmpeg opens by name and the caller renames into
    // place once finish() succeeds. Nullptr and `error` when the encoder cannot start.
    static std::unique_ptr<VideoEncoder> Open(std::string const& path, VideoSettings const& settings, OutputShape const& shape,
        std::string& error);
    ~VideoEncoder();
    VideoEncoder(VideoEncoder const&) = delete;
    VideoEncoder& operator=(VideoEncoder const&) = delete;

    // `picture` is on view from `start` ticks after the video begins (later than the picture
    // before) until the next one. A picture that would last less than one time unit gives its
    // place to the next.
    void add(Picture const& picture, Ticks start);
    // The last picture lasts until `end`; writes the index. False and `error` on any failure
    // so far.
    bool finish(Ticks end, std::string& error);

    std::int64_t frames_written() const { return m_frames_written; }
    // The picture added last.
    Picture const* last() const { return m_pending ? &*m_pending : nullptr; }

private:
    struct Codec;
    explicit VideoEncoder(std::unique_ptr<Codec> codec);
    void submit(std::int64_t duration);
    void start_segment();
    void write_segment();
    std::string emit(AVPacket* packet);
    std::string write_held(std::int64_t end_pts);

    std::unique_ptr<Codec> m_codec;
    std::optional<Picture> m_pending;
    std::int64_t m_pending_pts { 0 };
    std::int64_t m_frames_written { 0 };
    std::string m_error;
};

}
