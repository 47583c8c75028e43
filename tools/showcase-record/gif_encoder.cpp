#include "tools/showcase-record/gif_encoder.h"

#include <algorithm>
#include <array>
#include <bit>

namespace kestova::recorder {

namespace {

constexpr std::int64_t kMaxDelayCs = 65'535;
// GIF pixel aspect: (byte + 15) / 64 = width / height; 38 gives 0.828, the nearest to 5:6.
constexpr std::uint8_t kAspectByte = 38;
constexpr std::uint8_t kSquarePixels = 0;
constexpr std::uint8_t kDisposeNot = 1 << 2;
constexpr std::uint8_t kHasTransparency = 1;
constexpr std::uint8_t kFullColorTable = 0x80 | 7; // present, 2^(7 + 1) entries
// Shares of pixels staying as they were below which a frame is coded without transparency, and
// above which with it, without trying the other.
constexpr double kFewStay = 0.5;
constexpr double kMostlyStays = 0.8;
// Frames of up to this many pixels cost little to code twice: both ways, whatever the share.
constexpr std::size_t kSmallFrame = 4096;

void PutU16(std::vector<std::uint8_t>& bytes, int value)
{
    bytes.push_back(static_cast<std::uint8_t>(value & 0xff));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

// The bounding box of the pixels that differ between two pictures; right < left when none do.
struct Box {
    int left { kWidth }, top { kHeight }, right { -1 }, bottom { -1 };
};

Box ChangedBox(VisibleColors const& before, VisibleColors const& after)
{
    Box box;
    for (int y = 0; y < kHeight; ++y) {
        auto const* a = &before[RowOffset(y)];
        auto const* b = &after[RowOffset(y)];
        int first = 0;
        while (first < kWidth && a[first] == b[first])
            ++first;
        if (first == kWidth)
            continue;
        int last = kWidth - 1;
        while (a[last] == b[last])
            --last;
        box.left = std::min(box.left, first);
        box.right = std::max(box.right, last);
        box.top = std::min(box.top, y);
        box.bottom = y;
    }
    return box;
}

}

std::unique_ptr<GifEncoder> GifEncoder::Open(tools::OutputFile& out, OutputShape shape, ColorOrder const& order)
{
    return std::unique_ptr<GifEncoder>(new GifEncoder(out, std::move(shape), order));
}

GifEncoder::GifEncoder(tools::OutputFile& out, OutputShape shape, ColorOrder const& order)
    : m_out(out)
    , m_shape(std::move(shape))
    , m_order(order)
    , m_held_colors(std::make_unique<VisibleColors>())
    , m_incoming_colors(std::make_unique<VisibleColors>())
    , m_canvas(std::make_unique<VisibleColors>())
{
}

bool GifEncoder::put(void const* data, std::size_t size)
{
    if (m_error.empty() && !m_out.write(data, size))
        m_error = m_out.error();
    return m_error.empty();
}

void GifEncoder::add(Picture const& picture, std::int64_t delay_cs)
{
    ComputeVisibleColors(picture, *m_incoming_colors);
    if (m_held && *m_incoming_colors == *m_held_colors) {
        m_held_delay_cs += delay_cs;
        return;
    }
    flush_held();
    m_held = picture;
    std::swap(m_held_colors, m_incoming_colors);
    m_held_delay_cs = delay_cs;
}

void GifEncoder::append_colors(ColorTableRgb8 const& colors, std::vector<std::uint8_t>& bytes) const
{
    std::size_t const at = bytes.size();
    bytes.resize(at + colors.size());
    for (std::size_t i = 0; i < 256; ++i)
        std::copy_n(&colors[3 * i], 3, &bytes[at + 3 * std::size_t(m_order[i])]);
}

void GifEncoder::write_header(ColorTableRgb8 const& colors)
{
    auto const width = static_cast<std::uint16_t>(m_shape.width());
    auto const height = static_cast<std::uint16_t>(m_shape.height());
    std::uint8_t const screen[13] = { 'G', 'I', 'F', '8', '9', 'a',
        static_cast<std::uint8_t>(width & 0xff), static_cast<std::uint8_t>(width >> 8),
        static_cast<std::uint8_t>(height & 0xff), static_cast<std::uint8_t>(height >> 8),
        kFullColorTable | 7 << 4, // and 8 bits per primary
        0,                        // background: entry 0
        m_shape.native() ? kAspectByte : kSquarePixels };
    // Loop forever: NETSCAPE2.0 with a loop count of 0.
    static constexpr std::uint8_t kLoop[] = { 0x21, 0xff, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0 };
    m_bytes.assign(screen, screen + sizeof screen);
    append_colors(colors, m_bytes);
    m_bytes.insert(m_bytes.end(), kLoop, kLoop + sizeof kLoop);
    put(m_bytes.data(), m_bytes.size());
}

bool GifEncoder::write_frame(Rect const& rect, std::uint16_t delay_cs, ColorTableRgb8 const* local_colors, bool whole)
{
    auto const& screen = m_held->screen;
    auto const& now = *m_held_colors;
    auto const& before = *m_canvas;
    int const rect_width = rect.right - rect.left + 1;

    // The rectangle's pixels, numbered as in the file, row by row as stored.
    std::size_t const rect_pixels = std::size_t(rect_width) * std::size_t(rect.bottom - rect.top + 1);
    m_values.resize(rect_pixels);
    m_alternatives.resize(rect_pixels);
    std::array<bool, 256> changed_uses {};
    int highest = 0, highest_changed = 0;
    for (int y = rect.top; y <= rect.bottom; ++y) {
        std::size_t const row = std::size_t(y - rect.top) * std::size_t(rect_width);
        auto const* index = &screen[PixelOffset(rect.left, y)];
        auto const* a = &now[PixelOffset(rect.left, y)];
        auto const* b = &before[PixelOffset(rect.left, y)];
        auto* value = &m_values[row];
        for (int x = 0; x < rect_width; ++x) {
            value[x] = m_order[index[x]];
            highest = std::max<int>(highest, value[x]);
            if (whole || a[x] != b[x]) {
                changed_uses[value[x]] = true;
                highest_changed = std::max<int>(highest_changed, value[x]);
            }
        }
    }
    // A transparent index must be one that no changed pixel is written with; the lowest keeps
    // the codes narrow. Codes as narrow as the changed pixels allow leave a staying pixel whose
    // index needs more bits only the transparent one.
    int transparent = -1;
    if (!whole) {
        auto const unused = std::find(changed_uses.begin(), changed_uses.end(), false);
        if (unused != changed_uses.end())
            transparent = static_cast<int>(unused - changed_uses.begin());
    }
    int const plain_code_size = std::max(2, static_cast<int>(std::bit_width(static_cast<unsigned>(highest))));
    int const choice_code_size = std::max(2, static_cast<int>(std::bit_width(static_cast<unsigned>(std::max(highest_changed, transparent)))));
    std::size_t stays_count = 0;
    auto const stay_value = static_cast<std::uint8_t>(std::max(transparent, 0));
    auto const choice_limit = static_cast<std::uint8_t>((1 << choice_code_size) - 1);
    for (int y = rect.top; y <= rect.bottom; ++y) {
        std::size_t const row = std::size_t(y - rect.top) * std::size_t(rect_width);
        auto const* a = &now[PixelOffset(rect.left, y)];
        auto const* b = &before[PixelOffset(rect.left, y)];
        auto* value = &m_values[row];
        auto* alternative = &m_alternatives[row];
        if (transparent < 0) {
            std::copy(value, value + rect_width, alternative);
            continue;
        }
        for (int x = 0; x < rect_width; ++x) {
            bool const stays = a[x] == b[x];
            stays_count += stays;
            alternative[x] = stays ? stay_value : value[x];
        }
    }
    double const staying = double(stays_count) / double(rect_pixels);
    // Scaled: the output pixels those show.
    int left = rect.left, right = rect.right + 1, top = rect.top, bottom = rect.bottom + 1; // ends exclusive
    if (!m_shape.native()) {
        left = rect.left * m_shape.width() / kWidth;
        right = (rect.right + 1) * m_shape.width() / kWidth;
        top = m_shape.first_row_of(rect.top);
        bottom = m_shape.first_row_of(rect.bottom + 1);
        std::size_t const width = std::size_t(right - left);
        m_scaled_values.resize(width * std::size_t(bottom - top));
        m_scaled_alternatives.resize(m_scaled_values.size());
        for (int y = top; y < bottom; ++y) {
            std::size_t const from = std::size_t(m_shape.source_row(y) - rect.top) * std::size_t(rect_width);
            std::size_t const to = std::size_t(y - top) * width;
            for (std::size_t x = 0; x < width; ++x) {
                std::size_t const column = std::size_t(m_shape.source_column(left + int(x)) - rect.left);
                m_scaled_values[to + x] = m_values[from + column];
                m_scaled_alternatives[to + x] = m_alternatives[from + column];
            }
        }
        std::swap(m_values, m_scaled_values);
        std::swap(m_alternatives, m_scaled_alternatives);
    }

    // Which coding is shorter follows mostly from how many pixels stay: with few, transparent
    // pixels only break up the runs of the picture; with many, they are the runs. In between,
    // and for small frames, both are tried.
    bool const small = m_values.size() <= kSmallFrame;
    bool const try_plain = transparent < 0 || staying < kMostlyStays || small;
    bool const try_choices = transparent >= 0 && stays_count > 0 && (staying >= kFewStay || small);
    m_data.clear();
    if (try_plain)
        m_lzw.encode(m_values, m_values, plain_code_size, m_data);
    if (try_choices) {
        if (choice_code_size < plain_code_size) {
            // Values too wide for the codes: those pixels stay, written as transparent.
            m_choice_values.resize(m_values.size());
            std::transform(m_values.begin(), m_values.end(), m_alternatives.begin(), m_choice_values.begin(),
                [&](std::uint8_t value, std::uint8_t alternative) { return value > choice_limit ? alternative : value; });
        } else {
            m_choice_values = m_values;
        }
        m_choice_data.clear();
        m_lzw.encode(m_choice_values, m_alternatives, choice_code_size, m_choice_data);
        if (!try_plain || m_choice_data.size() < m_data.size())
            std::swap(m_data, m_choice_data);
        else
            transparent = -1;
    } else {
        transparent = -1;
    }

    m_bytes.clear();
    m_bytes.insert(m_bytes.end(), { 0x21, 0xf9, 4 });
    m_bytes.push_back(static_cast<std::uint8_t>(kDisposeNot | (transparent >= 0 ? kHasTransparency : 0)));
    PutU16(m_bytes, delay_cs);
    m_bytes.push_back(static_cast<std::uint8_t>(std::max(transparent, 0)));
    m_bytes.push_back(0);
    m_bytes.push_back(0x2c);
    PutU16(m_bytes, left);
    PutU16(m_bytes, top);
    PutU16(m_bytes, right - left);
    PutU16(m_bytes, bottom - top);
    m_bytes.push_back(local_colors ? kFullColorTable : 0);
    if (local_colors)
        append_colors(*local_colors, m_bytes);
    m_bytes.insert(m_bytes.end(), m_data.begin(), m_data.end());
    if (!put(m_bytes.data(), m_bytes.size()))
        return false;
    ++m_frames_written;
    m_total_delay_cs += delay_cs;
    return true;
}

void GifEncoder::flush_held()
{
    if (!m_held || !m_error.empty())
        return;
    auto const colors = WidenColorTable(m_held->colors_vga6);
    Rect rect { 0, 0, kWidth - 1, kHeight - 1 };
    bool const first = !m_started;
    if (first) {
        m_global_colors = colors;
        write_header(colors);
        m_started = true;
    } else {
        Box const box = ChangedBox(*m_canvas, *m_held_colors);
        // An empty box cannot happen after merging; keep the frame's delay anyway.
        rect = box.right < box.left ? Rect { 0, 0, 0, 0 } : Rect { box.left, box.top, box.right, box.bottom };
    }
    ColorTableRgb8 const* local_colors = colors != *m_global_colors ? &colors : nullptr;

    std::int64_t remaining = m_held_delay_cs;
    auto const part = static_cast<std::uint16_t>(std::min(remaining, kMaxDelayCs));
    if (!write_frame(rect, part, local_colors, first))
        return;
    remaining -= part;
    // A longer picture: repeat one of its pixels until the delay is spent.
    while (remaining > 0) {
        auto const more = static_cast<std::uint16_t>(std::min(remaining, kMaxDelayCs));
        if (!write_frame({ 0, 0, 0, 0 }, more, local_colors, false))
            return;
        remaining -= more;
    }
    std::swap(m_canvas, m_held_colors);
    m_held.reset();
}

bool GifEncoder::finish(std::string& error)
{
    flush_held();
    if (m_error.empty() && !m_started)
        m_error = "no frames to write";
    std::uint8_t const trailer = 0x3b;
    put(&trailer, 1);
    error = m_error;
    return m_error.empty();
}

}
