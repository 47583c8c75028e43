// Test support: decodes a GIF with giflib and composes its frames as a viewer would.
#pragma once

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kestova/pages/geometry.h"

namespace kestova::recorder::testing {

// One image of the GIF as DecodeOpenedGif reads it back. Delay, place and colour table are copied
// out of giflib's own structures, so a frame stays valid after the file is closed.
struct DecodedFrame {
    int delay_cs = 0;
    int left = 0, top = 0, width = 0, height = 0;
    // The default is outside the range of colour indices, so in a frame without transparency every
    // pixel is drawn.
    int transparent = NO_TRANSPARENT_COLOR; // the index that leaves a pixel as it was, if any
    bool has_local_colors = false;
    int local_entries = 0;
    // Entry i takes bytes 3 * i to 3 * i + 2; entries from local_entries on stay 0.
    std::array<std::uint8_t, 768> local_colors {}; // 8-bit RGB, when present
    // Row by row over the whole screen, not just this frame's rectangle; empty unless the caller
    // asked to keep canvases.
    std::vector<std::uint32_t> canvas;               // 0xRRGGBB of every pixel after this frame, if kept
};

struct DecodedGif {
    // Set last, after every frame is composed. A failed decode leaves it false and the rest at its
    // defaults, so check it before indexing frames.
    bool ok = false;
    int width = 0, height = 0;
    bool loops_forever = false;
    int aspect_byte = 0;
    std::array<std::uint8_t, 768> global_colors {}; // 8-bit RGB
    std::vector<DecodedFrame> frames;
    std::vector<std::uint32_t> final_canvas; // what the last frame leaves on view

    // Playing time of one pass: a delay split into frames of 65535 and 4465 cs adds up to 70000.
    // No frames give 0.
    int total_cs() const
    {
        int total = 0;
        for (auto const& frame : frames)
            total += frame.delay_cs;
        return total;
    }
};

// Decodes the GIF that giflib has opened as `gif`, named `path` in failures, and closes it.
inline DecodedGif DecodeOpenedGif(GifFileType* gif, std::string const& path, bool keep_canvases)
{
    DecodedGif result;
    int code = 0;
    // Reads all images and their extension blocks into memory at once, so the frames below can be
    // walked by index.
    if (DGifSlurp(gif) != GIF_OK) {
        // The error code lives in the handle, so the message is built before the handle is closed.
        ADD_FAILURE() << "cannot decode " << path << ": " << GifErrorString(gif->Error);
        DGifCloseFile(gif, &code);
        return result;
    }
    result.width = gif->SWidth;
    result.height = gif->SHeight;
    result.aspect_byte = gif->AspectByte;
    // The global table is optional in a GIF; without one global_colors stays all 0.
    if (gif->SColorMap)
        for (int c = 0; c < 256 && c < gif->SColorMap->ColorCount; ++c)
            result.global_colors[3 * c] = gif->SColorMap->Colors[c].Red, result.global_colors[3 * c + 1] = gif->SColorMap->Colors[c].Green,
                                     result.global_colors[3 * c + 2] = gif->SColorMap->Colors[c].Blue;
    // A single canvas is carried through all frames: a small rectangle changes only its own pixels
    // and the rest still shows what earlier frames drew.
    std::vector<std::uint32_t> canvas(static_cast<std::size_t>(gif->SWidth * gif->SHeight), 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
        SavedImage const& image = gif->SavedImages[i];
        DecodedFrame frame;
        for (int e = 0; e < image.ExtensionBlockCount; ++e) {
            ExtensionBlock const& block = image.ExtensionBlocks[e];
            // The name and its data are separate blocks in giflib's list, so the loop count is
            // looked for in the entry after the name, provided there is one.
            if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11
                && std::string(reinterpret_cast<char const*>(block.Bytes), 11) == "NETSCAPE2.0" && e + 1 < image.ExtensionBlockCount) {
                ExtensionBlock const& data = image.ExtensionBlocks[e + 1];
                // The data are a sub-block id of 1 and a 16-bit repeat count, low byte first; a
                // count of 0 means repeat without end.
                result.loops_forever = data.ByteCount == 3 && data.Bytes[0] == 1 && data.Bytes[1] == 0 && data.Bytes[2] == 0;
            }
        }
        GraphicsControlBlock control {};
        // A zeroed control block would name index 0 as transparent, and pixels of colour 0 would
        // be skipped in a frame that has no graphics control extension.
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        // Fails when the image has no such extension; the delay then stays 0 and no index is
        // transparent.
        if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK)
            frame.delay_cs = control.DelayTime;
        frame.transparent = control.TransparentColor;
        GifImageDesc const& desc = image.ImageDesc;
        frame.left = desc.Left;
        frame.top = desc.Top;
        frame.width = desc.Width;
        frame.height = desc.Height;
        // A local table replaces the global one for this image alone.
        ColorMapObject const* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        frame.has_local_colors = desc.ColorMap != nullptr;
        frame.local_entries = desc.ColorMap ? desc.ColorMap->ColorCount : 0;
        if (frame.has_local_colors)
            for (int c = 0; c < 256 && c < map->ColorCount; ++c)
                frame.local_colors[3 * c] = map->Colors[c].Red, frame.local_colors[3 * c + 1] = map->Colors[c].Green,
                                frame.local_colors[3 * c + 2] = map->Colors[c].Blue;
        for (int y = 0; y < desc.Height; ++y)
            for (int x = 0; x < desc.Width; ++x) {
                // The raster is as wide as the frame, not the screen, so its rows step by
                // desc.Width.
                int const index = image.RasterBits[y * desc.Width + x];
                if (index == frame.transparent)
                    continue;
                GifColorType const color = map->Colors[index];
                // Frame coordinates are moved to the screen: on a 320-wide screen the first pixel
                // of a frame at left 10, top 20 lands at 20 * 320 + 10 = 6410.
                canvas[static_cast<std::size_t>((desc.Top + y) * gif->SWidth + desc.Left + x)]
                    = std::uint32_t { color.Red } << 16 | std::uint32_t { color.Green } << 8 | color.Blue;
            }
        // A full copy for each frame, 256,000 bytes at 320 x 200, which is why it is optional.
        if (keep_canvases)
            frame.canvas = canvas;
        result.frames.push_back(std::move(frame));
    }
    DGifCloseFile(gif, &code);
    result.final_canvas = std::move(canvas);
    result.ok = true;
    return result;
}

