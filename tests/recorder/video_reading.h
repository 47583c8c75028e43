// Test support: a video file decoded again with FFmpeg's libraries, and its frames as 8-bit RGB.
#pragma once

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kestova::recorder::testing {

// The file's video stream as a decoder gives it.
struct VideoStream {
    std::string codec;
    double container_seconds = 0;
    double unit = 0; // of the stream's times, in seconds
};

// Decodes the file's video stream: every frame goes to `take`, in order. False (and a failure)
// when the file cannot be read.
inline bool DecodeFrames(std::string const& path, VideoStream& stream, std::function<void(AVFrame*)> const& take)
{
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0 || avformat_find_stream_info(format, nullptr) < 0) {
        ADD_FAILURE() << "cannot open " << path;
        avformat_close_input(&format);
        return false;
    }
    AVCodec const* decoder = nullptr;
    int const index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (index < 0) {
        ADD_FAILURE() << "no video stream in " << path;
        avformat_close_input(&format);
        return false;
    }
    AVCodecContext* context = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(context, format->streams[index]->codecpar);
    EXPECT_EQ(avcodec_open2(context, decoder, nullptr), 0);
    stream.codec = decoder->name;
    stream.container_seconds = double(format->duration) / AV_TIME_BASE;
    stream.unit = av_q2d(format->streams[index]->time_base);

    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    auto receive = [&] {
        while (avcodec_receive_frame(context, frame) == 0) {
            take(frame);
            av_frame_unref(frame);
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == index)
            avcodec_send_packet(context, packet);
        av_packet_unref(packet);
        receive();
    }
    avcodec_send_packet(context, nullptr);
    receive();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    avformat_close_input(&format);
    return true;
}

// The red, green and blue of pixel (x, y) of a planar RGB frame, whose planes are G, B, R.
inline std::array<std::uint8_t, 3> GbrpPixel(AVFrame const& frame, int x, int y)
{
    auto at = [&](int plane) { return frame.data[plane][y * frame.linesize[plane] + x]; };
    return { at(2), at(0), at(1) };
}

// Frames as 8-bit RGB bytes, through BT.709 in limited range, as the recorder wrote them.
class Bt709ToRgb {
public:
    Bt709ToRgb() = default;
    Bt709ToRgb(Bt709ToRgb const&) = delete;
    Bt709ToRgb& operator=(Bt709ToRgb const&) = delete;
    ~Bt709ToRgb() { sws_freeContext(m_convert); }

    std::vector<std::uint8_t> operator()(AVFrame const* f)
    {
        m_convert = sws_getCachedContext(m_convert, f->width, f->height, AVPixelFormat(f->format), f->width, f->height, AV_PIX_FMT_RGB24,
            SWS_POINT, nullptr, nullptr, nullptr);
        int const* bt709 = sws_getCoefficients(SWS_CS_ITU709);
        sws_setColorspaceDetails(m_convert, bt709, 0, bt709, 1, 0, 1 << 16, 1 << 16);
        std::vector<std::uint8_t> rgb(std::size_t(3 * f->width * f->height));
        std::uint8_t* planes[] = { rgb.data() };
        int const strides[] = { 3 * f->width };
        sws_scale(m_convert, f->data, f->linesize, 0, f->height, planes, strides);
        return rgb;
    }

private:
    SwsContext* m_convert = nullptr;
};

}
