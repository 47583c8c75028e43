// The frame stream: how a program that the recorder started hands it what it presents. Each
// presented frame and each marker becomes one record, in order, after a header line:
//
//     "kestova-frames 1\n"
//     'F' REASON(1) DURATION_US(4) STATUS(4) HAS(1) [SCREEN(64000)] [COLOURS(768)]
//     'M' KIND(1) NAME_LENGTH(2) NAME LABEL_LENGTH(2) LABEL
//
// Numbers are little-endian; REASON is 0 wait, 1 step, 2 end; KIND 0 phase, 1 transition; HAS
// says which of the picture and the colour table follow (bit 0, bit 1): one left out is the
// same as in the frame before (all 0 before the first).
#pragma once

#include "kestova/platform/language_standard.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kestova/platform/display.h"
#include "kestova/platform/marker.h"

namespace kestova::platform {

inline constexpr std::string_view kFrameStreamHeader = "kestova-frames 1\n";

// Encodes frames and markers; keeps the last picture so an unchanged one is left out.
class FrameStreamWriter {
public:
    // The header; written once, first.
    static std::string_view header() { return kFrameStreamHeader; }
    // The record of `frame` (appended to `out`, which is cleared first).
    void frame(Frame const& frame, std::string& out);
    static void marker(Marker const& marker, std::string& out);

private:
    ScreenBuffer m_screen {};
    ColorTable m_colors {};
};

// Decodes a stream fed in pieces of any size. Every length is checked before it is read; the
// first fault stops the reader for good.
class FrameStreamReader {
public:
    struct Handlers {
        // The screen and colours are the reader's, valid during the call.
        std::function<void(Frame const&)> frame;
        std::function<void(Marker const&)> marker;
    };
    explicit FrameStreamReader(Handlers handlers)
        : m_handlers(std::move(handlers))
    {
    }

    // False once the bytes are no frame stream; error() says why.
    bool feed(std::span<std::uint8_t const> bytes);
    bool failed() const { return !m_error.empty(); }
    std::string const& error() const { return m_error; }
    // The header has come.
    bool started() const { return m_started; }
    // No record is cut off at the end of what came.
    bool at_record_boundary() const { return m_pending.empty(); }
    std::uint64_t frames() const { return m_frames; }

private:
    // Bytes the record at the start of `data` takes, 0 when more must come first, or -1.
    std::ptrdiff_t parse(std::span<std::uint8_t const> data);

    Handlers m_handlers;
    std::vector<std::uint8_t> m_pending;
    ScreenBuffer m_screen {};
    ColorTable m_colors {};
    bool m_started { false };
    std::uint64_t m_frames { 0 };
    std::string m_error;
};

}
