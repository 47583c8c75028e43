/*
 * Encodes a run's pictures into an MP4 or WebM file through FFmpeg, with a varying duration for
 * each picture. Open prepares encoder, colour conversion and file; pictures then go in by rising
 * start time, and finish must follow the last one to complete the file. Two things wait one turn
 * on the way: the newest picture, until the next start time gives its duration, and the newest
 * packet, until it is known whether it is the last. The first error is kept in m_error, stops
 * further encoding and is handed out by finish.
 */
#include "tools/showcase-record/video_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/cpu.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

namespace kestova::recorder {

namespace {

struct Settings {
    char const* muxer;
    char const* encoder;
    AVCodecID codec;
    AVPixelFormat pixels;
    // The unit of the encoder's timestamps. WebM gets milliseconds. The MP4 unit divides the step
    // rate of 70.086 frames a second evenly: 70,086,000 / 70.086 gives 1,000,000 units a step, so
    // step frames fall on whole units, where milliseconds would round 14.27 to 14.
    AVRational time_base;
    std::vector<std::pair<char const*, char const*>> options; // the encoder's own
};

// Quality near transparent for pixel art at a size people share. VP9 at 960 pixels wide
// allows two tile columns; with rows coded in parallel inside each, its encode keeps several
// cores busy. Lossless keeps the same speed settings and drops the quality ones.
Settings SettingsFor(VideoSettings const& video)
{
    if (video.format == VideoFormat::WebmVp9) {
        Settings settings { "webm", "libvpx-vp9", AV_CODEC_ID_VP9, AV_PIX_FMT_YUV420P, { 1, 1000 },
            { { "deadline", "good" }, { "cpu-used", "4" }, { "row-mt", "1" }, { "tile-columns", "1" } } };
        if (video.lossless) {
            // Planar RGB skips the conversion to yuv420p, which would lose colour detail before
            // the encoder saw it.
            settings.pixels = AV_PIX_FMT_GBRP;
            settings.options.push_back({ "lossless", "1" });
        } else {
            // With libvpx, a bitrate of 0 makes crf a constant quality; any other bitrate would
            // act as a ceiling on it.
            settings.options.insert(settings.options.end(), { { "crf", "30" }, { "b", "0" } });
        }
        return settings;
    }
    Settings settings { "mp4", "libx264", AV_CODEC_ID_H264, AV_PIX_FMT_YUV420P, { 1, 70'086'000 },
        { { "preset", "medium" }, { "tune", "animation" } } };
    if (video.lossless) {
        // The plain libx264 encoder takes no RGB input, so lossless needs its RGB variant; qp 0
        // then turns quantization off.
        settings.encoder = "libx264rgb";
        settings.pixels = AV_PIX_FMT_RGB24;
        settings.options.push_back({ "qp", "0" });
    } else {
        settings.options.push_back({ "crf", "18" });
    }
    return settings;
}

std::string Reason(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}

VideoFormat VideoFormatFor(std::string const& name)
{
    // Five characters are the length of ".webm". "Clip.WEBM" gives ".webm" after lowering and
    // picks VP9; a shorter name is compared whole and, like other endings, picks MP4.
    std::string ending = name.size() >= 5 ? name.substr(name.size() - 5) : name;
    std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ending == ".webm" ? VideoFormat::WebmVp9 : VideoFormat::Mp4H264;
}

// Owns the FFmpeg objects of one output file. Open can give up halfway, so the destructor has to
// cope with pointers that are still null.
struct VideoEncoder::Codec {
    ~Codec()
    {
        // The file handle hangs on the format context, so it is closed before that context is
        // freed. After finish it is already null. The stream belongs to the format context and is
        // not freed by itself.
        if (format && format->pb)
            avio_closep(&format->pb);
        avformat_free_context(format);
        avcodec_free_context(&context);
        sws_freeContext(convert);
        av_frame_free(&frame);
        av_packet_free(&packet);
        av_packet_free(&held);
    }

