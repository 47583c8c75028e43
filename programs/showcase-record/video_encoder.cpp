#include "programs/showcase-record/video_encoder.h"

#include "programs/showcase-record/webm_last_block.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/cpu.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <future>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include "kestova/platform/presenting/crt_look.h"

namespace kestova::recorder {

namespace {

struct Settings {
    char const* muxer;
    char const* encoder;
    AVCodecID codec;
    AVPixelFormat pixels;
    AVRational time_base;
    std::vector<std::pair<char const*, char const*>> options; // the encoder's own
};

// Quality near transparent for pixel art at a size people share. VP9 at 960 pixels wide
// allows two tile columns, with rows coded in parallel inside each; that keeps only about two
// cores busy, so the WebM is also cut into segments of kSegmentFrames frames, each started
// with a key frame and coded by an encoder of its own, side by side. Lossless keeps the same
// speed settings and drops the quality ones.
Settings SettingsFor(VideoSettings const& video)
{
    if (video.format == VideoFormat::WebmVp9) {
        Settings settings { "webm", "libvpx-vp9", AV_CODEC_ID_VP9, AV_PIX_FMT_YUV420P, { 1, 1000 },
            { { "deadline", "good" }, { "cpu-used", "4" }, { "row-mt", "1" }, { "tile-columns", "1" } } };
        if (video.lossless) {
            settings.pixels = AV_PIX_FMT_GBRP;
            settings.options.push_back({ "lossless", "1" });
        } else {
            settings.options.insert(settings.options.end(), { { "crf", "30" }, { "b", "0" } });
        }
        return settings;
    }
    Settings settings { "mp4", "libx264", AV_CODEC_ID_H264, AV_PIX_FMT_YUV420P, { 1, 70'086'000 },
        { { "preset", "medium" }, { "tune", "animation" } } };
    if (video.lossless) {
        settings.encoder = "libx264rgb";
        settings.pixels = AV_PIX_FMT_RGB24;
        settings.options.push_back({ "qp", "0" });
    } else {
        settings.options.push_back({ "crf", "18" });
    }
    return settings;
}

constexpr std::size_t kSegmentFrames = 250; // as far apart as key frames are anyway
constexpr int kThreadsPerSegment = 2;
// Pictures converted to the encoder's pixels at once, each on a thread with a converter of its
// own, while the encoder codes those before them.
constexpr int kMostConverting = 8;

std::string Reason(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// One encoder at work: the pictures in, the packets out (in the encoder's time base, each with
// its frame's duration).
class Coder {
public:
    ~Coder()
    {
        for (auto& slot : m_slots)
            if (slot.done.valid())
                slot.done.wait();
        avcodec_free_context(&context);
        for (auto& slot : m_slots) {
            sws_freeContext(slot.convert);
            av_frame_free(&slot.frame);
        }
        av_packet_free(&packet);
    }

    std::string open(Settings const& settings, VideoSettings const& video, OutputShape const& shape, int threads, bool global_header)
    {
        m_shape = shape;
        m_crt = video.crt;
        AVCodec const* encoder = avcodec_find_encoder_by_name(settings.encoder);
        if (!encoder)
            encoder = avcodec_find_encoder(settings.codec);
        if (!encoder)
            return std::string("this FFmpeg has no ") + settings.encoder + " encoder";
        context = avcodec_alloc_context3(encoder);
        packet = av_packet_alloc();
        if (!context || !packet)
            return "out of memory";
        context->width = shape.width();
        context->height = shape.height();
        context->pix_fmt = settings.pixels;
        context->time_base = settings.time_base;
        context->framerate = { 70'086, 1000 }; // the fastest the pictures change: step frames
        context->gop_size = int(kSegmentFrames);
        context->thread_count = threads;
        context->color_primaries = AVCOL_PRI_BT709;
        if (video.lossless) {
            context->color_range = AVCOL_RANGE_JPEG;
            context->colorspace = AVCOL_SPC_RGB;
            context->color_trc = AVCOL_TRC_IEC61966_2_1;
        } else {
            context->color_range = AVCOL_RANGE_MPEG;
            context->colorspace = AVCOL_SPC_BT709;
            context->color_trc = AVCOL_TRC_BT709;
        }
        context->sample_aspect_ratio = { 1, 1 };
        if (global_header)
            context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        AVDictionary* options = nullptr;
        for (auto const& [name, value] : settings.options)
            av_dict_set(&options, name, value, 0);
        int code = avcodec_open2(context, encoder, &options);
        av_dict_free(&options);
        if (code < 0)
            return "cannot start the " + std::string(encoder->name) + " encoder: " + Reason(code);
        m_slots.resize(std::size_t(std::clamp(threads, 1, kMostConverting)));
        for (Slot& slot : m_slots)
            if (std::string error = open_slot(slot); !error.empty())
                return error;
        return {};
    }

    // Sends `picture`, shown from `pts` for `duration`, and hands each packet ready to `take`.
    // With more than one slot the picture is converted on a thread and sent once the slots
    // have come round to it again (or at flush), so the encoder gets the frames in order.
    template <typename Take> std::string encode(Picture const& picture, std::int64_t pts, std::int64_t duration, Take&& take)
    {
        Slot& slot = m_slots[m_converting % m_slots.size()];
        if (m_converting - m_sent == m_slots.size()) // the slot's picture not yet sent
            if (std::string error = send(slot, take); !error.empty())
                return error;
        if (int const code = av_frame_make_writable(slot.frame); code < 0)
            return "cannot make a frame: " + Reason(code);
        slot.picture = picture;
        slot.pts = pts;
        slot.duration = duration;
        ++m_converting;
        if (m_slots.size() == 1) {
            convert_slot(slot);
            ++m_sent;
            return send_frame(slot, take);
        }
        slot.done = std::async(std::launch::async, [this, &slot] { convert_slot(slot); });
        return {};
    }

    template <typename Take> std::string flush(Take&& take)
    {
        while (m_sent < m_converting)
            if (std::string error = send(m_slots[m_sent % m_slots.size()], take); !error.empty())
                return error;
        if (int const code = avcodec_send_frame(context, nullptr); code < 0)
            return "cannot finish the encoding: " + Reason(code);
        return drain(true, take);
    }

    AVCodecContext* context { nullptr };

private:
    // A picture on its way into the encoder: its frame and the converter that fills it.
    struct Slot {
        SwsContext* convert { nullptr };
        AVFrame* frame { nullptr };
        std::vector<std::uint8_t> indices; // the picture at the output shape
        std::vector<std::uint8_t> rgb;
        std::optional<platform::CrtLook> crt; // with the CRT look: drawn into `argb`, then into `rgb`
        std::vector<std::uint32_t> argb;
        std::optional<Picture> picture;
        std::int64_t pts { 0 }, duration { 0 };
        std::future<void> done; // the conversion on its thread
    };

    std::string open_slot(Slot& slot)
    {
        slot.frame = av_frame_alloc();
        if (!slot.frame)
            return "out of memory";
        AVFrame* frame = slot.frame;
        frame->format = context->pix_fmt;
        frame->width = context->width;
        frame->height = context->height;
        frame->color_range = context->color_range;
        frame->colorspace = context->colorspace;
        frame->color_primaries = context->color_primaries;
        frame->color_trc = context->color_trc;
        if (av_frame_get_buffer(frame, 0) < 0)
            return "out of memory";
        if (context->pix_fmt == AV_PIX_FMT_YUV420P) {
            slot.convert = sws_getContext(context->width, context->height, AV_PIX_FMT_RGB24, context->width, context->height,
                AV_PIX_FMT_YUV420P, SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
            if (!slot.convert)
                return "cannot convert colours to yuv420p";
            int const* bt709 = sws_getCoefficients(SWS_CS_ITU709);
            sws_setColorspaceDetails(slot.convert, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
        }
        slot.indices.resize(m_shape.pixels());
        slot.rgb.resize(3 * m_shape.pixels());
        if (m_crt) {
            slot.crt.emplace(m_shape.width(), m_shape.height(), platform::CrtChannels::Argb);
            slot.argb.resize(m_shape.pixels());
        }
        return {};
    }

    void convert_slot(Slot& slot) const
    {
        Picture const& picture = *slot.picture;
        if (slot.crt) {
            slot.crt->draw(picture.screen, platform::BuildArgbTable(picture.colors_vga6), slot.argb.data(), std::size_t(m_shape.width()) * 4);
            for (std::size_t i = 0; i < slot.argb.size(); ++i) {
                std::uint32_t const word = slot.argb[i];
                slot.rgb[3 * i] = std::uint8_t(word >> 16);
                slot.rgb[3 * i + 1] = std::uint8_t(word >> 8);
                slot.rgb[3 * i + 2] = std::uint8_t(word);
            }
            fill_frame(slot);
            return;
        }
        m_shape.scale(picture.screen, slot.indices);
        auto const rgb8 = WidenColorTable(picture.colors_vga6);
        for (std::size_t i = 0; i < slot.indices.size(); ++i)
            std::copy_n(&rgb8[3 * std::size_t(slot.indices[i])], 3, &slot.rgb[3 * i]);
        fill_frame(slot);
    }

    // Waits for the slot's conversion and sends its frame.
    template <typename Take> std::string send(Slot& slot, Take&& take)
    {
        slot.done.get();
        ++m_sent;
        return send_frame(slot, take);
    }

    template <typename Take> std::string send_frame(Slot& slot, Take&& take)
    {
        slot.frame->pts = slot.pts;
        m_durations[slot.pts] = slot.duration;
        if (int const code = avcodec_send_frame(context, slot.frame); code < 0)
            return "cannot encode a frame: " + Reason(code);
        return drain(false, take);
    }

    template <typename Take> std::string drain(bool flushing, Take&& take)
    {
        for (;;) {
            int const code = avcodec_receive_packet(context, packet);
            if ((code == AVERROR(EAGAIN) && !flushing) || code == AVERROR_EOF)
                return {};
            if (code < 0)
                return "cannot encode a frame: " + Reason(code);
            if (auto const known = m_durations.find(packet->pts); known != m_durations.end()) {
                packet->duration = known->second;
                m_durations.erase(known);
            }
            if (std::string error = take(packet); !error.empty())
                return error;
        }
    }

    // The RGB picture into the frame: converted to yuv420p, or copied (as RGB, or as the
    // planes G, B and R).
    void fill_frame(Slot& slot) const
    {
        int const width = m_shape.width(), height = m_shape.height();
        AVFrame* frame = slot.frame;
        auto const& rgb = slot.rgb;
        if (slot.convert) {
            std::uint8_t const* source[] = { rgb.data() };
            int const stride[] = { 3 * width };
            sws_scale(slot.convert, source, stride, 0, height, frame->data, frame->linesize);
            return;
        }
        bool const planar = frame->format == AV_PIX_FMT_GBRP;
        for (int y = 0; y < height; ++y) {
            std::uint8_t const* row = &rgb[3 * std::size_t(y) * std::size_t(width)];
            if (!planar) {
                std::copy_n(row, 3 * width, frame->data[0] + std::ptrdiff_t(y) * frame->linesize[0]);
                continue;
            }
            std::uint8_t* g = frame->data[0] + std::ptrdiff_t(y) * frame->linesize[0];
            std::uint8_t* b = frame->data[1] + std::ptrdiff_t(y) * frame->linesize[1];
            std::uint8_t* r = frame->data[2] + std::ptrdiff_t(y) * frame->linesize[2];
            for (int x = 0; x < width; ++x) {
                r[x] = row[3 * x];
                g[x] = row[3 * x + 1];
                b[x] = row[3 * x + 2];
            }
        }
    }

    OutputShape m_shape { OutputShape::Native() };
    bool m_crt { false };
    AVPacket* packet { nullptr };
    std::vector<Slot> m_slots;
    std::size_t m_converting { 0 }; // pictures taken
    std::size_t m_sent { 0 };       // frames sent to the encoder
    std::map<std::int64_t, std::int64_t> m_durations; // of the frames sent, by time
};

// A stretch of the WebM coded on a thread of its own, from a key frame.
struct Segment {
    struct Frame {
        Picture picture;
        std::int64_t pts, duration;
    };

    ~Segment()
    {
        if (worker.joinable())
            worker.join();
        for (AVPacket*& packet : packets)
            av_packet_free(&packet);
    }

    void start(Settings const& settings, VideoSettings const& video, OutputShape const& shape, int threads)
    {
        worker = std::thread([this, settings, video, shape, threads] {
            Coder coder;
            auto take = [this](AVPacket* packet) -> std::string {
                AVPacket* copy = av_packet_alloc();
                if (!copy)
                    return "out of memory";
                av_packet_move_ref(copy, packet);
                packets.push_back(copy);
                return {};
            };
            error = coder.open(settings, video, shape, threads, false);
            for (std::size_t i = 0; error.empty() && i < frames.size(); ++i)
                error = coder.encode(frames[i].picture, frames[i].pts, frames[i].duration, take);
            if (error.empty())
                error = coder.flush(take);
            frames.clear();
        });
    }

    std::vector<Frame> frames;
    std::vector<AVPacket*> packets;
    std::string error;
    std::thread worker;
};

}

VideoFormat VideoFormatFor(std::string const& name)
{
    std::string ending = name.size() >= 5 ? name.substr(name.size() - 5) : name;
    std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ending == ".webm" ? VideoFormat::WebmVp9 : VideoFormat::Mp4H264;
}

struct VideoEncoder::Codec {
    ~Codec()
    {
        running.clear(); // their threads end before the file closes
        filling.reset();
        if (format && format->pb)
            avio_closep(&format->pb);
        avformat_free_context(format);
        av_packet_free(&held);
    }

    Settings settings;
    VideoSettings video;
    std::string path;
    OutputShape shape { OutputShape::Native() };
    int threads = 1;
    AVFormatContext* format { nullptr };
    AVStream* stream { nullptr };
    AVRational time_base { 1, 1 };
    Coder coder; // MP4: the one encoder; WebM: one for the stream's description
    bool segmented = false;
    std::unique_ptr<Segment> filling;
    std::deque<std::unique_ptr<Segment>> running; // in the file's order
    std::size_t parallel = 1;                     // segments at work at once
    AVPacket* held { nullptr }; // the packet received last, written once the next one comes
    bool holding { false };
    std::int64_t last_block_ms { -1 }; // WebM: the last frame's length, written after the muxer
};

std::unique_ptr<VideoEncoder> VideoEncoder::Open(std::string const& path, VideoSettings const& video, OutputShape const& shape,
    std::string& error)
{
    // FFmpeg's chatter would break the tool's one-line messages; failures come back as codes.
    av_log_set_level(AV_LOG_QUIET);
    auto codec = std::make_unique<Codec>();
    codec->settings = SettingsFor(video);
    codec->video = video;
    codec->path = path;
    codec->shape = shape;
    codec->threads = video.threads > 0 ? video.threads : std::max(1, av_cpu_count());
    Settings const& settings = codec->settings;
    int code = avformat_alloc_output_context2(&codec->format, nullptr, settings.muxer, path.c_str());
    if (code < 0 || !codec->format) {
        error = "cannot start the " + std::string(settings.muxer) + " file: " + Reason(code);
        return nullptr;
    }
    codec->stream = avformat_new_stream(codec->format, nullptr);
    codec->held = av_packet_alloc();
    if (!codec->stream || !codec->held) {
        error = "out of memory";
        return nullptr;
    }
    codec->segmented = video.format == VideoFormat::WebmVp9;
    int coder_threads = codec->threads;
    if (codec->segmented) {
        coder_threads = std::min(codec->threads, kThreadsPerSegment);
        codec->parallel = std::size_t(std::max(1, codec->threads / kThreadsPerSegment));
    }
    bool const global_header = codec->format->oformat->flags & AVFMT_GLOBALHEADER;
    if (error = codec->coder.open(settings, video, shape, codec->segmented ? 1 : coder_threads, global_header); !error.empty())
        return nullptr;
    AVCodecContext* context = codec->coder.context;
    if ((code = avcodec_parameters_from_context(codec->stream->codecpar, context)) < 0) {
        error = "cannot describe the video stream: " + Reason(code);
        return nullptr;
    }
    codec->stream->time_base = context->time_base;
    codec->stream->sample_aspect_ratio = context->sample_aspect_ratio;
    codec->time_base = context->time_base;
    codec->threads = coder_threads;

    if ((code = avio_open(&codec->format->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0) {
        error = Reason(code);
        return nullptr;
    }
    AVDictionary* muxing = nullptr;
    if (video.format == VideoFormat::Mp4H264)
        av_dict_set(&muxing, "movflags", "+faststart", 0);
    code = avformat_write_header(codec->format, &muxing);
    av_dict_free(&muxing);
    if (code < 0) {
        error = "cannot write the header: " + Reason(code);
        return nullptr;
    }
    return std::unique_ptr<VideoEncoder>(new VideoEncoder(std::move(codec)));
}

VideoEncoder::VideoEncoder(std::unique_ptr<Codec> codec)
    : m_codec(std::move(codec))
{
}

VideoEncoder::~VideoEncoder() = default;

void VideoEncoder::add(Picture const& picture, Ticks start)
{
    AVRational const unit = m_codec->time_base;
    std::int64_t const pts = av_rescale_rnd(start, unit.den, kTicksPerSecond * unit.num, AV_ROUND_NEAR_INF);
    if (m_pending && pts > m_pending_pts)
        submit(pts - m_pending_pts);
    if (!m_pending || pts > m_pending_pts)
        m_pending_pts = pts;
    m_pending = picture;
}

void VideoEncoder::submit(std::int64_t duration)
{
    if (!m_error.empty())
        return;
    Codec& codec = *m_codec;
    ++m_frames_written;
    if (!codec.segmented) {
        m_error = codec.coder.encode(*m_pending, m_pending_pts, duration, [this](AVPacket* packet) { return emit(packet); });
        return;
    }
    if (!codec.filling)
        codec.filling = std::make_unique<Segment>();
    codec.filling->frames.push_back({ *m_pending, m_pending_pts, duration });
    if (codec.filling->frames.size() == kSegmentFrames)
        start_segment();
}

void VideoEncoder::start_segment()
{
    Codec& codec = *m_codec;
    while (m_error.empty() && codec.running.size() >= codec.parallel)
        write_segment();
    codec.filling->start(codec.settings, codec.video, codec.shape, codec.threads);
    codec.running.push_back(std::move(codec.filling));
}

// Waits for the first segment at work and writes its packets.
void VideoEncoder::write_segment()
{
    Codec& codec = *m_codec;
    std::unique_ptr<Segment> segment = std::move(codec.running.front());
    codec.running.pop_front();
    segment->worker.join();
    if (!segment->error.empty()) {
        m_error = segment->error;
        return;
    }
    for (AVPacket* packet : segment->packets)
        if (std::string error = emit(packet); !error.empty()) {
            m_error = error;
            return;
        }
}

// Into the file's time base, and held back: the last packet's length is settled at the end.
std::string VideoEncoder::emit(AVPacket* packet)
{
    Codec& codec = *m_codec;
    av_packet_rescale_ts(packet, codec.time_base, codec.stream->time_base);
    packet->stream_index = codec.stream->index;
    if (codec.holding)
        if (std::string error = write_held(AV_NOPTS_VALUE); !error.empty())
            return error;
    av_packet_move_ref(codec.held, packet);
    codec.holding = true;
    return {};
}

// Writes the packet held back. The last one, the one that `end_pts` comes with, lasts from
// its picture's time to the end: MP4 takes only the last sample's length from its packet, and
// the stream ends where that sample ends, counted from its picture's time (with B-frames the
// last packet decoded is not the last picture shown). Without it the last picture's hold was
// lost from the stream's length. WebM keeps a block's length only in a block group, which
// the muxer writes for a frame with a block addition: the last frame gets an empty one, written
// over with its length once the file is closed.
std::string VideoEncoder::write_held(std::int64_t end_pts)
{
    Codec& codec = *m_codec;
    codec.holding = false;
    if (end_pts != AV_NOPTS_VALUE && codec.held->pts != AV_NOPTS_VALUE) {
        std::int64_t const end = av_rescale_q(end_pts, codec.time_base, codec.stream->time_base);
        codec.held->duration = std::max<std::int64_t>(end - codec.held->pts, 1);
        if (codec.segmented) {
            std::uint8_t* placeholder = av_packet_new_side_data(codec.held, AV_PKT_DATA_MATROSKA_BLOCKADDITIONAL, kBlockAdditionPlaceholderBytes);
            if (!placeholder)
                return "out of memory";
            std::memset(placeholder, 0, kBlockAdditionPlaceholderBytes);
            placeholder[kBlockAdditionPlaceholderBytes - 1] = 1;
            codec.last_block_ms = av_rescale_q(codec.held->duration, codec.stream->time_base, { 1, 1000 });
        }
    }
    if (int const code = av_interleaved_write_frame(codec.format, codec.held); code < 0)
        return "cannot write: " + Reason(code);
    return {};
}

bool VideoEncoder::finish(Ticks end, std::string& error)
{
    Codec& codec = *m_codec;
    AVRational const unit = codec.time_base;
    std::int64_t const end_pts = av_rescale_rnd(end, unit.den, kTicksPerSecond * unit.num, AV_ROUND_NEAR_INF);
    if (m_pending) {
        submit(std::max<std::int64_t>(end_pts - m_pending_pts, 1));
        m_pending.reset();
    }
    if (m_error.empty() && m_frames_written == 0)
        m_error = "no frames to write";
    if (m_error.empty() && codec.segmented && codec.filling)
        start_segment();
    while (m_error.empty() && !codec.running.empty())
        write_segment();
    if (m_error.empty() && !codec.segmented)
        m_error = codec.coder.flush([this](AVPacket* packet) { return emit(packet); });
    if (m_error.empty() && codec.holding)
        m_error = write_held(end_pts);
    if (m_error.empty())
        if (int const code = av_write_trailer(codec.format); code < 0)
            m_error = "cannot write the index: " + Reason(code);
    if (codec.format->pb) {
        int const code = avio_closep(&codec.format->pb);
        if (code < 0 && m_error.empty())
            m_error = "cannot write: " + Reason(code);
    }
    if (m_error.empty() && codec.last_block_ms >= 0)
        m_error = SettleLastBlockDuration(codec.path, std::uint64_t(codec.last_block_ms));
    error = m_error;
    return m_error.empty();
}

}