// `keep_canvases`: keep the composed picture after every frame, not only the last.
inline DecodedGif DecodeGif(std::string const& path, bool keep_canvases)
{
    int code = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
    if (!gif) {
        ADD_FAILURE() << "cannot open " << path << ": " << GifErrorString(code);
        return {};
    }
    return DecodeOpenedGif(gif, path, keep_canvases);
}

// The same for a GIF in memory.
inline DecodedGif DecodeGif(std::vector<std::uint8_t> const& bytes, bool keep_canvases)
{
    // Holds a reference to the bytes and the read position. giflib keeps a pointer to it, so it
    // has to live until DecodeOpenedGif has closed the file.
    struct Reader {
        std::vector<std::uint8_t> const& bytes;
        std::size_t at = 0;
    } reader { bytes };
    auto read = [](GifFileType* file, GifByteType* out, int count) {
        auto& r = *static_cast<Reader*>(file->UserData);
        // Clamped to what is left, so a truncated GIF gives a short count, which giflib reports as
        // a read error, instead of a read past the end.
        std::size_t const n = std::min(static_cast<std::size_t>(count), r.bytes.size() - r.at);
        std::copy_n(r.bytes.begin() + static_cast<std::ptrdiff_t>(r.at), n, out);
        r.at += n;
        return static_cast<int>(n);
    };
    int code = 0;
    GifFileType* gif = DGifOpen(&reader, read, &code);
    if (!gif) {
        ADD_FAILURE() << "cannot open the GIF in memory: " << GifErrorString(code);
        return {};
    }
    return DecodeOpenedGif(gif, "the GIF in memory", keep_canvases);
}

}

namespace kestova::recorder::testing {

// Decodes a GIF frame by frame without keeping more than the composed picture, and calls
// `on_frame(index, delay_cs, canvas)` after each frame with 0xRRGGBB of every pixel. False (and
// a test failure) when the file cannot be read.
template <typename OnFrame>
bool ComposeGif(std::string const& path, OnFrame on_frame)
{
    int code = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
    if (!gif) {
        ADD_FAILURE() << "cannot open " << path << ": " << GifErrorString(code);
        return false;
    }
    std::vector<std::uint32_t> canvas(static_cast<std::size_t>(gif->SWidth * gif->SHeight), 0);
    std::vector<GifPixelType> line;
    GraphicsControlBlock control {};
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    int index = 0;
    bool ok = true;
    // Records are taken in file order until the trailer; any failed call clears `ok` and ends the
    // loop.
    for (GifRecordType record = UNDEFINED_RECORD_TYPE; ok && record != TERMINATE_RECORD_TYPE;) {
        if (DGifGetRecordType(gif, &record) == GIF_ERROR) {
            ok = false;
            break;
        }
        if (record == EXTENSION_RECORD_TYPE) {
            int function = 0;
            GifByteType* block = nullptr;
            ok = DGifGetExtension(gif, &function, &block) == GIF_OK;
            // giflib puts the length of the sub-block in its first byte, so the data start at
            // block + 1.
            if (ok && function == GRAPHICS_EXT_FUNC_CODE && block)
                ok = DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK;
            // The remaining sub-blocks must be read through to the end, or the next record would
            // be looked for in the middle of this extension.
            while (ok && block)
                ok = DGifGetExtensionNext(gif, &block) == GIF_OK;
        } else if (record == IMAGE_DESC_RECORD_TYPE) {
            if (!(ok = DGifGetImageDesc(gif) == GIF_OK))
                break;
            GifImageDesc const& desc = gif->Image;
            ColorMapObject const* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
            line.resize(static_cast<std::size_t>(desc.Width));
            for (int y = 0; ok && y < desc.Height; ++y) {
                ok = DGifGetLine(gif, line.data(), desc.Width) == GIF_OK;
                for (int x = 0; ok && x < desc.Width; ++x) {
                    if (line[std::size_t(x)] == control.TransparentColor)
                        continue;
                    GifColorType const color = map->Colors[line[std::size_t(x)]];
                    canvas[static_cast<std::size_t>((desc.Top + y) * gif->SWidth + desc.Left + x)]
                        = std::uint32_t { color.Red } << 16 | std::uint32_t { color.Green } << 8 | color.Blue;
                }
            }
            // The next frame draws into this same vector, so a callback that takes it by reference
            // must copy what it wants to keep.
            if (ok)
                on_frame(index++, control.DelayTime, canvas);
            // A graphics control extension covers only the image that follows it; without this
            // reset a later image lacking one would inherit the delay and transparent index.
            control = {};
            control.TransparentColor = NO_TRANSPARENT_COLOR;
        }
    }
    // Every failure after opening ends up here, so it is reported once, and before the close that
    // frees the error code.
    if (!ok)
        ADD_FAILURE() << "cannot decode " << path << ": " << GifErrorString(gif->Error);
    DGifCloseFile(gif, &code);
    return ok;
}

}
