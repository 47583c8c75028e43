// Writes an animated GIF89a that loops forever (NETSCAPE2.0), at the output shape asked for.
//
// Each picture is stored as the smallest rectangle holding every pixel whose visible colour
// changed, drawn over the frame before it (no disposal). Pixels are numbered by the colour they
// show: the lowest number the global table gives it, or a table of the frame's own colours when
// the global one lacks one of them or that gives narrower codes. Inside the rectangle, a pixel
// whose colour stays may be written as a transparent index (one no changed pixel uses) or as
// itself: the frame is coded without transparency, with staying pixels transparent in long runs
// and either way elsewhere, and with them either way everywhere (see LzwEncoder), and the winner
// again under other ways of clearing the dictionary; the shortest is kept. The global table is
// numbered in the order given (see ColorOrder), only as large as the run needs. Pictures that
// look the same as the one before are merged into it, their delays added. Components are widened
// from 6 to 8 bits by (v * 255 + 31) / 63. The native shape says 5:6 in the pixel aspect byte; a
// scaled one has square pixels.
#pragma once

#include "kestova/platform/language_standard.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kestova/images/byte_sink.h"
#include "kestova/images/gif/color_order.h"
#include "kestova/images/gif/held_picture.h"
#include "kestova/images/gif/lzw_encoder.h"
#include "kestova/images/gif/output_shape.h"
#include "kestova/images/gif/picture.h"
#include "kestova/images/gif/side_threads.h"

namespace kestova::images::gif {

class GifEncoder {
public:
    // Writes to `out` (a file, or memory), which must outlive the encoder; a file is the
    // caller's to commit after finish(). `order` numbers the colour table in the file; the run's pictures use only its
    // first `used_colors` entries, so the global table needs no more. A frame's candidates are
    // coded on up to `threads` threads (0: one for each core; 1: all on the caller's); the
    // file is the same on any number.
    static std::unique_ptr<GifEncoder> Open(ByteSink& out, OutputShape shape = OutputShape::Native(),
        ColorOrder const& order = IdentityOrder(), int used_colors = 256, int threads = 0);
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
    GifEncoder(ByteSink& out, OutputShape shape, ColorOrder const& order, int used_colors, int threads);
    void append_colors(ColorTableRgb8 const& colors, std::vector<std::uint8_t>& bytes) const;
    void flush_held();
    void write_header(ColorTableRgb8 const& colors);
    struct Rect {
        int left, top, right, bottom; // picture pixels, ends included
    };
    static constexpr int kNone = -1;
    // The number in the file of each of the picture's colour indices under one colour table, or
    // kNone where the table lacks its colour.
    struct Numbering {
        std::array<int, 256> of_screen;
        bool local { false };
        int entries { 256 }; // in the table
        int local_bits { 8 }; // a table of its own: 2^local_bits entries
    };
    struct Coding {
        bool ok { false };
        int transparent { -1 };
        std::vector<std::uint8_t> data; // the image data, from the minimum code size byte
    };
    struct Job {
        std::span<std::uint8_t const> values, alternatives;
        int code_size;
        int transparent;
        LzwEncoder::Policy policy;
        std::vector<std::uint8_t> data {};
        int most_codes { 0 };
    };
    // Codes every job; the shortest, or nullptr when there are none.
    Job const* run(std::vector<Job>& jobs);
    // The rectangle's image data under `numbering`, the shorter of with and without
    // transparency; not ok when a changed pixel's colour is missing, or a staying one's and no
    // index is free for transparency.
    Coding code_frame(Rect const& rect, Numbering const& numbering, bool whole);
    // `whole`: every pixel is written as itself, as the first frame must be.
    bool write_frame(Rect const& rect, std::uint16_t delay_cs, bool whole);
    bool put(void const* data, std::size_t size);

    ByteSink& m_out;
    OutputShape m_shape;
    ColorOrder m_order;
    int m_global_bits; // the global table has 2^m_global_bits entries
    HeldPicture m_held;
    std::unique_ptr<VisibleColors> m_canvas; // what the file shows after the frames written
    std::vector<std::pair<std::uint32_t, int>> m_global_numbers; // colour, lowest number in the global table; by colour
    std::vector<std::unique_ptr<LzwEncoder>> m_encoders;
    std::size_t m_lanes; // threads the candidates share
    SideThreads m_threads; // codes the candidates side by side, m_encoders[k] on lane k % lanes
    std::vector<std::uint8_t> m_values, m_alternatives, m_choice_values, m_fixed, m_scaled_values, m_scaled_alternatives, m_choice_data, m_bytes; // reused by every frame
    bool m_started { false };
    std::string m_error;
    std::int64_t m_frames_written { 0 };
    std::int64_t m_total_delay_cs { 0 };
};

}
