/*
 * Draws the picture with the CRT look at the canvas's size in device pixels, rather than at 320 x
 * 200. Each put measures the canvas, renews what depends on its size or on the colours if that
 * changed, draws into a pixel buffer and copies it to the page. resized compares the same
 * measurement with the look last built, so a caller can tell when to put again.
 */
#include "kestova/platform/browser/crt_canvas.h"

#include <emscripten.h>

#include <algorithm>

namespace kestova::platform {

namespace {

// clang-format off
// The canvas's size on the page in device pixels, at least 1 x 1.
EM_JS(void, kestova_canvas_size, (int* size), {
    const canvas = Module.canvas;
    const box = canvas ? canvas.getBoundingClientRect() : { width: 320, height: 200 };
    const ratio = window.devicePixelRatio || 1;
    HEAP32[size >> 2] = Math.max(1, Math.round(box.width * ratio));
    HEAP32[(size >> 2) + 1] = Math.max(1, Math.round(box.height * ratio));
});

EM_JS(void, kestova_put_canvas_sized, (void const* rgba, int width, int height), {
    const canvas = Module.canvas;
    if (!canvas)
        return;
    if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
    }
    if (!Module.kestovaContext || Module.kestovaContext.canvas !== canvas)
        Module.kestovaContext = canvas.getContext('2d');
    Module.kestovaContext.putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height), 0, 0);
});
// clang-format on

struct CanvasSize {
    int width, height;
};

CanvasSize SizeOnPage()
{
    int size[2] = {};
    kestova_canvas_size(size);
    return { size[0], size[1] };
}

}

bool CrtCanvas::resized() const
{
    // True before the first put as well, since no look exists yet.
    auto const [width, height] = SizeOnPage();
    return !m_look || m_look->width() != width || m_look->height() != height;
}

void CrtCanvas::put(Display const& display)
{
    auto const [width, height] = SizeOnPage();
    // The look and its buffer are renewed together, because draw writes width x height pixels into
    // the buffer.
    if (!m_look || m_look->width() != width || m_look->height() != height) {
        m_look.emplace(width, height, CrtChannels::Rgba);
        m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    }
    if (!m_rgba_valid || m_rgba_version != display.colors_version()) {
        m_rgba = BuildRgbaTable(display.colors_vga6());
        m_rgba_version = display.colors_version();
        m_rgba_valid = true;
    }
    // The row length is in bytes: a width of 1280 gives 5120.
    m_look->draw(display.screen(), m_rgba, m_pixels.data(), static_cast<std::size_t>(width) * 4);
    kestova_put_canvas_sized(m_pixels.data(), width, height);
}

}
