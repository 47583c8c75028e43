/*
 * Encodes presented frames and markers as byte records, and decodes them again from pieces of any
 * size. The writer leaves out a screen or colour table equal to the last one it sent, and the
 * reader fills the gap from its own copy, so records must arrive complete and in order. On the
 * reading side feed collects bytes and calls parse until no whole record is left; parse hands each
 * one to the handlers.
 */
#include "kestova/platform/frame_stream.h"

#include <algorithm>
#include <cstring>

namespace kestova::platform {

namespace {

constexpr std::uint8_t kHasScreen = 1, kHasColors = 2;
// Tag, reason, duration, status and flags: 11 bytes, which puts the flags at index 10, where parse
// reads them.
constexpr std::size_t kFrameFixedBytes = 1 + 1 + 4 + 4 + 1;

void PutU32(std::string& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void PutText(std::string& out, std::string_view text)
{
    // The length field has 16 bits, so longer text is cut to 65535 bytes. The field and the append
    // use the same cut length, which keeps the reader in step.
    auto const length = static_cast<std::uint16_t>(std::min<std::size_t>(text.size(), 0xFFFF));
    out.push_back(static_cast<char>(length & 0xFF));
    out.push_back(static_cast<char>(length >> 8));
    out.append(text.substr(0, length));
}

std::uint32_t GetU32(std::uint8_t const* at)
{
    return std::uint32_t { at[0] } | std::uint32_t { at[1] } << 8 | std::uint32_t { at[2] } << 16 | std::uint32_t { at[3] } << 24;
}

}

void FrameStreamWriter::frame(Frame const& frame, std::string& out)
{
    out.clear();
    // Writer and reader both start from all 0, so a first frame that is all 0 goes out with
    // neither block.
    bool const screen_changed = frame.screen != m_screen;
    bool const colors_changed = frame.colors_vga6 != m_colors;
    out.push_back('F');
    out.push_back(static_cast<char>(frame.reason == FrameReason::Wait ? 0 : frame.reason == FrameReason::Step ? 1 : 2));
    PutU32(out, frame.duration_us);
    // A negative status survives the trip: -1 goes out as FF FF FF FF, and the reader's cast to
    // int gives -1 again.
    PutU32(out, static_cast<std::uint32_t>(frame.status));
    out.push_back(static_cast<char>((screen_changed ? kHasScreen : 0) | (colors_changed ? kHasColors : 0)));
    if (screen_changed) {
        out.append(reinterpret_cast<char const*>(frame.screen.data()), frame.screen.size());
        m_screen = frame.screen;
    }
    if (colors_changed) {
        out.append(reinterpret_cast<char const*>(frame.colors_vga6.data()), frame.colors_vga6.size());
        m_colors = frame.colors_vga6;
    }
}

void FrameStreamWriter::marker(Marker const& marker, std::string& out)
{
    out.clear();
    out.push_back('M');
    out.push_back(static_cast<char>(marker.kind == MarkerKind::Phase ? 0 : 1));
    PutText(out, marker.name);
    PutText(out, marker.label);
}

bool FrameStreamReader::feed(std::span<std::uint8_t const> bytes)
{
    if (failed())
        return false;
    m_pending.insert(m_pending.end(), bytes.begin(), bytes.end());
    std::size_t used = 0;
    while (used < m_pending.size()) {
        // parse gets a view into m_pending, and marker text handed to a handler points there too,
        // so a handler must not feed this same reader.
        std::ptrdiff_t const taken = parse(std::span(m_pending).subspan(used));
        if (taken < 0) {
            m_pending.clear();
            return false;
        }
        if (taken == 0)
            break;
        used += static_cast<std::size_t>(taken);
    }
    // Whole records are removed in one go; the start of a cut-off one stays for the next call, and
    // at_record_boundary reports it.
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(used));
    return true;
}

std::ptrdiff_t FrameStreamReader::parse(std::span<std::uint8_t const> data)
{
    if (!m_started) {
        // Compares only what has come, so a wrong first byte fails at once while a correct part of
        // the header waits for the rest.
        std::size_t const compared = std::min(data.size(), kFrameStreamHeader.size());
        if (std::memcmp(data.data(), kFrameStreamHeader.data(), compared) != 0) {
            m_error = "it does not begin as a frame stream of this version";
            return -1;
        }
        if (compared < kFrameStreamHeader.size())
            return 0;
        m_started = true;
        return static_cast<std::ptrdiff_t>(kFrameStreamHeader.size());
    }
    if (data[0] == 'F') {
        if (data.size() < kFrameFixedBytes)
            return 0;
        std::uint8_t const reason = data[1], has = data[10];
        if (reason > 2 || has > (kHasScreen | kHasColors)) {
            m_error = "frame " + std::to_string(m_frames) + " is damaged";
            return -1;
        }
        // The flags decide the size: colours alone make 11 + 768 = 779 bytes. Nothing is copied
        // until all of them are there, so a partial record leaves the kept picture untouched.
        std::size_t const size = kFrameFixedBytes + ((has & kHasScreen) ? m_screen.size() : 0) + ((has & kHasColors) ? m_colors.size() : 0);
        if (data.size() < size)
            return 0;
        std::uint8_t const* at = data.data() + kFrameFixedBytes;
        if (has & kHasScreen) {
            std::memcpy(m_screen.data(), at, m_screen.size());
            at += m_screen.size();
        }
        if (has & kHasColors)
            std::memcpy(m_colors.data(), at, m_colors.size());
        auto const why = reason == 0 ? FrameReason::Wait : reason == 1 ? FrameReason::Step : FrameReason::End;
        // Counted before the handler runs, so frames() called from it includes this frame.
        ++m_frames;
        if (m_handlers.frame)
            m_handlers.frame({ why, GetU32(data.data() + 2), static_cast<int>(GetU32(data.data() + 6)), m_screen, m_colors });
        return static_cast<std::ptrdiff_t>(size);
    }
    if (data[0] == 'M') {
        if (data.size() < 4)
            return 0;
        std::size_t const name_length = data[2] | std::size_t { data[3] } << 8;
        if (data.size() < 4 + name_length + 2)
            return 0;
        // A name of 5 bytes fills 4 to 8, the label's length 9 and 10, and the label starts at 11.
        std::size_t const label_at = 4 + name_length + 2;
        std::size_t const label_length = data[label_at - 2] | std::size_t { data[label_at - 1] } << 8;
        if (data.size() < label_at + label_length)
            return 0;
        if (data[1] > 1) {
            m_error = "a marker after frame " + std::to_string(m_frames) + " is damaged";
            return -1;
        }
        auto const text = [&](std::size_t at, std::size_t length) {
            return std::string_view(reinterpret_cast<char const*>(data.data() + at), length);
        };
        if (m_handlers.marker)
            m_handlers.marker({ data[1] == 0 ? MarkerKind::Phase : MarkerKind::Transition, text(4, name_length), text(label_at, label_length) });
        return static_cast<std::ptrdiff_t>(label_at + label_length);
    }
    // A filled m_error is also what failed() tests, so a path that returns -1 has to set it first.
    m_error = "an unknown record follows frame " + std::to_string(m_frames);
    return -1;
}

}