    // The RGB picture into the frame: converted to yuv420p, or copied (as RGB, or as the
    // planes G, B and R).
    void fill_frame()
    {
        int const width = shape.width(), height = shape.height();
        if (convert) {
            std::uint8_t const* source[] = { rgb.data() };
            int const stride[] = { 3 * width };
            sws_scale(convert, source, stride, 0, height, frame->data, frame->linesize);
            return;
        }
        bool const planar = frame->format == AV_PIX_FMT_GBRP;
        for (int y = 0; y < height; ++y) {
            // Source rows are packed, 3 * width bytes each, while the frame's rows lie linesize
            // bytes apart and may carry padding; one copy of the whole picture would shear it.
            std::uint8_t const* row = &rgb[3 * std::size_t(y) * std::size_t(width)];
            if (!planar) {
                std::copy_n(row, 3 * width, frame->data[0] + std::ptrdiff_t(y) * frame->linesize[0]);
                continue;
            }
            // GBRP keeps its planes in the order green, blue, red, so the red byte that comes
            // first in `row` goes to plane 2.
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

    OutputShape shape { OutputShape::Native() };
    AVFormatContext* format { nullptr };
    AVCodecContext* context { nullptr };
    AVStream* stream { nullptr };
    SwsContext* convert { nullptr };
    AVFrame* frame { nullptr };
    AVPacket* packet { nullptr };
    std::vector<std::uint8_t> indices; // the picture at the output shape
    std::vector<std::uint8_t> rgb;
    // Looked up by time and not by order, because an encoder with B-frames returns packets in
    // decoding order, some frames after they were sent.
    std::map<std::int64_t, std::int64_t> durations; // of the frames sent, by time
    AVPacket* held { nullptr }; // the packet received last, written once the next one comes
    // `held` stays allocated throughout, so this flag, not the pointer, tells whether a packet is
    // waiting in it.
    bool holding { false };
};

// Returns null with `error` set on failure, and the Codec built so far cleans up after itself. The
// order matters: the context's fields come before avcodec_open2, the stream's description after
// it, and the file's header last.
std::unique_ptr<VideoEncoder> VideoEncoder::Open(std::string const& path, VideoSettings const& video, OutputShape const& shape,
    std::string& error)
{
    // FFmpeg's chatter would break the tool's one-line messages; failures come back as codes.
    av_log_set_level(AV_LOG_QUIET);
    VideoFormat const format = video.format;
    Settings const settings = SettingsFor(video);
    auto codec = std::make_unique<Codec>();
    codec->shape = shape;
    // The encoder asked for by name comes first; failing that, whichever one this FFmpeg has for
    // the same codec.
    AVCodec const* encoder = avcodec_find_encoder_by_name(settings.encoder);
    if (!encoder)
        encoder = avcodec_find_encoder(settings.codec);
    if (!encoder) {
        error = std::string("this FFmpeg has no ") + settings.encoder + " encoder";
        return nullptr;
    }
    int code = avformat_alloc_output_context2(&codec->format, nullptr, settings.muxer, path.c_str());
    if (code < 0 || !codec->format) {
        error = "cannot start the " + std::string(settings.muxer) + " file: " + Reason(code);
        return nullptr;
    }
    codec->stream = avformat_new_stream(codec->format, nullptr);
    codec->context = avcodec_alloc_context3(encoder);
    codec->frame = av_frame_alloc();
    codec->packet = av_packet_alloc();
    codec->held = av_packet_alloc();
    if (!codec->stream || !codec->context || !codec->frame || !codec->packet || !codec->held) {
        error = "out of memory";
        return nullptr;
    }
    AVCodecContext* context = codec->context;
    context->width = shape.width();
    context->height = shape.height();
    context->pix_fmt = settings.pixels;
    context->time_base = settings.time_base;
    context->framerate = { 70'086, 1000 }; // the fastest the pictures change: step frames
    context->gop_size = 250;
    // A thread count of 0 or less means one thread for each processor FFmpeg reports.
    context->thread_count = video.threads > 0 ? video.threads : std::max(1, av_cpu_count());
    context->color_primaries = AVCOL_PRI_BT709;
    // These tags tell a player how to turn the stored values back into colours, so they must match
    // what fill_frame stores: full-range RGB as it is, or limited-range BT.709 after the
    // conversion.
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
    // Containers such as MP4 keep the codec's setup data in their own header. The encoder has to
    // know before it is opened, or it puts that data into the stream instead.
    if (codec->format->oformat->flags & AVFMT_GLOBALHEADER)
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    for (auto const& [name, value] : settings.options)
        av_dict_set(&options, name, value, 0);
    code = avcodec_open2(context, encoder, &options);
    av_dict_free(&options);
    if (code < 0) {
        error = "cannot start the " + std::string(encoder->name) + " encoder: " + Reason(code);
        return nullptr;
    }
    // Only after opening does the context hold the setup data that goes into the file's header.
    if ((code = avcodec_parameters_from_context(codec->stream->codecpar, context)) < 0) {
        error = "cannot describe the video stream: " + Reason(code);
        return nullptr;
    }
    // A wish only: writing the header may replace it with a unit the container prefers, which is
    // why packets are rescaled to the stream's unit later.
    codec->stream->time_base = context->time_base;
    codec->stream->sample_aspect_ratio = context->sample_aspect_ratio;

    // av_frame_get_buffer sizes the planes from the format, width and height, so these are set
    // first.
    codec->frame->format = context->pix_fmt;
    codec->frame->width = context->width;
    codec->frame->height = context->height;
    codec->frame->color_range = context->color_range;
    codec->frame->colorspace = context->colorspace;
    codec->frame->color_primaries = context->color_primaries;
    codec->frame->color_trc = context->color_trc;
    if ((code = av_frame_get_buffer(codec->frame, 0)) < 0) {
        error = "out of memory";
        return nullptr;
    }
    if (context->pix_fmt == AV_PIX_FMT_YUV420P) {
        codec->convert = sws_getContext(context->width, context->height, AV_PIX_FMT_RGB24, context->width, context->height,
            AV_PIX_FMT_YUV420P, SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
        if (!codec->convert) {
            error = "cannot convert colours to yuv420p";
            return nullptr;
        }
        // Full range in (1), limited range out (0), both with BT.709 factors: black 0 becomes luma
        // 16 and white 255 becomes 235. The last three values are brightness 0, and contrast and
        // saturation of 1.0 in 16.16 fixed point.
        int const* bt709 = sws_getCoefficients(SWS_CS_ITU709);
        sws_setColorspaceDetails(codec->convert, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
    }
    codec->indices.resize(shape.pixels());
    codec->rgb.resize(3 * shape.pixels());

    // Opened only once the encoder is ready, so a failure above leaves an existing file at this
    // path untouched.
    if ((code = avio_open(&codec->format->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0) {
        error = Reason(code);
        return nullptr;
    }
    AVDictionary* muxing = nullptr;
    // Moves the index to the front of the MP4 when the trailer is written, so that playback can
    // begin before the whole file has loaded.
    if (format == VideoFormat::Mp4H264)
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

// Defined here, where Codec is a complete type, as its unique_ptr needs that to delete it.
VideoEncoder::~VideoEncoder() = default;

// Keeps the first error only; those that follow are mostly its consequences.
void VideoEncoder::fail(char const* what, int code)
{
    if (m_error.empty())
        m_error = std::string(what) + ": " + Reason(code);
}

// Sends the picture before this one, whose duration is now known, and keeps this one waiting.
// Starts that round to the same unit merge: in WebM, pictures at 5.2 ms and 5.4 ms both get time
// 5, and the later one replaces the earlier without a frame of no length.
void VideoEncoder::add(Picture const& picture, Ticks start)
{
    AVRational const unit = m_codec->context->time_base;
    // Rounded from the absolute start, not added up from durations, so rounding errors do not
    // build up over a long run.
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
    codec.shape.scale(m_pending->screen, codec.indices);
    auto const rgb8 = WidenColorTable(m_pending->colors_vga6);
    // Each index picks three bytes of the widened table: index 2 takes bytes 6, 7 and 8.
    for (std::size_t i = 0; i < codec.indices.size(); ++i)
        std::copy_n(&rgb8[3 * std::size_t(codec.indices[i])], 3, &codec.rgb[3 * i]);
    // The encoder may still hold the buffers of the picture sent before; this gives the frame
    // fresh ones in that case, so that filling it does not alter that picture.
    int code = av_frame_make_writable(codec.frame);
    if (code < 0)
        return fail("cannot make a frame", code);
    codec.fill_frame();
    codec.frame->pts = m_pending_pts;
    // Noted before sending, since the drain below may already return this frame's packet.
    codec.durations[m_pending_pts] = duration;
    if ((code = avcodec_send_frame(codec.context, codec.frame)) < 0)
        return fail("cannot encode a frame", code);
    // Counts frames the encoder accepted, which may be ahead of the packets written.
    ++m_frames_written;
    drain(false);
}

// Takes out the packets that are ready. Without `flushing` it stops when the encoder wants more
// input; with it, only at the end of the stream. False means fail has recorded the reason.
bool VideoEncoder::drain(bool flushing)
{
    Codec& codec = *m_codec;
    for (;;) {
        int code = avcodec_receive_packet(codec.context, codec.packet);
        if (code == AVERROR(EAGAIN) && !flushing)
            return true;
        if (code == AVERROR_EOF)
            return true;
        if (code < 0) {
            fail("cannot encode a frame", code);
            return false;
        }
        // The lookup comes before the rescaling, while the packet's time is still in the encoder's
        // unit, the one the map is keyed by.
        if (auto const known = codec.durations.find(codec.packet->pts); known != codec.durations.end()) {
            codec.packet->duration = known->second;
            codec.durations.erase(known);
        }
        av_packet_rescale_ts(codec.packet, codec.context->time_base, codec.stream->time_base);
        codec.packet->stream_index = codec.stream->index;
        // The last packet's length is settled only at the end: one is held back.
        if (codec.holding && !write_held(AV_NOPTS_VALUE))
            return false;
        // Moves the reference and leaves `packet` blank for the next receive.
        av_packet_move_ref(codec.held, codec.packet);
        codec.holding = true;
    }
}

// Writes the packet held back. The last one, the one that `end_pts` comes with, lasts from
// its picture's time to the end: MP4 takes only the last sample's length from its packet, and
// the stream ends where that sample ends, counted from its picture's time (with B-frames the
// last packet decoded is not the last picture shown). Without it the last picture's hold was
// lost from the stream's length. WebM counts it in the file's length.
bool VideoEncoder::write_held(std::int64_t end_pts)
{
    Codec& codec = *m_codec;
    // Cleared whatever the outcome, because the write below takes over the packet's reference even
    // when it fails.
    codec.holding = false;
    if (end_pts != AV_NOPTS_VALUE && codec.held->pts != AV_NOPTS_VALUE) {
        std::int64_t const end = av_rescale_q(end_pts, codec.context->time_base, codec.stream->time_base);
        // In WebM, a last packet at 400 ms with the end at 1000 ms lasts 600 ms; an end at or
        // before its time still gives 1 unit.
        codec.held->duration = std::max<std::int64_t>(end - codec.held->pts, 1);
    }
    if (int const code = av_interleaved_write_frame(codec.format, codec.held); code < 0) {
        fail("cannot write", code);
        return false;
    }
    return true;
}

// Sends the waiting picture, flushes the encoder, writes the held packet and then the trailer.
// After an error those steps are skipped, but the file is still closed.
bool VideoEncoder::finish(Ticks end, std::string& error)
{
    Codec& codec = *m_codec;
    AVRational const unit = codec.context->time_base;
    std::int64_t const end_pts = av_rescale_rnd(end, unit.den, kTicksPerSecond * unit.num, AV_ROUND_NEAR_INF);
    if (m_pending) {
        // The end can round to the same unit as the last picture's start, hence at least 1.
        submit(std::max<std::int64_t>(end_pts - m_pending_pts, 1));
        m_pending.reset();
    }
    if (m_error.empty() && m_frames_written == 0)
        m_error = "no frames to write";
    if (m_error.empty()) {
        // A null frame tells the encoder that no more input comes, so it releases the frames it
        // has kept back.
        int code = avcodec_send_frame(codec.context, nullptr);
        if (code < 0)
            fail("cannot finish the encoding", code);
        else if (drain(true) && (!codec.holding || write_held(end_pts)) && (code = av_write_trailer(codec.format)) < 0)
            fail("cannot write the index", code);
    }
    if (codec.format->pb) {
        // Closing writes out what is still buffered, so a full disk may show up only here. It also
        // sets pb to null, which keeps the destructor from closing the file again.
        int const code = avio_closep(&codec.format->pb);
        if (code < 0)
            fail("cannot write", code);
    }
    error = m_error;
    return m_error.empty();
}

}
