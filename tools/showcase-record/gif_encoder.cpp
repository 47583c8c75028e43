#include "tools/showcase-record/gif_encoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <vector>

namespace kestova::recorder {

namespace {

constexpr std::int64_t kMaxDelayCs = 65'535;
// GIF pixel aspect: (byte + 15) / 64 = width / height; 38 gives 0.828, the nearest to 5:6.
constexpr GifByteType kAspectByte = 38;

struct ColorMap {
    explicit ColorMap(ColorTableRgb8 const& rgb8)
    {
        std::array<GifColorType, 256> colors;
        for (std::size_t i = 0; i < colors.size(); ++i)
            colors[i] = { rgb8[3 * i], rgb8[3 * i + 1], rgb8[3 * i + 2] };
        map = GifMakeMapObject(256, colors.data());
    }
    ~ColorMap() { GifFreeMapObject(map); }
    ColorMap(ColorMap const&) = delete;
    ColorMap& operator=(ColorMap const&) = delete;

    ColorMapObject* map;
};

struct Rect {
    int left { kWidth }, top { kHeight }, right { -1 }, bottom { -1 };
    bool empty() const { return right < left; }
};

// The bounding box of the pixels that differ between two pictures.
Rect ChangedRect(VisibleColors const& before, VisibleColors const& after)
{
    Rect rect;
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
        rect.left = std::min(rect.left, first);
        rect.right = std::max(rect.right, last);
        rect.top = std::min(rect.top, y);
        rect.bottom = y;
    }
    return rect;
}

// giflib's writes go to the OutputFile; a failed write stops the encoding.
int WriteToOutput(GifFileType* gif, GifByteType const* data, int size)
{
    auto* out = static_cast<tools::OutputFile*>(gif->UserData);
    return out->write(data, static_cast<std::size_t>(size)) ? size : 0;
}

}

std::unique_ptr<GifEncoder> GifEncoder::Open(tools::OutputFile& out, std::string& error)
{
    int code = 0;
    GifFileType* gif = EGifOpen(&out, WriteToOutput, &code);
    if (!gif) {
        char const* reason = GifErrorString(code);
        error = reason ? reason : "cannot start the GIF";
        return nullptr;
    }
    return std::unique_ptr<GifEncoder>(new GifEncoder(gif, out));
}

GifEncoder::GifEncoder(GifFileType* gif, tools::OutputFile& out)
    : m_gif(gif)
    , m_out(out)
    , m_held_colors(std::make_unique<VisibleColors>())
    , m_incoming_colors(std::make_unique<VisibleColors>())
    , m_canvas(std::make_unique<VisibleColors>())
{
}

GifEncoder::~GifEncoder()
{
    if (m_gif) {
        int code = 0;
        EGifCloseFile(m_gif, &code);
    }
}

void GifEncoder::fail(char const* what, int code)
{
    if (!m_error.empty())
        return;
    if (m_out.failed()) {
        m_error = m_out.error();
        return;
    }
    char const* reason = GifErrorString(code);
    m_error = std::string(what) + ": " + (reason ? reason : "write failed");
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

bool GifEncoder::write_frame(int left, int top, int width, int height, std::uint16_t delay_cs, bool local_colors)
{
    GraphicsControlBlock control {};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = delay_cs;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(m_gif, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) == GIF_ERROR) {
        fail("graphics control", m_gif->Error);
        return false;
    }

    std::optional<ColorMap> local;
    if (local_colors) {
        local.emplace(WidenColorTable(m_held->colors_vga6));
    } else if (m_gif->Image.ColorMap) {
        // giflib drops, without freeing, the copy of the last local table when a frame has none.
        GifFreeMapObject(m_gif->Image.ColorMap);
        m_gif->Image.ColorMap = nullptr;
    }
    if (EGifPutImageDesc(m_gif, left, top, width, height, false, local ? local->map : nullptr) == GIF_ERROR) {
        fail("image descriptor", m_gif->Error);
        return false;
    }
    std::vector<GifPixelType> row(static_cast<std::size_t>(width));
    for (int y = top; y < top + height; ++y) {
        auto const* source = &m_held->screen[PixelOffset(left, y)];
        std::copy(source, source + width, row.begin());
        if (EGifPutLine(m_gif, row.data(), width) == GIF_ERROR) {
            fail("image data", m_gif->Error);
            return false;
        }
    }
    ++m_frames_written;
    m_total_delay_cs += delay_cs;
    return true;
}

void GifEncoder::flush_held()
{
    if (!m_held || !m_error.empty())
        return;
    auto const colors = WidenColorTable(m_held->colors_vga6);
    Rect rect;
    if (!m_started) {
        m_global_colors = colors;
        ColorMap global(colors);
        EGifSetGifVersion(m_gif, true);
        m_gif->AspectByte = kAspectByte;
        if (EGifPutScreenDesc(m_gif, kWidth, kHeight, 8, 0, global.map) == GIF_ERROR) {
            fail("screen descriptor", m_gif->Error);
            return;
        }
        // Loop forever: NETSCAPE2.0 with a loop count of 0.
        static constexpr GifByteType kApplication[] = { 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0' };
        static constexpr GifByteType kLoop[] = { 1, 0, 0 };
        if (EGifPutExtensionLeader(m_gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR
            || EGifPutExtensionBlock(m_gif, sizeof kApplication, kApplication) == GIF_ERROR
            || EGifPutExtensionBlock(m_gif, sizeof kLoop, kLoop) == GIF_ERROR
            || EGifPutExtensionTrailer(m_gif) == GIF_ERROR) {
            fail("loop extension", m_gif->Error);
            return;
        }
        m_started = true;
        rect = { 0, 0, kWidth - 1, kHeight - 1 };
    } else {
        rect = ChangedRect(*m_canvas, *m_held_colors);
        if (rect.empty()) // cannot happen after merging; keep the frame's delay anyway
            rect = { 0, 0, 0, 0 };
    }
    bool const local_colors = colors != *m_global_colors;

    std::int64_t remaining = m_held_delay_cs;
    auto const first = static_cast<std::uint16_t>(std::min(remaining, kMaxDelayCs));
    if (!write_frame(rect.left, rect.top, rect.right - rect.left + 1, rect.bottom - rect.top + 1, first, local_colors))
        return;
    remaining -= first;
    // A longer picture: repeat one of its pixels until the delay is spent.
    while (remaining > 0) {
        auto const part = static_cast<std::uint16_t>(std::min(remaining, kMaxDelayCs));
        if (!write_frame(0, 0, 1, 1, part, local_colors))
            return;
        remaining -= part;
    }
    std::swap(m_canvas, m_held_colors);
    m_held.reset();
}

bool GifEncoder::finish(std::string& error)
{
    flush_held();
    int code = 0;
    int const closed = EGifCloseFile(m_gif, &code);
    m_gif = nullptr;
    if (closed == GIF_ERROR)
        fail("closing", code);
    if (m_error.empty() && m_out.failed())
        m_error = m_out.error();
    if (m_error.empty() && !m_started)
        m_error = "no frames to write";
    error = m_error;
    return m_error.empty();
}

}
