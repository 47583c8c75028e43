// Writes an animated GIF89 of 320 x 200 pictures that loops forever (NETSCAPE2.0).
//
// Each picture is stored as the smallest rectangle holding every pixel whose visible colour
// changed, drawn over the frame before it (no disposal). The first picture's colour table is
// the global one; a picture shown with another table carries it as a local colour table, and
// its rectangle covers every pixel whose colour the new table changes. Pictures that look the
// same as the one before are merged into it, their delays added. Components are widened from
// 6 to 8 bits by (v * 255 + 31) / 63. The pixel aspect byte says 5:6.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "tools/common/output_file.h"
#include "tools/showcase-record/picture.h"

struct GifFileType;

namespace kestova::recorder {

class GifEncoder {
public:
    // Writes to `out`, which must outlive the encoder and is the caller's to commit after
    // finish(); nullptr and `error` when giflib cannot start.
    static std::unique_ptr<GifEncoder> Open(tools::OutputFile& out, std::string& error);
    ~GifEncoder();
    GifEncoder(GifEncoder const&) = delete;
    GifEncoder& operator=(GifEncoder const&) = delete;

    // `delay_cs` >= 1; delays beyond the format's 65535 cs are spread over repeat frames.
    void add(Picture const& picture, std::int64_t delay_cs);
    // Writes the last picture and the trailer. False and `error` on any failure so far, a
    // failed write to the output among them.
    bool finish(std::string& error);

    std::int64_t frames_written() const { return m_frames_written; }
    std::int64_t total_delay_cs() const { return m_total_delay_cs; }

private:
    GifEncoder(GifFileType* gif, tools::OutputFile& out);
    void flush_held();
    bool write_frame(int left, int top, int width, int height, std::uint16_t delay_cs, bool local_colors);
    void fail(char const* what, int code);

    GifFileType* m_gif;
    tools::OutputFile& m_out;
    std::optional<Picture> m_held;
    std::int64_t m_held_delay_cs { 0 };
    std::unique_ptr<VisibleColors> m_held_colors;
    std::unique_ptr<VisibleColors> m_incoming_colors;
    std::unique_ptr<VisibleColors> m_canvas; // what the file shows after the frames written
    std::optional<ColorTableRgb8> m_global_colors;
    bool m_started { false };
    std::string m_error;
    std::int64_t m_frames_written { 0 };
    std::int64_t m_total_delay_cs { 0 };
};

}
