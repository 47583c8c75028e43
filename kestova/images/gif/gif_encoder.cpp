#include "kestova/images/gif/gif_encoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <span>
#include <thread>

namespace kestova::images::gif {

namespace {

constexpr std::int64_t kMaxDelayCs = 65'535;
// GIF pixel aspect: (byte + 15) / 64 = width / height; 38 gives 0.828, the nearest to 5:6.
constexpr std::uint8_t kAspectByte = 38;
constexpr std::uint8_t kSquarePixels = 0;
constexpr std::uint8_t kDisposeNot = 1 << 2;
constexpr std::uint8_t kHasTransparency = 1;
// The share of pixels staying as they were below which a staying pixel is not tried both ways
// wherever it is: transparent pixels then only break up the runs of the picture.
constexpr double kFewStay = 0.5;
// Staying pixels in a row of at least this many output pixels are the runs that transparency
// pays for; shorter stretches are also tried as the picture's own values.
constexpr std::size_t kLongStay = 16;
// Frames of up to this many pixels cost little to code twice: both ways, whatever the share.
constexpr std::size_t kSmallFrame = 4096;
// Candidates of at least this many pixels are coded on threads of their own.
constexpr std::size_t kThreadedPixels = 16384;

// A browser's program without threads codes every candidate on the one it has.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

void PutU16(std::vector<std::uint8_t>& bytes, int value)
{
    bytes.push_back(static_cast<std::uint8_t>(value & 0xff));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

}

std::unique_ptr<GifEncoder> GifEncoder::Open(ByteSink& out, OutputShape shape, ColorOrder const& order, int used_colors, int threads)
{
    return std::unique_ptr<GifEncoder>(new GifEncoder(out, std::move(shape), order, used_colors, threads));
}

GifEncoder::GifEncoder(ByteSink& out, OutputShape shape, ColorOrder const& order, int used_colors, int threads)
    : m_out(out)
    , m_shape(std::move(shape))
    , m_order(order)
    // Room for the colours used; a frame that changes pixels of every one of them has no
    // transparent index to spare.
    , m_global_bits(std::clamp(static_cast<int>(std::bit_width(static_cast<unsigned>(std::clamp(used_colors, 2, 256) - 1))), 1, 8))
    , m_canvas(std::make_unique<VisibleColors>())
    , m_lanes(threads > 0 ? std::size_t(threads) : std::max<std::size_t>(1, std::thread::hardware_concurrency()))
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
    m_held.add(picture, delay_cs, [&] { flush_held(); });
}

void GifEncoder::append_colors(ColorTableRgb8 const& colors, std::vector<std::uint8_t>& bytes) const
{
    std::size_t const at = bytes.size();
    std::size_t const entries = std::size_t { 1 } << m_global_bits;
    bytes.resize(at + 3 * entries);
    for (std::size_t i = 0; i < 256; ++i)
        if (m_order[i] < entries)
            std::copy_n(&colors[3 * i], 3, &bytes[at + 3 * std::size_t(m_order[i])]);
}

void GifEncoder::write_header(ColorTableRgb8 const& colors)
{
    auto const width = static_cast<std::uint16_t>(m_shape.width());
    auto const height = static_cast<std::uint16_t>(m_shape.height());
    std::uint8_t const screen[13] = { 'G', 'I', 'F', '8', '9', 'a',
        static_cast<std::uint8_t>(width & 0xff), static_cast<std::uint8_t>(width >> 8),
        static_cast<std::uint8_t>(height & 0xff), static_cast<std::uint8_t>(height >> 8),
        static_cast<std::uint8_t>(0x80 | 7 << 4 | (m_global_bits - 1)), // 8 bits per primary
        0,                        // background: entry 0
        m_shape.native() ? kAspectByte : kSquarePixels };
    // Loop forever: NETSCAPE2.0 with a loop count of 0.
    static constexpr std::uint8_t kLoop[] = { 0x21, 0xff, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0 };
    m_bytes.assign(screen, screen + sizeof screen);
    append_colors(colors, m_bytes);
    // Each colour by the lowest number the file gives it.
    m_global_numbers.clear();
    for (std::size_t i = 0; i < (std::size_t { 1 } << m_global_bits); ++i) {
        std::size_t const at = 13 + 3 * i;
        m_global_numbers.push_back({ std::uint32_t { m_bytes[at] } << 16 | std::uint32_t { m_bytes[at + 1] } << 8 | m_bytes[at + 2], static_cast<int>(i) });
    }
    std::stable_sort(m_global_numbers.begin(), m_global_numbers.end(), [](auto const& a, auto const& b) { return a.first < b.first; });
    m_global_numbers.erase(std::unique(m_global_numbers.begin(), m_global_numbers.end(), [](auto const& a, auto const& b) { return a.first == b.first; }), m_global_numbers.end());
    m_bytes.insert(m_bytes.end(), kLoop, kLoop + sizeof kLoop);
    put(m_bytes.data(), m_bytes.size());
}

GifEncoder::Job const* GifEncoder::run(std::vector<Job>& jobs)
{
    while (m_encoders.size() < jobs.size())
        m_encoders.push_back(std::make_unique<LzwEncoder>());
    auto code = [&](std::size_t i) {
        Job& job = jobs[i];
        m_encoders[i]->encode(job.values, job.alternatives, job.code_size, job.data, job.policy);
        job.most_codes = m_encoders[i]->most_codes();
    };
    // The candidates side by side, each on the same thread as the last time (the first on
    // this one), as many threads as allowed taking turns; small frames cost less than waking
    // the threads.
    bool const side_by_side = kThreads && jobs.size() > 1 && jobs[0].values.size() >= kThreadedPixels && m_lanes > 1;
    if (side_by_side) {
        std::size_t const lanes = std::min(m_lanes, jobs.size());
        m_threads.run(lanes, [&](std::size_t lane) {
            for (std::size_t i = lane; i < jobs.size(); i += lanes)
                code(i);
        });
    } else {
        for (std::size_t i = 0; i < jobs.size(); ++i)
            code(i);
    }
    Job const* best = nullptr;
    for (auto const& job : jobs)
        if (!best || job.data.size() < best->data.size())
            best = &job;
    return best;
}

GifEncoder::Coding GifEncoder::code_frame(Rect const& rect, Numbering const& numbering, bool whole)
{
    auto const& screen = m_held->screen;
    auto const& now = m_held.colors();
    auto const& before = *m_canvas;
    int const rect_width = rect.right - rect.left + 1;
    auto const& of_screen = numbering.of_screen;
    Coding coding;

    // The rectangle's pixels, numbered as in the file, row by row as stored; a staying pixel
    // whose colour the table lacks has no value of its own (kNone) and can only be transparent.
    std::size_t const rect_pixels = std::size_t(rect_width) * std::size_t(rect.bottom - rect.top + 1);
    m_values.resize(rect_pixels);
    m_alternatives.resize(rect_pixels);
    std::array<bool, 256> changed_uses {};
    int highest = 0, highest_changed = 0;
    bool every_value = true;
    std::size_t stays_count = 0;
    for (int y = rect.top; y <= rect.bottom; ++y) {
        std::size_t const row = std::size_t(y - rect.top) * std::size_t(rect_width);
        auto const* index = &screen[PixelOffset(rect.left, y)];
        auto const* a = &now[PixelOffset(rect.left, y)];
        auto const* b = &before[PixelOffset(rect.left, y)];
        auto* value = &m_values[row];
        auto* stays = &m_alternatives[row]; // for now: 1 where the pixel stays
        for (int x = 0; x < rect_width; ++x) {
            int const v = of_screen[index[x]];
            bool const stay = !whole && a[x] == b[x];
            stays[x] = stay ? (v == kNone ? 2 : 1) : 0;
            stays_count += stay;
            if (v == kNone) {
                every_value = false;
                value[x] = 0;
                continue;
            }
            value[x] = static_cast<std::uint8_t>(v);
            highest = std::max(highest, v);
            if (!stay) {
                changed_uses[std::size_t(v)] = true;
                highest_changed = std::max(highest_changed, v);
            }
        }
    }
    // A transparent index must be one that no changed pixel is written with; the lowest keeps
    // the codes narrow. Codes as narrow as the changed pixels allow leave a staying pixel whose
    // index needs more bits only the transparent one.
    int transparent = -1;
    if (!whole && stays_count > 0) {
        auto const unused = std::find(changed_uses.begin(), changed_uses.end(), false);
        if (unused != changed_uses.end())
            transparent = static_cast<int>(unused - changed_uses.begin());
    }
    if (transparent >= numbering.entries)
        transparent = -1;
    if (!every_value && transparent < 0)
        return coding; // cannot be written with this table
    int const plain_code_size = std::max(2, static_cast<int>(std::bit_width(static_cast<unsigned>(highest))));
    int const choice_code_size = std::max(2, static_cast<int>(std::bit_width(static_cast<unsigned>(std::max(highest_changed, transparent)))));
    auto const stay_value = static_cast<std::uint8_t>(std::max(transparent, 0));
    auto const choice_limit = static_cast<std::uint8_t>((1 << choice_code_size) - 1);
    for (std::size_t i = 0; i < rect_pixels; ++i) {
        bool const stays = m_alternatives[i] != 0;
        if (transparent < 0) {
            m_alternatives[i] = m_values[i];
            continue;
        }
        if (m_alternatives[i] == 2)
            m_values[i] = stay_value;
        m_alternatives[i] = stays ? stay_value : m_values[i];
    }
    double const staying = double(stays_count) / double(rect_pixels);
    // Scaled: the output pixels those show.
    if (!m_shape.native()) {
        int const left = rect.left * m_shape.width() / kWidth;
        int const right = (rect.right + 1) * m_shape.width() / kWidth;
        int const top = m_shape.first_row_of(rect.top);
        int const bottom = m_shape.first_row_of(rect.bottom + 1);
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

    // Candidates, the shortest kept: every pixel as itself (flat pictures code as well without
    // transparency); staying pixels transparent in long runs along the row and either way
    // elsewhere; and, unless few stay, staying pixels either way wherever they are.
    bool const small = m_values.size() <= kSmallFrame;
    bool const try_choices = transparent >= 0 && (!every_value || staying >= kFewStay || small);
    // Each candidate coded by an encoder of its own.
    std::vector<Job> jobs;
    if (every_value)
        jobs.push_back({ m_values, m_values, plain_code_size, -1, {} });
    if (transparent >= 0) {
        if (choice_code_size < plain_code_size) {
            // Values too wide for the codes: those pixels stay, written as transparent.
            m_choice_values.resize(m_values.size());
            std::transform(m_values.begin(), m_values.end(), m_alternatives.begin(), m_choice_values.begin(),
                [&](std::uint8_t value, std::uint8_t alternative) { return value > choice_limit ? alternative : value; });
        } else {
            m_choice_values = m_values;
        }
        if (try_choices)
            jobs.push_back({ m_choice_values, m_alternatives, choice_code_size, transparent, {} });
        // Staying pixels transparent only in long runs along the row, the others either way.
        std::size_t const row_width = m_shape.native() ? std::size_t(rect_width)
                                                       : std::size_t((rect.right + 1) * m_shape.width() / kWidth - rect.left * m_shape.width() / kWidth);
        m_fixed.resize(m_values.size());
        for (std::size_t row = 0; row < m_values.size(); row += row_width) {
            for (std::size_t x = 0; x < row_width;) {
                std::size_t end = x;
                while (end < row_width && m_alternatives[row + end] == stay_value && m_alternatives[row + end] != m_choice_values[row + end])
                    ++end;
                if (end == x) {
                    m_fixed[row + x] = m_choice_values[row + x];
                    ++x;
                    continue;
                }
                bool const clear = end - x >= kLongStay;
                for (; x < end; ++x)
                    m_fixed[row + x] = clear ? stay_value : m_choice_values[row + x];
            }
        }
        jobs.push_back({ m_choice_values, m_fixed, choice_code_size, transparent, {} });
    }
    Job const* best = run(jobs);
    // The winner again under other ways of clearing the dictionary: a longer look before
    // clearing a full one suits repeating patterns, a shorter one pictures whose content
    // changes along the frame, a small dictionary cleared often suits noise.
    static constexpr LzwEncoder::Policy kOtherPolicies[] = { { 4096, 1024, 1.05 }, { 4096, 64, 1.0 }, { 1024, 0, 1.0 } };
    std::vector<Job> others;
    for (auto const& policy : kOtherPolicies)
        if (best->most_codes >= std::min(policy.clear_at, 4096)) // else it would code the same
            others.push_back({ best->values, best->alternatives, best->code_size, best->transparent, policy });
    if (Job const* other = run(others); other && other->data.size() < best->data.size())
        best = other;
    coding.data = best->data;
    coding.transparent = best->transparent;
    coding.ok = true;
    return coding;
}

bool GifEncoder::write_frame(Rect const& rect, std::uint16_t delay_cs, bool whole)
{
    // The colours of the picture's indices, and the global table's number of each colour.
    auto const colors = WidenColorTable(m_held->colors_vga6);
    std::array<std::uint32_t, 256> rgb;
    for (std::size_t i = 0; i < 256; ++i)
        rgb[i] = std::uint32_t { colors[3 * i] } << 16 | std::uint32_t { colors[3 * i + 1] } << 8 | colors[3 * i + 2];
    Numbering global;
    global.entries = 1 << m_global_bits;
    for (std::size_t i = 0; i < 256; ++i) {
        auto const found = std::lower_bound(m_global_numbers.begin(), m_global_numbers.end(), std::pair { rgb[i], 0 });
        global.of_screen[i] = found != m_global_numbers.end() && found->first == rgb[i] ? found->second : kNone;
    }
    // The colours the changed pixels show, by how many show each, for a table of the frame's own.
    auto const& now = m_held.colors();
    auto const& before = *m_canvas;
    auto const& screen = m_held->screen;
    std::array<std::int64_t, 256> changed_count {};
    for (int y = rect.top; y <= rect.bottom; ++y)
        for (int x = rect.left; x <= rect.right; ++x) {
            std::size_t const at = PixelOffset(x, y);
            if (whole || now[at] != before[at])
                ++changed_count[screen[at]];
        }
    bool global_fits = true;
    std::vector<std::pair<std::int64_t, std::uint32_t>> by_count; // (-count, colour)
    for (std::size_t i = 0; i < 256; ++i) {
        if (changed_count[i] == 0)
            continue;
        global_fits = global_fits && global.of_screen[i] != kNone;
        auto const same = std::find_if(by_count.begin(), by_count.end(), [&](auto const& entry) { return entry.second == rgb[i]; });
        if (same != by_count.end())
            same->first -= changed_count[i];
        else
            by_count.push_back({ -changed_count[i], rgb[i] });
    }
    std::stable_sort(by_count.begin(), by_count.end());
    Numbering local;
    local.local = true;
    // Room for a transparent index after the changed pixels' colours.
    int const entries = static_cast<int>(by_count.size()) + (whole ? 0 : 1);
    local.local_bits = std::max(1, static_cast<int>(std::bit_width(static_cast<unsigned>(std::max(entries, 2) - 1))));
    for (std::size_t i = 0; i < 256; ++i) {
        auto const found = std::find_if(by_count.begin(), by_count.end(), [&](auto const& entry) { return entry.second == rgb[i]; });
        local.of_screen[i] = found != by_count.end() ? static_cast<int>(found - by_count.begin()) : kNone;
    }
    local.entries = 1 << local.local_bits;

    Coding best;
    std::size_t best_size = 0;
    bool best_local = false;
    int global_bits = 0;
    if (global_fits) {
        best = code_frame(rect, global, whole);
        best_size = best.data.size();
        global_bits = best.data.empty() ? 8 : best.data[0];
    }
    // A table of its own when the global one lacks a colour, or when it gives narrower codes.
    if (!best.ok || (!whole && std::max(2, local.local_bits) < global_bits)) {
        Coding own = code_frame(rect, local, whole);
        std::size_t const own_size = own.data.size() + 3 * (std::size_t { 1 } << local.local_bits);
        if (own.ok && (!best.ok || own_size < best_size)) {
            best = std::move(own);
            best_size = own_size;
            best_local = true;
        }
    }
    if (!best.ok) {
        m_error = "a frame cannot be coded"; // cannot happen: a table of its own always fits
        return false;
    }

    int left = rect.left, right = rect.right + 1, top = rect.top, bottom = rect.bottom + 1; // ends exclusive
    if (!m_shape.native()) {
        left = rect.left * m_shape.width() / kWidth;
        right = (rect.right + 1) * m_shape.width() / kWidth;
        top = m_shape.first_row_of(rect.top);
        bottom = m_shape.first_row_of(rect.bottom + 1);
    }
    int const transparent = best.transparent;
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
    if (best_local) {
        m_bytes.push_back(static_cast<std::uint8_t>(0x80 | (local.local_bits - 1)));
        std::size_t const at = m_bytes.size();
        m_bytes.resize(at + 3 * (std::size_t { 1 } << local.local_bits), 0);
        for (std::size_t i = 0; i < by_count.size(); ++i) {
            m_bytes[at + 3 * i] = static_cast<std::uint8_t>(by_count[i].second >> 16);
            m_bytes[at + 3 * i + 1] = static_cast<std::uint8_t>(by_count[i].second >> 8);
            m_bytes[at + 3 * i + 2] = static_cast<std::uint8_t>(by_count[i].second);
        }
    } else {
        m_bytes.push_back(0);
    }
    m_bytes.insert(m_bytes.end(), best.data.begin(), best.data.end());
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
    Rect rect { 0, 0, kWidth - 1, kHeight - 1 };
    bool const first = !m_started;
    if (first) {
        write_header(WidenColorTable(m_held->colors_vga6));
        m_started = true;
    } else {
        ChangedBox const box = FindChangedBox(*m_canvas, m_held.colors());
        // An empty box cannot happen after merging; keep the frame's delay anyway.
        rect = box.right < box.left ? Rect { 0, 0, 0, 0 } : Rect { box.left, box.top, box.right, box.bottom };
    }

    std::int64_t remaining = m_held.delay_cs();
    auto const part = static_cast<std::uint16_t>(std::min(remaining, kMaxDelayCs));
    if (!write_frame(rect, part, first))
        return;
    remaining -= part;
    // A longer picture: repeat one of its pixels until the delay is spent.
    while (remaining > 0) {
        auto const more = static_cast<std::uint16_t>(std::min(remaining, kMaxDelayCs));
        if (!write_frame({ 0, 0, 0, 0 }, more, false))
            return;
        remaining -= more;
    }
    m_held.written(m_canvas);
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
